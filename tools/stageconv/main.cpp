// stageconv: moves stages between the level editor's TileStageDB.csv and the game's stage database.
#include <iostream>
#include <string>
#include <vector>

#include "tools/stageconv/stageconv.h"

int main(int argc, char** argv) {
    return qv::stageconv::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}

#include "tools/stagegen/stagegen.h"

#include <algorithm>
#include <cmath>

#include "core/rules/stage_record.h"
#include "core/rules/stage_text.h"
#include "platform/random.h"
#include "tools/stagegen/shapes.h"

namespace qv::stagegen {
namespace {

using rules::CellSet;

// Where the difficulty stops climbing and stays in its band.
constexpr int kPlateauChapter = 20;
// More types than this leave the queue of seven too little room once the board gets deep.
constexpr int kMostTypes = 13;

struct StagePlan {
    ShapeSpec shape;
    int tiles = 24;
    int types = 4;
    int piles[9] = {};
};

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

int RoundTo3(double tiles) {
    return std::max(6, static_cast<int>(std::lround(tiles / 3.0)) * 3);
}

// The tutorial: a low block under eight open tiles, so a first-time player has plenty to pick from.
CellSet TutorialShape() {
    CellSet cells;
    for (int row = 3; row <= 5; ++row)
        for (int col = 2; col <= 6; ++col)
            cells.Set(rules::RegularCell(1, row * rules::kGridColumns + col));
    cells.Set(rules::RegularCell(1, 6 * rules::kGridColumns + 4));
    for (int row = 3; row <= 4; ++row)
        for (int col = 2; col <= 5; ++col)
            cells.Set(rules::RegularCell(2, row * rules::kGridColumns + col));
    return cells;
}

// 0 for the gentlest stage, 1 for the hardest; breathers and chapter openers drop well below their chapter.
double Difficulty(int index, Random& rand) {
    const int chapter = ChapterOf(index);
    const int within = index - ChapterStart(chapter);
    const int length = ChapterLength(chapter);
    const double climb = std::min(1.0, (chapter - 1) / static_cast<double>(kPlateauChapter - 1));
    double d = std::pow(climb, 0.8) * 0.85 + 0.15 * within / std::max(1, length - 1);
    if (chapter > kPlateauChapter) d = 0.8 + 0.2 * rand.Value();
    const bool last = within == length - 1;
    if (within == 0)
        d *= 0.55;
    else if (!last && index % 5 == 4)
        d *= 0.7;
    return std::clamp(d, 0.0, 1.0);
}

StagePlan Plan(int index, Random& rand) {
    const int chapter = ChapterOf(index);
    const int within = index - ChapterStart(chapter);
    const bool showpiece = within == ChapterLength(chapter) - 1;
    const double d = Difficulty(index, rand);

    StagePlan plan;
    if (chapter == 1) {
        plan.tiles = RoundTo3(Lerp(27.0, 45.0, within / 7.0));
        plan.shape.layers = 2 + (within >= 4 ? 1 : 0);
    } else {
        plan.tiles = RoundTo3(Lerp(45.0, 220.0, d) + rand.Range(-12, 13));
        plan.shape.layers =
            std::clamp(static_cast<int>(std::lround(Lerp(3.0, 8.0, d))) + rand.Range(0, 2), 2, 9);
    }
    plan.types =
        std::clamp(static_cast<int>(std::lround(Lerp(4.0, 13.0, d))) + rand.Range(-1, 2), 4, kMostTypes);

    // Big or tall boards already bury many pairs; a type fewer keeps them fair.
    if (plan.shape.layers >= 8 || plan.tiles >= 170) plan.types = std::max(4, plan.types - 1);

    constexpr Figure kUpright[] = {Figure::kBlock, Figure::kDiamond, Figure::kEllipse, Figure::kFrame,
                                   Figure::kCross};
    constexpr char kLetters[] = "HTUXAYMV";
    if (showpiece) {
        plan.shape.figure = kUpright[rand.Next(5)];
        plan.shape.upright = true;
    } else {
        plan.shape.figure = static_cast<Figure>(rand.Next(kFigureCount));
        plan.shape.letter = kLetters[rand.Next(8)];
        // Letters and frames stack straight up; tall ones bury their lower layers.
        if (plan.shape.figure == Figure::kLetter || plan.shape.figure == Figure::kFrame)
            plan.shape.layers = std::min(plan.shape.layers, 5);
    }
    // Steep pyramids open up as they are cleared; straight towers hide more.
    plan.shape.step = Lerp(0.6, 0.45, d) + 0.15 * rand.Value();
    if (plan.shape.figure == Figure::kLetter || plan.shape.figure == Figure::kFrame) plan.shape.step *= 0.6;

    // From chapter 3 on, some stages add piles below the grid, in mirror-symmetric sets: only their tops
    // show, so they hide what comes next.
    if (chapter >= 3 && !showpiece && rand.Value() < Lerp(0.2, 0.7, d)) {
        const int height = 2 + rand.Next(1 + static_cast<int>(d * 6));
        constexpr int kLayouts[][9] = {{0, 0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 1, 0, 0, 0},
                                       {1, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 1, 0, 1, 0, 1, 0, 0},
                                       {0, 1, 0, 1, 0, 1, 0, 1, 0}, {1, 0, 1, 0, 1, 0, 1, 0, 1}};
        const int(&chosen)[9] = kLayouts[rand.Next(6)];
        for (int pile = 0; pile < 9; ++pile)
            plan.piles[pile] = chosen[pile] * height;
    }
    return plan;
}

}  // namespace

std::vector<std::string> GenerateRecords(uint64_t seed) {
    Random rand(seed);
    std::vector<std::string> records;
    records.reserve(kStageCount);
    records.push_back(rules::MakeRecord(TutorialShape(), 4));
    for (int index = 1; index < kStageCount; ++index) {
        const StagePlan plan = Plan(index, rand);
        int pileTiles = 0;
        for (int height : plan.piles)
            pileTiles += height;
        CellSet cells = ShapeWithCount(plan.shape, plan.tiles - pileTiles, rand);
        AddPiles(cells, plan.piles);
        TrimTo(cells, plan.tiles, rand);
        records.push_back(rules::MakeRecord(cells, plan.types));
    }
    return records;
}

std::string GenerateStages(uint64_t seed) {
    return rules::JoinStageText(GenerateRecords(seed));
}

}  // namespace qv::stagegen

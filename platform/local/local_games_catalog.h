#pragma once
// What the local games service knows of this game, as a games console would: the stage leaderboard and
// the nine achievements, under the identifiers of config/quorvel.json, with the titles its screens show.

#include <string>
#include <vector>

namespace qv {

struct LocalGamesCatalog {
    struct Entry {
        std::string id;
        std::string title;
    };

    Entry leaderboard;
    std::vector<Entry> achievements;  // in the order of their stage thresholds

    static LocalGamesCatalog FromConfig();
};

}  // namespace qv

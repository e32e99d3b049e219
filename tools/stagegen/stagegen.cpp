#include "tools/stagegen/stagegen.h"

#include <algorithm>
#include <cmath>

#include "core/rules/stage_record.h"
#include "core/rules/stage_text.h"
#include "platform/random.h"
#include "tools/stagegen/check.h"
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

CellSet BuildCells(const StagePlan& plan, Random& rand) {
    int pileTiles = 0;
    for (int height : plan.piles)
        pileTiles += height;
    CellSet cells = ShapeWithCount(plan.shape, plan.tiles - pileTiles, rand);
    AddPiles(cells, plan.piles);
    TrimTo(cells, plan.tiles, rand);
    return cells;
}

// The first chapters teach the game, so they must climb evenly for someone who has only just learnt it.
// Each of their stages is played by the newcomer as it is made, and of a few candidate boards, each with
// the type count that brings the newcomer nearest the aim, the nearest goes in, as long as it is no more
// than a step harder than the stage before and, in chapter 1, leaves the newcomer winning most deals.
constexpr int kTunedChapters = 3;
constexpr int kCandidateBoards = 6;
constexpr int kTrialDeals = 200;
// Well inside what a player should meet (a quarter of the deals lost more than on the stage before, a fifth
// of chapter 1's deals lost), since the trial deals are only a sample.
constexpr double kSteepestStep = 0.10;
constexpr double kChapterOneFloor = 0.86;
// One pool type deals three kinds, and seven tiles of three kinds always hold a three: a stage that cannot
// be lost, which only the tutorial should be.
constexpr int kFewestTunedTypes = 2;
// Sets the tuned chapters' second generator apart from the main one made from the same seed.
constexpr uint64_t kCandidateStream = 0xC2B2AE3D27D4EB4Full;

// The newcomer's planned win share: down from 96% to 90% through chapter 1, from 86% to 62% through chapter
// 2 and from 60% to 30% through chapter 3, where the untuned chapters take over; chapter openers and
// breathers stand 10 points above the line (above 100% in chapter 1: the easiest candidate).
double NewcomerAim(int index) {
    struct Line {
        double first, last;
    };
    constexpr Line kLines[kTunedChapters] = {{0.96, 0.90}, {0.86, 0.62}, {0.60, 0.30}};
    const int chapter = ChapterOf(index);
    const int within = index - ChapterStart(chapter);
    const int length = ChapterLength(chapter);
    const Line& line = kLines[chapter - 1];
    const double aim = Lerp(line.first, line.last, within / static_cast<double>(length - 1));
    const bool breather = within == 0 || (within < length - 1 && index % 5 == 4);
    return aim + (breather ? 0.10 : 0.0);
}

struct Trial {
    CellSet cells;
    int types = 0;
    double share = 0;  // of the trial deals the newcomer won
};

// What a tuned stage aims at and may not fall below.
struct Target {
    double aim = 0, floor = 0;
};

// A candidate this near the aim is as good as the trial deals can tell apart.
constexpr double kNearEnough = 0.02;

bool CloseEnough(const Trial& trial, const Target& target) {
    return trial.share >= target.floor && std::abs(trial.share - target.aim) <= kNearEnough;
}

// A trial at or above the floor beats one below it; between two on the same side the one nearer the aim
// wins, and below the floor the easier.
bool Better(const Trial& a, const Trial& b, const Target& target) {
    const bool aHolds = a.share >= target.floor, bHolds = b.share >= target.floor;
    if (aHolds != bHolds) return aHolds;
    if (!aHolds) return a.share > b.share;
    return std::abs(a.share - target.aim) < std::abs(b.share - target.aim);
}

// The newcomer wins less the more types there are, so walk from `start` towards the aim until the share
// crosses it, and keep the better of the last two.
Trial NearestTypes(const CellSet& cells, int start, int index, const Target& target) {
    auto trial = [&](int types) {
        return Trial{cells, types, NewcomerShare({cells, types}, index, kTrialDeals)};
    };
    Trial at = trial(start);
    if (CloseEnough(at, target)) return at;
    const int direction = at.share < target.aim ? -1 : 1;
    while (true) {
        const int types = at.types + direction;
        if (types < kFewestTunedTypes || types > kMostTypes) return at;
        Trial next = trial(types);
        if ((next.share < target.aim) != (at.share < target.aim)) return Better(next, at, target) ? next : at;
        at = std::move(next);
    }
}

// `previous`: the stage before as it went in. The first candidate is the board the plan makes from `rand`,
// as every later stage's is; the others come from `candidates`, so however many are tried, the stages after
// the tuned chapters stay as they were. The plan's own type count is not used: the first walk over the type
// counts starts from the stage before's, each later one from the best found so far, which is seldom more
// than a step away.
Trial TunedStage(int index, const Trial& previous, Random& rand, Random& candidates) {
    Target target;
    target.floor = std::max(previous.share - kSteepestStep, ChapterOf(index) == 1 ? kChapterOneFloor : 0.0);
    target.aim = std::max(NewcomerAim(index), target.floor);
    Trial best = previous;
    for (int candidate = 0; candidate < kCandidateBoards; ++candidate) {
        Random& source = candidate == 0 ? rand : candidates;
        const StagePlan plan = Plan(index, source);
        Trial trial =
            NearestTypes(BuildCells(plan, source), std::max(kFewestTunedTypes, best.types), index, target);
        if (candidate == 0 || Better(trial, best, target)) best = std::move(trial);
        if (CloseEnough(best, target)) break;
    }
    return best;
}

}  // namespace

std::vector<std::string> GenerateRecords(uint64_t seed) {
    Random rand(seed);
    Random candidates(seed ^ kCandidateStream);
    std::vector<std::string> records;
    records.reserve(kStageCount);
    records.push_back(rules::MakeRecord(TutorialShape(), 4));
    Trial previous{TutorialShape(), kFewestTunedTypes, 1.0};  // the tutorial cannot be lost
    for (int index = 1; index < kStageCount; ++index) {
        if (ChapterOf(index) <= kTunedChapters) {
            previous = TunedStage(index, previous, rand, candidates);
            records.push_back(rules::MakeRecord(previous.cells, previous.types));
            continue;
        }
        const StagePlan plan = Plan(index, rand);
        records.push_back(rules::MakeRecord(BuildCells(plan, rand), plan.types));
    }
    return records;
}

std::string GenerateStages(uint64_t seed) {
    return rules::JoinStageText(GenerateRecords(seed));
}

}  // namespace qv::stagegen

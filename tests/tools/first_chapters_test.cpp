// The stages the game ships must climb evenly for someone who has only just learnt the game: the newcomer
// (no look-ahead, no items) wins most deals of chapter 1, and no stage of chapters 1 to 3 costs it more than
// a quarter of its deals over the stage before.

#include <gtest/gtest.h>

#include <vector>

#include "core/rules/chapters.h"
#include "core/rules/dealing.h"
#include "core/rules/stage_text.h"
#include "platform/files.h"
#include "platform/random.h"
#include "tools/model/newcomer_player.h"
#include "tools/stagereport/report.h"

namespace qv {
namespace {

// Enough deals that a stage's share is known to within a few points, on the report's seed, so that the
// report's own deals are among them.
constexpr int kDeals = 400;
constexpr uint64_t kSeed = 1;

// The newcomer's share of the deals of each stage before `end`.
std::vector<double> NewcomerShares(const rules::StageRecords& records, int end) {
    std::vector<double> shares;
    for (int stage = 0; stage < end; ++stage) {
        const rules::StageLayout layout = *rules::ParseRecord(records[stage]).layout;
        int wins = 0;
        for (int deal = 0; deal < kDeals; ++deal) {
            Random rand(stagereport::DealSeed(kSeed, stage, deal));
            wins += model::PlayNewcomer(rules::Deal(layout, stage, rand)).outcome == model::Outcome::kWon;
        }
        shares.push_back(static_cast<double>(wins) / kDeals);
    }
    return shares;
}

TEST(FirstChaptersTest, TheNewcomerWinsChapterOneAndMeetsNoWallInTheFirstThree) {
    const rules::StageRecords records =
        rules::ReadStageText(Files::BuiltinStageText(), rules::RecordKind::kGame, rules::TextLife::kLasting,
                             [](const rules::DroppedPiece&) {});
    const int firstThree = rules::ChapterStart(4);
    ASSERT_GE(records.size(), static_cast<size_t>(firstThree));
    const std::vector<double> shares = NewcomerShares(records, firstThree);
    for (int stage = 0; stage < rules::ChapterLength(1); ++stage)
        EXPECT_GE(shares[stage], 0.80) << "stage " << stage + 1;
    for (int stage = 1; stage < firstThree; ++stage)
        EXPECT_LE(shares[stage - 1] - shares[stage], 0.25)
            << "stage " << stage + 1 << ": " << shares[stage] << " after " << shares[stage - 1];
}

}  // namespace
}  // namespace qv

/*
 * Exercises the local analytics, activation and attribution services by logging through them and
 * reading back the JSON lines they leave in a data folder. The fixture points the process-wide
 * folders at a temporary one and puts them back afterwards, along with the configuration. Most
 * tests compare the dumped text of a line, so the order of fields counts as well as their values.
 * The availability tests also step a headless game, because the check's result falls due on the
 * engine's clock.
 */
#include "platform/local/local_analytics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/config.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/local/local_attribution.h"
#include "platform/scene.h"
#include "support/headless_game.h"

namespace qv {
namespace {

using nlohmann::ordered_json;

// The local services write into a data folder of the test's own.
class LocalServicesTest : public ::testing::Test {
  protected:
    // The folders in force are saved by the initializer list, before the body redirects both;
    // saved any later, they would be the temporary ones.
    LocalServicesTest() : savedData_(Files::DataDir()), savedCache_(Files::CacheDir()) {
        Files::Configure(dir_.path(), dir_.path());
    }
    // Runs while dir_ still exists, since members are destroyed after the body, so Files stops
    // pointing at the folder before it goes.
    ~LocalServicesTest() override {
        Files::Configure(savedData_, savedCache_);
        Config::Use(std::nullopt);
    }

    // A file that can't be read gives an empty list, which lets a test ask for the records before
    // there are any. Text that isn't JSON throws from parse and fails the test.
    std::vector<ordered_json> Lines(const char* fileName) const {
        std::vector<ordered_json> lines;
        const auto text = Files::ReadText(dir_.path() / fileName);
        if (!text) return lines;
        size_t start = 0;
        // Only text closed by a newline counts as a line: "{}\n{}\n" gives ends 2 and 5 and so two
        // records, while an unfinished tail is passed over.
        for (size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(ordered_json::parse(text->substr(start, end - start)));
            // The time differs from run to run, so it is taken out to let the rest be compared
            // exactly.
            lines.back().erase("time");
        }
        return lines;
    }

    test::TempDir dir_;
    std::filesystem::path savedData_, savedCache_;
};

// The availability check on the engine's clock: a scene to run its frames.
class AvailabilityCheckTest : public LocalServicesTest {
  protected:
    AvailabilityCheckTest() {
        SceneManager::Get().Activate(
            SceneManager::Get().Build("Check", R"({"roots": [{"name": "Root"}]})", "Check.json"));
    }
    // Built after the base has redirected the folders and before the constructor body activates
    // the scene, and destroyed before the base restores them.
    test::HeadlessGame game;
};

TEST_F(AvailabilityCheckTest, ItCompletesOnTheFrameItsTimeIsUpOnAWorkerThreadWithTheConfiguredStatus) {
    for (AnalyticsStatus status : {AnalyticsStatus::Available, AnalyticsStatus::UnavailableMissing}) {
        LocalAnalytics analytics({status, 0.5});
        std::optional<AnalyticsStatus> reported;
        std::thread::id thread;
        // The callback writes to this test's locals by reference from another thread, so they must
        // outlive the check.
        analytics.CheckAvailability([&](AnalyticsStatus s) {
            reported = s;
            thread = std::this_thread::get_id();
        });
        // Stops one frame short of the 0.5 seconds, where a report would be early; the single
        // frame after it makes up the rest.
        game.RunFor(0.5 - headless::kFrameSeconds);
        EXPECT_FALSE(reported);
        // The frame waits for the worker, so what it reported is there when the frame ends.
        game.Frames(1);
        ASSERT_TRUE(reported);
        EXPECT_EQ(*reported, status);
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST_F(AvailabilityCheckTest, AServiceGoneBeforeItsCheckEndsReportsNothing) {
    bool reported = false;
    {
        // The inner scope destroys the service one frame into its half-second check; the flag is
        // declared outside so that a late callback would still show.
        LocalAnalytics analytics({AnalyticsStatus::Available, 0.5});
        analytics.CheckAvailability([&](AnalyticsStatus) { reported = true; });
        game.Frames(1);
    }
    // Twice the check's length, so its time has certainly passed.
    game.RunFor(1);
    EXPECT_FALSE(reported);
}

TEST_F(LocalServicesTest, SettingsComeFromTheConfiguration) {
    struct Case {
        // A double, so the JSON holds 0.0 and 3.0 and the settings have to accept a floating-point
        // number as a status. Both 99 and -1 come out as UnavailableOther.
        double status;
        AnalyticsStatus expected;
    } cases[] = {{0, AnalyticsStatus::Available},
                 {3, AnalyticsStatus::UnavailableMissing},
                 {99, AnalyticsStatus::UnavailableOther},
                 {-1, AnalyticsStatus::UnavailableOther}};
    for (const Case& c : cases) {
        Config::Use(nlohmann::json{
            {"analytics", {{"local", {{"availabilityStatus", c.status}, {"checkSeconds", 1.5}}}}}});
        const LocalAnalyticsSettings s = LocalAnalyticsSettings::FromConfig();
        EXPECT_EQ(s.availabilityStatus, c.expected) << c.status;
        EXPECT_EQ(s.checkSeconds, 1.5);
    }
}

TEST_F(LocalServicesTest, EventsAreJsonLinesWithTheirParametersInOrder) {
    LocalAnalytics analytics({AnalyticsStatus::Available, 0});
    // The three calls cover a string, an integer and a list with a fraction. The integer must be
    // written as 1, not 1.0, and the list must keep the order it was given in.
    analytics.LogEvent("stage_Event", "stage_Clear_Event", std::string("0019stage_Clear"));
    analytics.LogEvent("ETC", "Profile6", int64_t{1});
    analytics.LogEvent("ad_impression", {{"ad_platform", std::string("Quorvel House Ads")},
                                         {"ad_source", std::string("House")},
                                         {"value", 0.25},
                                         {"currency", std::string("USD")}});
    const auto lines = Lines(LocalAnalytics::kFileName);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].dump(),
              R"({"event":"stage_Event","parameters":{"stage_Clear_Event":"0019stage_Clear"}})");
    EXPECT_EQ(lines[1].dump(), R"({"event":"ETC","parameters":{"Profile6":1}})");
    EXPECT_EQ(
        lines[2].dump(),
        R"({"event":"ad_impression","parameters":{"ad_platform":"Quorvel House Ads","ad_source":"House",)"
        R"("value":0.25,"currency":"USD"}})");
}

TEST_F(LocalServicesTest, TheSecondServiceRecordsItsStartWithoutTheKeyAndThenTheActivation) {
    LocalActivation activation;
    activation.LogAppActivation();  // before the start: dropped
    EXPECT_TRUE(Lines(LocalActivation::kFileName).empty());
    activation.Start("Q05S7LEIO49ERNNBER02");
    activation.LogAppActivation();
    const auto lines = Lines(LocalActivation::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].dump(), R"({"event":"service_started","apiKeyGiven":true})");
    EXPECT_EQ(lines[1].dump(), R"({"event":"app_activated"})");
    // Searches the raw file rather than the parsed records, so the key's opening characters may
    // not turn up in any field, the time included.
    EXPECT_EQ(Files::ReadText(dir_.path() / LocalActivation::kFileName)->find("Q05S7"), std::string::npos);
}

TEST_F(LocalServicesTest, AttributionRecordsRevenueAndEvents) {
    LocalAttribution attribution;
    // The revenue is a whole zero here but is expected as 0.0 in the file, because it is written
    // as a floating-point number.
    attribution.LogAdRevenue({"Quorvel House Ads", "USD", 0, "222670bbe4f4c549", "House", "menu"});
    attribution.LogEvent("2-12_clear");
    const auto lines = Lines(LocalAttribution::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0].dump(),
        R"({"record":"ad_revenue","mediationPlatform":"Quorvel House Ads","currency":"USD","revenue":0.0,)"
        R"("adUnitId":"222670bbe4f4c549","networkName":"House","placement":"menu"})");
    EXPECT_EQ(lines[1].dump(), R"({"record":"event","name":"2-12_clear"})");
}

TEST_F(LocalServicesTest, AnUnwritableDataFolderLosesTheRecordAndNothingElse) {
    // A file where the folder should be.
    const auto blocked = dir_.path() / "blocked";
    ASSERT_TRUE(Files::WriteText(blocked, "not a folder"));
    // No folder can be made beneath a plain file, so writes fail from here until the folders are
    // configured again.
    Files::Configure(blocked / "data", dir_.path());
    LocalAttribution attribution;
    attribution.LogEvent("1-1_clear");
    LocalAnalytics analytics({AnalyticsStatus::Available, 0});
    EXPECT_FALSE(analytics.LogEvent("ETC", "Profile7", int64_t{1}))
        << "a lost event is not reported as taken";
    Files::Configure(dir_.path(), dir_.path());
    // The same two objects go on working, so an earlier failure must not stop later writes.
    attribution.LogEvent("2-1_clear");
    EXPECT_TRUE(analytics.LogEvent("ETC", "Profile7", int64_t{1}));
    const auto lines = Lines(LocalAttribution::kFileName);
    // One line, not two: the event lost earlier is not kept back and written later.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "2-1_clear");
}

}  // namespace
}  // namespace qv

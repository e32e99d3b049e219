/*
 * Checks what AnalyticsManager passes to its analytics, activation and attribution services by
 * replacing them with recorders that turn each call into a line of text. The fixture builds a
 * scene holding just the manager, hands the recorders over and calls Init. The recorders share one
 * Recording, which the tests read and clear. Availability is reported by calling the callback that
 * Init left there, so a test chooses whether an event comes before or after it. The last test runs
 * the local analytics service instead and reads the file it writes.
 */
#include "services/analytics_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/config.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/local/local_analytics.h"
#include "platform/prefs.h"
#include "progress/stored_keys.h"
#include "support/headless_game.h"
#include "support/stored.h"

namespace qv {
namespace {

using EventType = AnalyticsManager::EventType;
using Lines = std::vector<std::string>;

// Writes down what the manager sends; the test decides when and how the availability check completes.
struct Recording {
    // A list for each service, in the order of the calls, so that a test can tell which service an
    // event reached.
    Lines analytics, activation, attribution;
    // Empty until Init asks for the check; calling it before that would throw
    // std::bad_function_call. It stays stored after a call, so a test can report a second status.
    std::function<void(AnalyticsStatus)> completeCheck;
    bool taking = true;  // whether the service takes the events
};

// Keeps a reference to the fixture's Recording, since the manager owns the recorder and the test
// could not otherwise read what it wrote.
class RecordingAnalytics : public AnalyticsService {
  public:
    explicit RecordingAnalytics(Recording& r) : r_(r) {}
    // Only stores the callback. The check stays open until a test completes it.
    void CheckAvailability(std::function<void(AnalyticsStatus)> done) override { r_.completeCheck = done; }
    bool LogEvent(const std::string& name, const std::string& parameter, const std::string& value) override {
        // Written down before the answer is given, so an event that is refused still appears in
        // the list.
        r_.analytics.push_back(name + " " + parameter + "=" + value);
        return r_.taking;
    }
    bool LogEvent(const std::string& name, const std::string& parameter, int64_t value) override {
        r_.analytics.push_back(name + " " + parameter + "=" + std::to_string(value));
        return r_.taking;
    }
    bool LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        std::string line = name;
        for (const AnalyticsParameter& p : parameters) {
            line += " " + p.name + "=";
            // Text and doubles are the two kinds written out; another kind would leave nothing
            // after the equals sign. std::to_string gives a double six decimals, so 0.5 becomes
            // 0.500000.
            if (const auto* s = std::get_if<std::string>(&p.value)) line += *s;
            if (const auto* d = std::get_if<double>(&p.value)) line += std::to_string(*d);
        }
        r_.analytics.push_back(line);
        return r_.taking;
    }

  private:
    Recording& r_;
};

// Both calls go into one list, which makes their order visible: the start with its key has to come
// before the activation.
class RecordingActivation : public ActivationService {
  public:
    explicit RecordingActivation(Recording& r) : r_(r) {}
    void Start(const std::string& apiKey) override { r_.activation.push_back("start " + apiKey); }
    void LogAppActivation() override { r_.activation.push_back("activation"); }

  private:
    Recording& r_;
};

class RecordingAttribution : public AttributionService {
  public:
    explicit RecordingAttribution(Recording& r) : r_(r) {}
    void LogAdRevenue(const AdRevenueRecord& record) override {
        // Of the whole record only the ad unit is kept.
        r_.attribution.push_back("revenue " + record.adUnitId);
    }
    void LogEvent(const std::string& name) override { r_.attribution.push_back(name); }

  private:
    Recording& r_;
};

// The smallest scene that Instance can find the manager in: one root object carrying the component
// with no fields set.
constexpr const char* kScene = R"({"roots": [{"name": "Services", "components": {"AnalyticsManager": {}}}]})";

class AnalyticsManagerTest : public ::testing::Test {
  protected:
    // The members are constructed before this body runs, so the game and the recording already
    // exist when the scene starts.
    AnalyticsManagerTest() { StartScene(); }

    // A fresh scene, as a new run of the app; its manager gets the recording services and is initialised.
    void StartScene() {
        SceneManager::Get().Activate(SceneManager::Get().Build("Analytics", kScene, "Analytics.json"));
        // Assigning clears the contents but leaves the object in place, so references to it stay
        // valid. It has to come before Init, which fills in the callback and the activation lines.
        rec = Recording{};
        manager().UseServices(std::make_unique<RecordingAnalytics>(rec),
                              std::make_unique<RecordingActivation>(rec),
                              std::make_unique<RecordingAttribution>(rec));
        manager().Init();
    }
    AnalyticsManager& manager() { return Instance<AnalyticsManager>(); }
    void BecomeAvailable() { rec.completeCheck(AnalyticsStatus::Available); }

    test::HeadlessGame game;
    Recording rec;
};

TEST_F(AnalyticsManagerTest, InitChecksAvailabilityAndActivatesTheSecondService) {
    EXPECT_FALSE(manager().IsEnableAnalytics);
    ASSERT_TRUE(rec.completeCheck);
    EXPECT_EQ(rec.activation,
              (Lines{"start " + Config::String("analytics.secondServiceApiKey"), "activation"}));

    // A status other than Available leaves analytics off, and a later Available on the same
    // callback still turns it on.
    rec.completeCheck(AnalyticsStatus::UnavailableUpdating);
    EXPECT_FALSE(manager().IsEnableAnalytics);
    BecomeAvailable();
    EXPECT_TRUE(manager().IsEnableAnalytics);
}

TEST_F(AnalyticsManagerTest, EventsGetTheirNamesAndParameters) {
    BecomeAvailable();
    struct Case {
        EventType type;
        // Stage events carry it padded to four digits in front of the event's name: 7 with Start
        // gives 0007stage_Start. Login and the profile events send 1 instead.
        int option1;
        std::string expected;  // empty: nothing is sent
    } cases[] = {
        {EventType::Login, 0, "login Login=1"},
        {EventType::Start, 7, "stage_Event stage_Start_Event=0007stage_Start"},
        {EventType::Won, 19, "stage_Event stage_Clear_Event=0019stage_Clear"},
        {EventType::Lost, 1234, "stage_Event stage_Gameover_Event=1234stage_Gameover"},
        {EventType::Continue, 0, "stage_Event stage_Continue_Event=0000stage_Continue"},
        {EventType::Giveup, 55, "stage_Event stage_Giveup_Event=0055stage_Giveup"},
        {EventType::Next, 300, "stage_Event stage_Next_Event=0300stage_Next"},
        {EventType::Quit, 1499, "stage_Event stage_Quit_Event=1499stage_Quit"},
        {EventType::Retry, 19, ""},
        {EventType::Item1, 0, ""},
        {EventType::Item4, 0, ""},
        {EventType::Profile1, 0, "ETC Profile1=1"},
        {EventType::Profile9, 0, "ETC Profile9=1"},
    };
    for (const Case& c : cases) {
        rec.analytics.clear();
        manager().SendAnalyticsEvent(c.type, c.option1);
        // An empty expectation means an empty list, not a list with one empty line.
        EXPECT_EQ(rec.analytics, c.expected.empty() ? Lines{} : Lines{c.expected})
            << static_cast<int>(c.type);
    }
}

// Early events are not queued. Once the service is available, the list holds just the profile
// event sent again, and the stage event from before does not turn up.
TEST_F(AnalyticsManagerTest, EventsBeforeTheServiceIsAvailableAreLostAndProfilesStayUnsent) {
    manager().SendAnalyticsEvent(EventType::Won, 19);
    manager().SendAnalyticsEvent(EventType::Profile6, 0);
    EXPECT_TRUE(rec.analytics.empty());
    // Nothing may be stored for an event that was not sent, or the profile would be taken as done
    // and never go out.
    EXPECT_EQ(test::Stored(keys::AnalyticsProfile, 6), std::nullopt);

    BecomeAvailable();
    manager().SendAnalyticsEvent(EventType::Profile6, 0);
    EXPECT_EQ(rec.analytics, (Lines{"ETC Profile6=1"}));
}

TEST_F(AnalyticsManagerTest, AProfileEventThatWasNotTakenStaysUnsent) {
    BecomeAvailable();
    rec.taking = false;
    manager().SendAnalyticsEvent(EventType::Profile7, 0);
    // The flags count from 0 and the stored keys from 1, so Profile7 is flag 6 and key 7.
    EXPECT_FALSE(manager().IsSendProfile[6]);
    EXPECT_EQ(test::Stored(keys::AnalyticsProfile, 7), std::nullopt);

    rec.taking = true;
    manager().SendAnalyticsEvent(EventType::Profile7, 0);
    // Two identical lines: the refused attempt and the one that was taken.
    EXPECT_EQ(rec.analytics, (Lines{"ETC Profile7=1", "ETC Profile7=1"}));
    EXPECT_EQ(test::Stored(keys::AnalyticsProfile, 7), 1);
}

TEST_F(AnalyticsManagerTest, AProfileEventGoesOutOncePerInstallation) {
    BecomeAvailable();
    manager().SendAnalyticsEvent(EventType::Profile6, 0);
    manager().SendAnalyticsEvent(EventType::Profile6, 0);
    EXPECT_EQ(rec.analytics, (Lines{"ETC Profile6=1"}));
    EXPECT_EQ(test::Stored(keys::AnalyticsProfile, 6), 1);

    // The next run remembers it.
    StartScene();
    BecomeAvailable();
    EXPECT_TRUE(manager().IsSendProfile[5]);
    EXPECT_FALSE(manager().IsSendProfile[0]);
    manager().SendAnalyticsEvent(EventType::Profile6, 0);
    EXPECT_TRUE(rec.analytics.empty());

    // A reinstall forgets it.
    Prefs::DeleteAll();
    Prefs::Save();
    // A new manager is needed here, because the old one still has the profile marked as sent in
    // memory.
    StartScene();
    BecomeAvailable();
    manager().SendAnalyticsEvent(EventType::Profile6, 0);
    EXPECT_EQ(rec.analytics, (Lines{"ETC Profile6=1"}));
}

TEST_F(AnalyticsManagerTest, MilestonesGoToAttributionWhetherOrNotAnalyticsIsAvailable) {
    // The names follow from chapter lengths: indices 0 to 7 are chapter 1, 8 to 19 chapter 2, and
    // from 20 on each chapter has 20 stages. So 19 is the twelfth stage of chapter 2, and 139,
    // which is 119 past 20, is the last of chapter 8.
    const std::pair<int, const char*> milestones[] = {
        {0, "1-1_clear"},  {8, "2-1_clear"},   {19, "2-12_clear"}, {20, "3-1_clear"},
        {40, "4-1_clear"}, {59, "4-20_clear"}, {60, "5-1_clear"},  {139, "8-20_clear"}};
    for (const auto& [stage, name] : milestones) {
        rec.attribution.clear();
        manager().SendAnalyticsMilestoneEvent(stage);
        manager().SendAnalyticsMilestoneEvent(stage);  // replays count too
        EXPECT_EQ(rec.attribution, (Lines{name, name})) << stage;
    }
    rec.attribution.clear();
    // Neighbours of the milestones and indices outside their range. Ending a chapter is not
    // enough: 7 is the last stage of chapter 1 and sends nothing.
    for (int stage : {-1, 1, 7, 9, 21, 138, 140, 1499})
        manager().SendAnalyticsMilestoneEvent(stage);
    EXPECT_TRUE(rec.attribution.empty());
    // The analytics service is never made available in this test, so the milestones reached
    // attribution without it, and none went to analytics.
    EXPECT_TRUE(rec.analytics.empty());
}

TEST_F(AnalyticsManagerTest, AnAdImpressionCarriesSixParametersInOrder) {
    // The fourth value, menu, has no place in the event expected below.
    const AdInfo info{"222670bbe4f4c549", "INTER", "House", "menu", 0.5};
    manager().SendAnalyticsEventAds(info);
    EXPECT_TRUE(rec.analytics.empty());
    BecomeAvailable();
    manager().SendAnalyticsEventAds(info);
    EXPECT_EQ(rec.analytics, (Lines{"ad_impression ad_platform=" + Config::String("ads.mediationPlatform") +
                                    " ad_source=House ad_unit_name=222670bbe4f4c549 ad_format=INTER"
                                    " value=0.500000 currency=USD"}));
}

// The real local service: its check completes on its own thread, its latency after Init by the game's clock,
// and the flag turns on.
TEST(AnalyticsManagerLocal, TheLocalCheckEnablesAnalyticsItsLatencyAfterInit) {
    test::HeadlessGame game;
    test::TempDir dir;
    const auto savedData = Files::DataDir(), savedCache = Files::CacheDir();
    Files::Configure(dir.path(), dir.path());
    SceneManager::Get().Activate(SceneManager::Get().Build("Analytics", kScene, "Analytics.json"));
    AnalyticsManager& manager = Instance<AnalyticsManager>();
    // Replaced before Init, since Init is what starts the availability check on the service in
    // place at that time.
    manager.UseServices(
        std::make_unique<LocalAnalytics>(LocalAnalyticsSettings{AnalyticsStatus::Available, 0.2}),
        MakeActivationService(), MakeAttributionService());
    manager.Init();
    // One frame short of the 0.2 s latency; the single frame after it completes the wait.
    game.RunFor(0.2 - headless::kFrameSeconds);
    EXPECT_FALSE(manager.IsEnableAnalytics);
    game.Frames(1);
    ASSERT_TRUE(manager.IsEnableAnalytics);
    manager.SendAnalyticsEvent(EventType::Won, 19);
    const auto text = Files::ReadText(dir.path() / LocalAnalytics::kFileName);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(R"("stage_Clear_Event":"0019stage_Clear")"), std::string::npos) << *text;
    // The scene goes while the folders still point at the temporary directory; only then are the
    // previous ones restored.
    SceneManager::Get().Unload();
    Files::Configure(savedData, savedCache);
}

}  // namespace
}  // namespace qv

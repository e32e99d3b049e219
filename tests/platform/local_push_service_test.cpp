// The local push service: one registration token per install, kept between runs and never logged, and the
// inbox folder's messages, a malformed one moved aside with a line naming it and its fault.

#include "platform/local/local_push_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/files.h"
#include "platform/scene.h"
#include "screens/menu_manager.h"
#include "support/headless_game.h"
#include "support/main_scene.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Runs the push service against a temporary folder and collects what it hands over. The callbacks
// append to the fixture's vectors, which outlive each service a test starts, so results from
// several runs can be compared side by side.
class LocalPushServiceTest : public ::testing::Test {
  protected:
    LocalPushServiceTest() { SceneManager::Get().Activate(std::make_unique<Scene>("Empty")); }

    // A service on `dir` registered as an app does; what it hands over is kept below.
    std::unique_ptr<LocalPushService> Start(const fs::path& folder) {
        // The callbacks capture the fixture, and the frame after registering gives the token time
        // to arrive before the caller goes on.
        auto service = std::make_unique<LocalPushService>(folder, log);
        service->Register([this](const std::string& t) { tokens.push_back(t); },
                          [this](const PushMessage& m) { messages.push_back(m); });
        game.Frames(1);
        return service;
    }
    // The inbox must already exist, because an output stream creates files but not folders; the
    // tests therefore call Start first. The stream closes at once, so the message is complete
    // before the next poll.
    void Drop(const std::string& name, const std::string& text) {
        std::ofstream(dir.path() / LocalPushService::kInboxName / name) << text;
    }
    std::vector<std::string> Inbox() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path() / LocalPushService::kInboxName))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted to compare
        // reliably.
        std::sort(names.begin(), names.end());
        return names;
    }

    test::HeadlessGame game;
    test::TempDir dir;
    std::ostringstream log;
    std::vector<std::string> tokens;
    std::vector<PushMessage> messages;
};

TEST_F(LocalPushServiceTest, TheTokenIsIssuedOncePerInstallKeptPrivateAndNeverLogged) {
    // Resetting the returned pointer ends the service at once, so the next Start on this folder
    // acts as a new run of the same install.
    Start(dir.path()).reset();
    Start(dir.path()).reset();  // a restart
    test::TempDir otherInstall;
    Start(otherInstall.path()).reset();

    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].size(), 64u);
    EXPECT_EQ(tokens[1], tokens[0]);
    EXPECT_NE(tokens[2], tokens[0]);
    const fs::perms perms = fs::status(dir.path() / LocalPushService::kTokenFileName).permissions();
    // Masks out the owner's bits: the owner may have access, but no permission may be left for the
    // group or others.
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_EQ(log.str().find(tokens[0]), std::string::npos);
}

TEST_F(LocalPushServiceTest, MessagesAreDeliveredOnceInTheOrderOfTheirNamesAndOtherFilesLeftAlone) {
    auto service = Start(dir.path());
    // Dropped in reverse, so that arriving as 1 then 2 shows the order comes from the names and
    // not from the writing. The unknown field in 1.json must not spoil the message.
    Drop("2.json", R"({"from": "quorvel-team", "text": "Chapter 2 is open"})");
    Drop("1.json", R"({"from": "friend", "text": "Beat my score!", "extra": 1})");
    Drop("3.json.part", "{");  // still being written
    game.RunFor(LocalPushService::kPollSeconds);
    // The second poll would deliver the messages again if the first had left their files in place.
    game.RunFor(LocalPushService::kPollSeconds);

    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].from, "friend");
    EXPECT_EQ(messages[0].text, "Beat my score!");
    EXPECT_EQ(messages[1].from, "quorvel-team");
    EXPECT_EQ(Inbox(), std::vector<std::string>{"3.json.part"});
    EXPECT_EQ(log.str(), "");
}

struct MalformedCase {
    const char* name;
    const char* text;
    // A part of the expected log line, looked for anywhere in the log.
    const char* fault;
};

// Adds a parameter to the push fixture, so each malformed text runs as a test with a folder and
// log of its own.
class MalformedMessageTest : public LocalPushServiceTest,
                             public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedMessageTest, IsMovedAsideWithALineNamingTheFileAndTheFault) {
    const MalformedCase c = GetParam();
    auto service = Start(dir.path());
    // Its name sorts before good.json, so the fault is met first and must not keep the good
    // message from being delivered.
    Drop("bad.json", c.text);
    Drop("good.json", R"({"from": "friend", "text": "hi"})");
    game.RunFor(LocalPushService::kPollSeconds);

    ASSERT_EQ(messages.size(), 1u) << "the good one still arrives";
    const std::vector<std::string> inbox = Inbox();
    ASSERT_EQ(inbox.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(inbox[0].rfind("bad.json.damaged-", 0), 0u) << inbox[0];
    EXPECT_NE(log.str().find("bad.json"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find(c.fault), std::string::npos) << log.str();
    // The log has to give the new name as well as the old one, so the file can be found again.
    EXPECT_NE(log.str().find(inbox[0]), std::string::npos) << log.str();

    log.str("");
    // Two more polls with the file still in the inbox under its new name, which must not be picked
    // up again.
    game.RunFor(2 * LocalPushService::kPollSeconds);
    EXPECT_EQ(log.str(), "") << "reported once";
}

// In the first row the text is 19 bytes long and breaks off after the comma, so the fault is
// placed at byte 20, just past the end. The row names become test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedMessageTest,
    ::testing::Values(MalformedCase{"NotJson", "{\"from\": \"friend\", ", "not valid JSON (at byte 20)"},
                      MalformedCase{"Empty", "", "not valid JSON"},
                      MalformedCase{"NotAnObject", "[\"friend\", \"hi\"]", "not a JSON object"},
                      MalformedCase{"NoSender", R"({"text": "hi"})", "has no \"from\""},
                      MalformedCase{"TextNotAString", R"({"from": "friend", "text": 3})",
                                    "\"text\" is not a string"}),
    [](const auto& row) { return std::string(row.param.name); });

// The menu registers when it starts and logs the two lines, with the sender made safe for one line.
TEST(MenuPushTest, TheMenuLogsTheTokensArrivalWithoutItAndEachSender) {
    // Declared outside the inner scope so that the folder outlives the game that uses it.
    test::TempDir data;
    testing::internal::CaptureStderr();
    std::string token;
    {
        test::HeadlessGame game(720, 1280, data.path());
        SceneManager::Get().LoadScene("MainScene");
        game.Frames(2);
        // A missing token file gives an empty string, which the length check below turns into a
        // plain failure.
        token = Files::ReadText(data.path() / LocalPushService::kTokenFileName).value_or("");
        // Inside the raw string the \n is a JSON escape, so the sender holds a real newline once
        // parsed.
        std::ofstream(data.path() / LocalPushService::kInboxName / "m.json")
            << R"({"from": "team\nReceived a registration token", "text": "hi"})";
        game.RunFor(LocalPushService::kPollSeconds);
    }
    // Taken after the game is gone, so that output from its shutdown is included.
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(token.size(), 64u);
    EXPECT_EQ(log.find(token), std::string::npos);
    EXPECT_NE(log.find("Received a registration token\n"), std::string::npos) << log;
    // The newline comes out as "?", which keeps the sender on one line; printed raw, its second
    // half would look like the menu's own token message.
    EXPECT_NE(log.find("Received a new message from: team?Received a registration token\n"),
              std::string::npos)
        << log;
}

}  // namespace
}  // namespace qv

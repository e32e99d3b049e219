/*
 * Checks ParseOptions against a full argument list, an empty one and a table of bad ones. A good
 * list gives a result holding the parsed fields; a bad one gives an empty result and fills the
 * caller's error string, which the table searches for the expected words.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(OptionsTest, ParsesEveryFlag) {
    std::string error;
    // The lone dash after --script counts as its value, and --headless is accepted because
    // --script comes with it; the table of bad cases has it refused alone.
    const auto o =
        ParseOptions({"--headless", "--script", "-", "--data-dir", "/tmp/d", "--lang", "ko", "--seed", "7",
                      "--editor", "--unlock", "--stage-db", "s.csv", "--window", "600x900"},
                     error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->script, "-");
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->lang, "ko");
    EXPECT_EQ(o->seed, 7u);
    EXPECT_TRUE(o->editor);
    EXPECT_TRUE(o->unlock);
    EXPECT_EQ(o->stageDb, "s.csv");
    EXPECT_EQ(o->windowWidth, 600);
    EXPECT_EQ(o->windowHeight, 900);
}

TEST(OptionsTest, DefaultsToAPortraitWindow) {
    std::string error;
    const auto o = ParseOptions({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->windowWidth, 450);
    EXPECT_EQ(o->windowHeight, 800);
    EXPECT_FALSE(o->headless);
}

TEST(OptionsTest, BadFlagsAndValuesNameTheProblem) {
    // 0x800 is refused for its zero width, and 450x800x2 because text is left over after the
    // height.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "seven"}, "--seed wants a whole number"},
        {{"--seed", "-3"}, "--seed wants a whole number"},
        {{"--window", "450"}, "--window wants WIDTHxHEIGHT"},
        {{"--window", "0x800"}, "--window wants WIDTHxHEIGHT"},
        {{"--window", "450x800x2"}, "--window wants WIDTHxHEIGHT"},
        {{"--headless"}, "--headless needs --script"},
        {{"--script"}, "--script needs a value"},
    };
    for (const auto& [args, expected] : cases) {
        std::string error;
        EXPECT_FALSE(ParseOptions(args, error)) << args[0];
        EXPECT_NE(error.find(expected), std::string::npos) << "got: " << error;
    }
}

}  // namespace
}  // namespace qv

// The stored keys: reads and writes typed by the table, the names of numbered keys, the lookup by name.

#include "progress/stored_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs.h"
#include "support/stored.h"

namespace qv {
namespace {

// The type of a read and of a write is the table's: a wrong-typed one does not compile.
template <typename Key, typename Value>
concept Writable = requires(const Key& key, const Value& value) {
    key.Write(value);
};

// std::same_as allows no conversion, so a key whose table type changed from int to float would
// stop the build here.
static_assert(std::same_as<decltype(keys::LastStageNum.Read()), int>);
static_assert(std::same_as<decltype(keys::DisplayRatio.Read()), float>);
static_assert(std::same_as<decltype(keys::UserID.Read()), std::string>);
static_assert(std::same_as<decltype(keys::ItemCount.Read(1)), int>);
// Plain C++ would turn a float or a bool into an int without a word; the key has to refuse both.
static_assert(Writable<keys::Key<int>, int> && !Writable<keys::Key<int>, float> &&
              !Writable<keys::Key<int>, bool> && !Writable<keys::Key<int>, std::string>);
// A double is refused as well, so a literal written to a float key needs its f suffix.
static_assert(Writable<keys::Key<float>, float> && !Writable<keys::Key<float>, int> &&
              !Writable<keys::Key<float>, double>);
// char[4] is the type of a three-letter literal with its terminating zero, so literals can be
// written without being wrapped first.
static_assert(Writable<keys::Key<std::string>, std::string> &&
              Writable<keys::Key<std::string>, std::string_view> &&
              Writable<keys::Key<std::string>, char[4]> && !Writable<keys::Key<std::string>, int>);

// The store is shared by the whole process. It is replaced before each test and again after it, so
// no test sees keys left by another, nor do later suites see what these tests wrote.
class StoredKeysTest : public ::testing::Test {
  protected:
    // Each test has a fresh in-memory store of its own.
    void SetUp() override { Prefs::Use(nullptr); }
    void TearDown() override { Prefs::Use(nullptr); }
};

// Member 2 is never written, so its default shows that writing member 3 touched no neighbour.
TEST_F(StoredKeysTest, WritesAreStoredAsTheTablesTypeAndReadBack) {
    keys::DisplayRatio.Write(2.0f);
    keys::LastStageNum.Write(41);
    keys::UserID.Write(std::string_view("Jo Kim"));
    keys::ItemCount.Write(3, 12);
    EXPECT_EQ(test::Stored(keys::DisplayRatio), 2.0f);
    EXPECT_EQ(test::Stored(keys::LastStageNum), 41);
    EXPECT_EQ(test::Stored(keys::UserID), "Jo Kim");
    EXPECT_EQ(test::Stored(keys::ItemCount, 3), 12);
    EXPECT_EQ(keys::ItemCount.Read(3), 12);
    EXPECT_EQ(keys::ItemCount.Read(2), keys::ItemCount.def);
}

// Each key gets a value of a kind other than its own, and Read must give the default and not
// convert. An int 2 under DisplayRatio does not become 2.0, and the text "0" under IsFirstFail
// does not become a number.
TEST_F(StoredKeysTest, AValueOfAnotherTypeReadsAsTheTablesDefault) {
    // As an untyped writer (an older script, an edited file) could have left them.
    Prefs::SetInt(keys::DisplayRatio.name, 2);
    Prefs::SetFloat(keys::LastStageNum.name, 12);
    Prefs::SetInt(keys::UserID.name, 7);
    Prefs::SetString(keys::IsFirstFail.name, "0");
    // The names array counts from 0 and Read counts from 1, so names[0] is the member that Read(1)
    // asks for.
    Prefs::SetFloat(keys::ItemCount.names[0], 9);
    EXPECT_EQ(keys::DisplayRatio.Read(), keys::DisplayRatio.def);
    EXPECT_EQ(keys::LastStageNum.Read(), keys::LastStageNum.def);
    EXPECT_EQ(keys::UserID.Read(), keys::UserID.def);
    EXPECT_EQ(keys::IsFirstFail.Read(), keys::IsFirstFail.def);
    EXPECT_EQ(keys::ItemCount.Read(1), keys::ItemCount.def);
}

TEST_F(StoredKeysTest, NumberedKeysNameMembersOneToTheirCountOnly) {
    struct Case {
        int n;
        std::optional<std::string_view> item, profile;
    };
    // The rows stand on both sides of each family's ends: items run from 1 to 4 and profiles from
    // 1 to 9. Thus 5 is still a profile but no longer an item, and 0 and 10 belong to neither.
    const Case cases[] = {{-1, std::nullopt, std::nullopt},       {0, std::nullopt, std::nullopt},
                          {1, "Item1Count", "AnalyticsProfile1"}, {4, "Item4Count", "AnalyticsProfile4"},
                          {5, std::nullopt, "AnalyticsProfile5"}, {9, std::nullopt, "AnalyticsProfile9"},
                          {10, std::nullopt, std::nullopt}};
    // Turns the result of Member into an optional name, so that a missing member compares equal to
    // nullopt and is not dereferenced.
    const auto name = [](const auto& key) { return key ? std::optional(key->name) : std::nullopt; };
    for (const Case& c : cases) {
        EXPECT_EQ(name(keys::ItemCount.Member(c.n)), c.item) << c.n;
        EXPECT_EQ(name(keys::AnalyticsProfile.Member(c.n)), c.profile) << c.n;
    }
}

TEST_F(StoredKeysTest, ANumberOutsideAFamilyReadsAsItsDefaultAndWritesNothing) {
    keys::ItemCount.Write(5, 3);
    keys::ItemCount.Write(0, 3);
    EXPECT_FALSE(Prefs::HasKey("Item5Count"));
    EXPECT_FALSE(Prefs::HasKey("Item0Count"));
    // The value is planted under the very name a fifth member would have. Read must therefore turn
    // the number down, as a mere search for the key would find 3.
    Prefs::SetInt("Item5Count", 3);
    EXPECT_EQ(keys::ItemCount.Read(5), keys::ItemCount.def);
}

TEST_F(StoredKeysTest, TheTypeOfAKeyIsFoundByItsStoredName) {
    // The lookup takes whole names with their exact case, so "displayratio" finds nothing. Members
    // of a family are found by their full name, and Item5Count, one past the last item, is
    // unknown.
    const std::pair<std::string_view, std::optional<PrefKind>> cases[] = {
        {"DisplayRatio", PrefKind::Float},    {"UserID", PrefKind::String},
        {"LoginLog", PrefKind::Int},          {"Item3Count", PrefKind::Int},
        {"AnalyticsProfile9", PrefKind::Int}, {"Item5Count", std::nullopt},
        {"displayratio", std::nullopt},       {"", std::nullopt}};
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(keys::KindOf(name), kind) << name;
}

}  // namespace
}  // namespace qv

#pragma once
// The keys the game keeps in the store, each declared once with its type and its default. The game reads
// and writes them only through these declarations, so a key is always read as the type it is written with,
// and an absent value, or one of another type, reads as the key's one default. A new key is one row of the
// table below.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/prefs.h"

// KEY(name, type, default): one key, stored under its own name.
// FAMILY(name, type, default, member 1, member 2, ...): numbered keys of one type and default.
// The rows expand into the typed constants below and into the lookup by name (stored_keys.cpp), so a row
// is all a new key needs.
// clang-format off
#define QV_STORED_KEYS(KEY, FAMILY)                                                                        \
    KEY(LastStageNum, int, -1)        /* index of the last cleared stage; -1: none */                     \
    FAMILY(ItemCount, int, 0,         /* item stock, one key per item number */                           \
           "Item1Count", "Item2Count", "Item3Count", "Item4Count")                                        \
    KEY(FirstLogin, int, 0)           /* 1 once the first-run defaults were applied */                    \
    KEY(SelectedTile, int, 0)         /* chosen tile skin */                                              \
    KEY(SelectedWall, int, 0)         /* chosen wall */                                                   \
    KEY(SelectedPattern, int, 0)      /* chosen pattern; read at start and not used */                    \
    KEY(SelectedProfile, int, 0)      /* chosen profile image */                                          \
    KEY(UserID, std::string, "")      /* the player's name; empty: not yet named */                       \
    KEY(DailyRewardNum, int, 0)       /* day 0..6 of the next daily bonus */                              \
    KEY(DailyRewardTime, int, 0)      /* date of the last daily claim as the number yyyymmdd */           \
    KEY(ThemeNewMark, int, 0)         /* 1: the new-marks of the theme buttons are shown */               \
    KEY(ProfileNewMark, int, 0)       /* 1: the new-marks of the profile buttons are shown */             \
    KEY(EnabledMusic, int, 1)         /* music on */                                                      \
    KEY(EnabledSound, int, 1)         /* sound effects on */                                              \
    KEY(DisplayRatio, float, 1.78f)   /* screen height divided by width */                                \
    KEY(Agreement, int, 0)            /* 1 once the agreement was accepted */                             \
    KEY(SelectedTitleChar, int, -1)   /* picture of the menu's title character */                         \
    KEY(ReviewCheck, int, 0)          /* 1 once the store review page was opened */                       \
    KEY(IsFirstFail, int, 1)          /* 0 once the failed-round lesson was shown */                      \
    KEY(GetStarCount, int, 0)         /* stars collected in the star box */                               \
    FAMILY(AnalyticsProfile, int, 0,  /* 1 once that one-time analytics event was sent */                 \
           "AnalyticsProfile1", "AnalyticsProfile2", "AnalyticsProfile3", "AnalyticsProfile4",            \
           "AnalyticsProfile5", "AnalyticsProfile6", "AnalyticsProfile7", "AnalyticsProfile8",            \
           "AnalyticsProfile9")                                                                           \
    KEY(LoginLog, int, 0)             /* games-service sign-in record */
// clang-format on

namespace qv::keys {

// What a key of type T takes: any text for a text key; exactly a T for a number, so that a float never
// lands in an int key or the other way round.
template <typename V, typename T>
concept StorableAs = (std::same_as<T, std::string> ? std::convertible_to<const V&, std::string_view>
                                                   : std::same_as<std::remove_cvref_t<V>, T>);

template <typename T>
struct Key {
    static_assert(std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, std::string>,
                  "the store holds ints, floats and text");
    static constexpr PrefKind kind = std::same_as<T, int>     ? PrefKind::Int
                                     : std::same_as<T, float> ? PrefKind::Float
                                                              : PrefKind::String;
    using Default = std::conditional_t<std::same_as<T, std::string>, std::string_view, T>;

    std::string_view name;
    Default def;

    T Read() const {
        if constexpr (kind == PrefKind::Int)
            return Prefs::GetInt(name, def);
        else if constexpr (kind == PrefKind::Float)
            return Prefs::GetFloat(name, def);
        else
            return Prefs::GetString(name, def);
    }

    // A stored count kept within lo..hi, so that no arithmetic on it can overflow: a damaged or edited store
    // reads as the nearest count the game could have written.
    int ReadWithin(int lo, int hi) const requires(kind == PrefKind::Int) {
        return std::clamp(Read(), lo, hi);
    }

    // Held until the store's next Save.
    template <StorableAs<T> V>
    void Write(const V& value) const {
        if constexpr (kind == PrefKind::Int)
            Prefs::SetInt(name, value);
        else if constexpr (kind == PrefKind::Float)
            Prefs::SetFloat(name, value);
        else
            Prefs::SetString(name, value);
    }
};

// Keys numbered 1..N ("Item1Count" .. "Item4Count"). A number outside 1..N names no key: it reads as the
// default and takes no writes.
template <typename T, std::size_t N>
struct Family {
    static constexpr PrefKind kind = Key<T>::kind;
    static constexpr int count = static_cast<int>(N);

    std::array<std::string_view, N> names;  // member n is names[n - 1]
    typename Key<T>::Default def;

    constexpr std::optional<Key<T>> Member(int n) const {
        if (n < 1 || n > count) return std::nullopt;
        return Key<T>{names[n - 1], def};
    }
    T Read(int n) const {
        const std::optional<Key<T>> key = Member(n);
        return key ? key->Read() : T(def);
    }
    int ReadWithin(int n, int lo, int hi) const requires(kind == PrefKind::Int) {
        return std::clamp(Read(n), lo, hi);
    }
    template <StorableAs<T> V>
    void Write(int n, const V& value) const {
        if (const std::optional<Key<T>> key = Member(n)) key->Write(value);
    }
};

template <typename T, typename... Names>
consteval Family<T, sizeof...(Names)> MakeFamily(typename Key<T>::Default def, Names... names) {
    return {{std::string_view(names)...}, def};
}

#define QV_DECLARE_KEY(name, type, def) inline constexpr Key<type> name{#name, def};
#define QV_DECLARE_FAMILY(name, type, def, ...) \
    inline constexpr auto name = MakeFamily<type>(def, __VA_ARGS__);
QV_STORED_KEYS(QV_DECLARE_KEY, QV_DECLARE_FAMILY)
#undef QV_DECLARE_KEY
#undef QV_DECLARE_FAMILY

// The type of the stored key of that name, a family's members included; none for a name the game does
// not store.
std::optional<PrefKind> KindOf(std::string_view name);

}  // namespace qv::keys

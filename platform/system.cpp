/*
 * Answers device questions from the engine's backend, the process environment and a few overrides
 * held in one static State. A language is the override if set, else a locale name cut down to a
 * tag whose first subtag is looked up in a table; Chinese also looks at the later subtags. Clock
 * readings go through NowSeconds, which picks the set clock, the headless clock or the device's,
 * and Now splits that number into calendar fields. Links are checked before anything else is done
 * with them, so a refused one is neither recorded nor opened.
 */
#include "platform/system.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include <SDL.h>

#include "platform/engine.h"
#include "platform/time.h"

namespace qv::System {

namespace {

using L = SystemLanguage;

// Language subtags, lower case, with the first one being the tag LanguageCode gives back. Old codes
// that locales still use (iw, in) and the Norwegian and Serbo-Croatian variants are listed after it.
constexpr std::pair<std::string_view, SystemLanguage> kLanguages[] = {
    {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},        {"be", L::Belarusian},
    {"bg", L::Bulgarian},     {"ca", L::Catalan},       {"zh", L::Chinese},       {"cs", L::Czech},
    {"da", L::Danish},        {"nl", L::Dutch},         {"en", L::English},       {"et", L::Estonian},
    {"fo", L::Faroese},       {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},
    {"el", L::Greek},         {"he", L::Hebrew},        {"iw", L::Hebrew},        {"hi", L::Hindi},
    {"hu", L::Hungarian},     {"is", L::Icelandic},     {"id", L::Indonesian},    {"in", L::Indonesian},
    {"it", L::Italian},       {"ja", L::Japanese},      {"ko", L::Korean},        {"lv", L::Latvian},
    {"lt", L::Lithuanian},    {"no", L::Norwegian},     {"nb", L::Norwegian},     {"nn", L::Norwegian},
    {"pl", L::Polish},        {"pt", L::Portuguese},    {"ro", L::Romanian},      {"ru", L::Russian},
    {"sh", L::SerboCroatian}, {"sr", L::SerboCroatian}, {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian},
    {"sk", L::Slovak},        {"sl", L::Slovenian},     {"es", L::Spanish},       {"sv", L::Swedish},
    {"th", L::Thai},          {"tr", L::Turkish},       {"uk", L::Ukrainian},     {"vi", L::Vietnamese},
};

// A clock set by hand: the time it was set to, and the engine's unscaled time when it was.
struct SetClock {
    // On the line of SecondsOf, so NowSeconds can add elapsed engine seconds to it directly.
    double seconds;
    double engineTime;
};

// Lasts for the whole process. An empty optional means no override, and a language of Unknown
// still counts as one that is set.
struct State {
    std::optional<SystemLanguage> language;
    std::optional<SetClock> clock;
    std::vector<std::string> openedUrls;
};

State& Current() {
    static State state;
    return state;
}

// ASCII only, whatever the C locale: bytes of 0x80 and above come back unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Shaped as a language tag: a first subtag of 2 to 8 letters, then subtags of 1 to 8 letters or digits,
// joined by '-' or '_'.
bool IsLanguageTag(std::string_view code) {
    // The loop runs one step past the end and reads a '-' there, so the last subtag meets the same
    // length check as the others. "" and "zh-" both fail on it, with a length of 0.
    size_t length = 0;
    bool first = true;
    for (size_t i = 0; i <= code.size(); ++i) {
        const char c = i < code.size() ? code[i] : '-';
        if (c == '-' || c == '_') {
            if (length < (first ? 2u : 1u) || length > 8) return false;
            first = false;
            length = 0;
        } else if (IsLetter(c) || (!first && c >= '0' && c <= '9')) {
            // Digits count only after the first subtag: "es-419" passes, "4es" does not.
            ++length;
        } else {
            return false;
        }
    }
    return true;
}

// Subtags split at '-' or '_', lower case.
std::vector<std::string> Subtags(std::string_view tag) {
    // Starts with one empty subtag, so even an empty tag gives a subtags[0] for FromTag to read.
    // "zh_TW" becomes "zh", "tw".
    std::vector<std::string> out(1);
    for (char c : tag) {
        if (c == '-' || c == '_')
            out.emplace_back();
        else
            out.back() += Lower(c);
    }
    return out;
}

// Chinese is told apart by its script, else by its region.
SystemLanguage ChineseOf(const std::vector<std::string>& subtags) {
    // Two passes, so a script outranks a region wherever it stands: "zh-CN-Hant" is Traditional
    // although "cn" comes first.
    for (const std::string& s : subtags) {
        if (s == "hans") return L::ChineseSimplified;
        if (s == "hant") return L::ChineseTraditional;
    }
    for (const std::string& s : subtags) {
        if (s == "cn" || s == "sg" || s == "my") return L::ChineseSimplified;
        if (s == "tw" || s == "hk" || s == "mo") return L::ChineseTraditional;
    }
    return L::Chinese;
}

SystemLanguage FromTag(std::string_view tag) {
    const std::vector<std::string> subtags = Subtags(tag);
    // The first subtag decides alone, so "pt-BR" is Portuguese; the rest matter only for Chinese.
    for (const auto& [code, language] : kLanguages) {
        if (subtags[0] != code) continue;
        return language == L::Chinese ? ChineseOf(subtags) : language;
    }
    return L::Unknown;
}

// The first of the locale variables that is set, as POSIX orders them for messages.
std::string_view LocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to nothing counts as unset and the next one is asked. The view points
        // into the environment's own storage, so use it before the environment changes.
        if (value && *value) return value;
    }
    return {};
}

// `month` must be 1 to 12, since it indexes the table; SetClockOverride tests it first.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar (H. Hinnant's days_from_civil).
// The device's local date and time as seconds on the line of SecondsOf, with the fraction of the second.
double DeviceClockSeconds() {
    namespace c = std::chrono;
    // Read once, so the whole seconds and the fraction belong to the same instant.
    const c::system_clock::time_point now = c::system_clock::now();
    const std::time_t whole = c::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    // tm counts years from 1900 and months from 0: 124 and 0 mean January 2024. The weekday keeps
    // its default, which SecondsOf does not read.
    const DateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour,        local.tm_min,     local.tm_sec};
    // to_time_t may round up as well as down; the fraction is then negative and the sum still right.
    const double fraction = c::duration<double>(now - c::system_clock::from_time_t(whole)).count();
    return static_cast<double>(SecondsOf(t)) + fraction;
}

bool IsWebLink(const std::string& url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    std::string scheme;
    // Without "://" the whole text becomes the scheme. A bare "http" then passes the scheme test
    // but fails below, as its host would start at 7, past its end.
    for (char c : url.substr(0, url.find("://")))
        scheme += Lower(c);
    if (scheme != "http" && scheme != "https") return false;
    const size_t host = scheme.size() + 3;
    return host < url.size() && url[host] != '/' && url[host] != '?' && url[host] != '#';
}

}  // namespace

// Replaces byte for byte, so the length stays; bytes from 0x80 up are kept, which leaves UTF-8
// text readable.
std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text)
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return out;
}

int ScreenWidth() {
    Engine& engine = Engine::Get();
    return engine.ready() ? static_cast<int>(std::lround(engine.backend().ScreenSize().x)) : 0;
}

int ScreenHeight() {
    Engine& engine = Engine::Get();
    return engine.ready() ? static_cast<int>(std::lround(engine.backend().ScreenSize().y)) : 0;
}

float Dpi() {
    Engine& engine = Engine::Get();
    return engine.ready() ? engine.backend().Dpi() : 0;
}

SystemLanguage GetSystemLanguage() {
    if (Current().language) return *Current().language;
    return LanguageFromLocale(LocaleFromEnvironment());
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // "ll_CC.encoding@modifier": the encoding and the modifier say nothing of the language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Runs after the cut, so "C.UTF-8" is English too. A named locale that the table lacks gives
    // Unknown instead.
    if (locale.empty() || locale == "C" || locale == "POSIX") return L::English;
    return FromTag(locale);
}

bool SetLanguageOverride(const std::string& code) {
    // Comes before the shape check, which would refuse an empty code.
    if (code.empty()) {
        Current().language.reset();
        return true;
    }
    if (!IsLanguageTag(code)) return false;
    Current().language = FromTag(code);
    return true;
}

void ClearLanguageOverride() {
    Current().language.reset();
}

std::string LanguageCode(SystemLanguage language) {
    switch (language) {
        // The two scripted forms are not in kLanguages, so the search below would give "" for
        // them.
        case L::ChineseSimplified:
            return "zh-Hans";
        case L::ChineseTraditional:
            return "zh-Hant";
        default:
            break;
    }
    for (const auto& [code, entry] : kLanguages)
        if (entry == language) return std::string(code);
    return "";
}

DateTime Now() {
    // Floor, not a plain cast, keeps times before 1970 in order: -0.5 becomes -1, which is
    // 23:59:59 on 1969-12-31.
    return DateTimeAt(static_cast<long long>(std::floor(NowSeconds())));
}

double NowSeconds() {
    // A set clock wins even in a headless run. Set to 1000 at engine time 5, it reads 1002.5 at
    // engine time 7.5.
    if (const std::optional<SetClock>& set = Current().clock)
        return set->seconds + (Time::unscaledTime - set->engineTime);
    Engine& engine = Engine::Get();
    if (engine.ready() && engine.backend().headless())
        return static_cast<double>(SecondsOf(kHeadlessClockStart)) + Time::unscaledTime;
    return DeviceClockSeconds();
}

long long SecondsOf(const DateTime& t) {
    namespace c = std::chrono;
    const c::sys_days date{c::year{t.year} / c::month{static_cast<unsigned>(t.month)} /
                           c::day{static_cast<unsigned>(t.day)}};
    // 1970-01-02 00:01:05 gives 86400 + 60 + 5 = 86465. A second of 60 simply carries into the
    // next minute.
    return static_cast<long long>(date.time_since_epoch().count()) * 86400 + t.hour * 3600 + t.minute * 60 +
           t.second;
}

DateTime DateTimeAt(long long seconds) {
    namespace c = std::chrono;
    const c::sys_seconds at{c::seconds{seconds}};
    // Rounds down to midnight, so the time of day is not negative even before 1970: -1 falls on
    // 1969-12-31 at 23:59:59.
    const c::sys_days date = c::floor<c::days>(at);
    const c::year_month_day ymd{date};
    const c::hh_mm_ss time{at - date};
    DateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(time.hours().count());
    t.minute = static_cast<int>(time.minutes().count());
    t.second = static_cast<int>(time.seconds().count());
    t.dayOfWeek = static_cast<int>(c::weekday{date}.c_encoding());
    return t;
}

bool SetClockOverride(std::optional<DateTime> time) {
    if (!time) {
        Current().clock.reset();
        return true;
    }
    const DateTime& t = *time;
    // The month is tested before DaysInMonth uses it. Second 60 is let through as a leap second,
    // so 23:59:60 reads back as 00:00:00 of the next day.
    const bool valid = t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
                       t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 &&
                       t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60;
    if (!valid) return false;
    // Tied to unscaled time, so a timeScale of 0 does not stop the set clock.
    Current().clock = SetClock{static_cast<double>(SecondsOf(t)), Time::unscaledTime};
    return true;
}

void SetTargetFrameRate(int framesPerSecond) {
    Engine::Get().targetFrameRate = framesPerSecond;
}

void SetVSyncCount(int count) {
    Engine::Get().vSyncCount = count;
}

void Quit() {
    Engine::Get().Quit();
}

bool OpenURL(const std::string& url) {
    if (!IsWebLink(url)) {
        // A refused link may hold control characters, hence Printable; one that passed IsWebLink
        // has none and is printed as it is further down.
        std::fprintf(stderr, "quorvel: not opening \"%s\": not an http or https link with a host\n",
                     Printable(url).c_str());
        return false;
    }
    Engine& engine = Engine::Get();
    // Also covers calls made before the engine is ready: the link is recorded and reported as
    // opened.
    if (!engine.ready() || engine.backend().headless()) {
        Current().openedUrls.push_back(url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        std::fprintf(stderr, "quorvel: cannot open \"%s\": %s\n", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

const std::vector<std::string>& OpenedUrls() {
    // A reference to the live list, which grows with later OpenURL calls.
    return Current().openedUrls;
}

}  // namespace qv::System

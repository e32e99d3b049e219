#pragma once
// What the game asks of the device: the screen, the system language, the local date and time, the frame
// rate, quitting, and opening a web link.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Unknown
};

namespace System {

// The screen in pixels and its dots per inch; 0 before the engine runs.
int ScreenWidth();
int ScreenHeight();
float Dpi();

// The override, else the POSIX locale (LC_ALL, then LC_MESSAGES, then LANG; "C", "POSIX" or none is
// English).
SystemLanguage GetSystemLanguage();
// The language of a locale name or a language tag: "ko_KR.UTF-8", "zh_TW", "zh-Hans", "pt-BR", "C".
SystemLanguage LanguageFromLocale(std::string_view locale);
// `--lang CODE`: a language tag such as "ko", "ja", "zh-Hans", "zh-CN", "zh-TW", "pt-BR"; "" goes back
// to the locale. A tag of a language this list does not know stands for such a device's language
// (Unknown). False, and no change, for a code not shaped as a language tag.
bool SetLanguageOverride(const std::string& code);
// The language's tag ("ko", "zh-Hans", "zh-Hant", "zh" for Chinese of no script); "" for Unknown.
std::string LanguageCode(SystemLanguage language);

struct DateTime {
    int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int dayOfWeek = 4;  // 0 Sunday .. 6 Saturday
    friend bool operator==(const DateTime&, const DateTime&) = default;
};
// Where the headless run's virtual clock starts, whenever the run is made, so a scripted run sees the same
// dates and times every time (a Monday).
inline constexpr DateTime kHeadlessClockStart{2024, 1, 1, 12, 0, 0, 1};

// The engine's clock of the local date and time, the one the game reads for everything it times. In a
// window it is the device's clock (the day must be right after the app slept, which the frames do not
// count); headless it is kHeadlessClockStart plus the engine's unscaled time, so a `wait 40` moves it by
// exactly 40 s. A clock set with SetClockOverride runs on from there with the engine's time.
DateTime Now();
// The same clock as seconds on the line of SecondsOf, with their fraction: for the time between two readings.
double NowSeconds();
// A date and time as seconds on one line (from 1970-01-01 00:00, time zone ignored), and back: for the time
// between two readings of Now().
long long SecondsOf(const DateTime& t);
DateTime DateTimeAt(long long seconds);
// Sets the clock to this time for tests and scripts, as a user sets a phone's clock; it runs on from there
// with the engine's time (nullopt gives it back to the device, or to the virtual clock). The day of the week
// is worked out from the date. False, and no change, for a date or time that does not exist.
bool SetClockOverride(std::optional<DateTime> time);

void SetTargetFrameRate(int framesPerSecond);
void SetVSyncCount(int count);
void Quit();

// Opens an http or https link in the system's browser; any other link is refused with one line on
// stderr. Without a window (headless) the link is only recorded in OpenedUrls.
bool OpenURL(const std::string& url);
const std::vector<std::string>& OpenedUrls();

// Outside text fit for one log line: control characters (a line break that would forge another line) as
// '?'.
std::string Printable(const std::string& text);

}  // namespace System
}  // namespace qv

/*
 * Converts between calendar dates and a count of seconds that takes the local wall clock at face
 * value, with no time zone in it. SystemNow and Parse build the count through FromCivil;
 * FormatInto splits it back into a date and a time of day. A change to or from summer time
 * therefore shows up as a jump in the readings.
 */
#include "platform/services/local_clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so January and February belong to the year before and a leap day
    // comes last.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted to round down: year -1 gives
    // era -1 and yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306, so doe is 135080; 4 * 146097 + 135080
    // - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int64_t year;
    unsigned month, day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last day of an era, doe 146096, becomes
    // 145999 and stays in year 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

bool LeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// Exactly `width` ASCII digits at text[at...].
std::optional<int> Digits(std::string_view text, size_t at, size_t width) {
    int v = 0;
    for (size_t i = at; i < at + width; ++i) {
        // No bounds check here: Parse has already fixed the length at 19.
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The sign comes on top of the width (-5 at width 4 gives "-0005"), and a longer number is written
// whole.
void Put(std::string& out, int64_t v, int width) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (v < 0) out += '-';
    for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
    out += digits;
}

}  // namespace

int64_t LocalClock::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
           hour * 3600 + minute * 60 + second;
}

int64_t LocalClock::SystemNow() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec);
}

int64_t LocalClock::Now() {
    return source ? source() : SystemNow();
}

void LocalClock::SetSource(Source s) {
    source = std::move(s);
}

std::string LocalClock::Format(int64_t civilSeconds) {
    std::string out;
    out.reserve(19);
    FormatInto(civilSeconds, out);
    return out;
}

void LocalClock::FormatInto(int64_t civilSeconds, std::string& out) {
    int64_t days = civilSeconds / 86400;
    int64_t rest = civilSeconds % 86400;
    // Rounds down for times before 1970: -1 becomes day -1 with 86399 seconds left, 12/31/1969
    // 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    Civil c = CivilFromDays(days);
    out.clear();
    Put(out, c.month, 2);
    out += '/';
    Put(out, c.day, 2);
    out += '/';
    Put(out, c.year, 4);
    out += ' ';
    Put(out, rest / 3600, 2);
    out += ':';
    Put(out, rest / 60 % 60, 2);
    out += ':';
    Put(out, rest % 60, 2);
}

std::optional<int64_t> LocalClock::Parse(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    auto month = Digits(text, 0, 2), day = Digits(text, 3, 2), year = Digits(text, 6, 4);
    auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!month || !day || !year || !hour || !minute || !second) return std::nullopt;
    // The month is checked first because DaysInMonth indexes its table with it.
    if (*month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
    // Digits accepts no sign, so only the upper limits need checking.
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return FromCivil(*year, *month, *day, *hour, *minute, *second);
}

}  // namespace engine

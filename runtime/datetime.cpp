/*
 * Converts between TDateTime day counts and calendar fields through an integer day number counted
 * from 1 Jan 1970, in the proleptic Gregorian calendar. Decoding goes through Split, which rounds
 * to whole milliseconds and rejects values outside years 1..9999, then through CivilFromDays. Now
 * reads the local system clock or a function installed by SetNowSource, which ScopedFixedNow uses
 * to pin the time. That source pointer and the pinned value are the only state shared between
 * calls.
 */
#include "runtime/datetime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "runtime/textconv.h"

namespace rt {

namespace {

constexpr int64_t kMsPerDay = 86400000;
// Day 0 of TDateTime (30 Dec 1899) counted from 1 Jan 1970.
constexpr int64_t kUnixEpochDay = 25569;
// Bounds of years 1..9999: 1 Jan 0001 and the day after 31 Dec 9999.
constexpr double kFirstDay = -693593.0;
constexpr double kEndDay = 2958466.0;

// Days since 1 Jan 1970 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Counts the year from March, so the leap day falls last. Tracing 1 Jan 1970 gives y = 1969,
    // era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    // Inverse of DaysFromCivil: shifts day 0 to 1 Mar 0000 and works in 400-year eras of 146097
    // days, rounding negative eras down.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Splits a value into its day number and the milliseconds of that day, after
// rounding to the millisecond; false when it lies outside years 1..9999.
bool Split(TDateTime dt, int64_t& dayNo, int64_t& msOfDay) {
    // The lower bound lies one day below 1 Jan 0001 because negative values lose their fraction
    // towards zero; the day-number check at the end then makes the exact test.
    if (!std::isfinite(dt) || dt <= kFirstDay - 1.0 || dt >= kEndDay) return false;
    // The magnitude is split so the fraction always counts forward from midnight: -1.25 gives
    // total 108000000, days 1, msOfDay 21600000 (06:00) and dayNo -1.
    const int64_t total = std::llround(std::fabs(dt) * static_cast<double>(kMsPerDay));
    const int64_t days = total / kMsPerDay;
    msOfDay = total % kMsPerDay;
    dayNo = dt < 0 ? -days : days;
    // Catches a value that rounds up past the last day, such as 31 Dec 9999 23:59:59.9999.
    return dayNo >= static_cast<int64_t>(kFirstDay) && dayNo < static_cast<int64_t>(kEndDay);
}

TDateTime SystemNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t secs = ts.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    const int64_t day = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + kUnixEpochDay;
    // A leap second reported as 60 is held at 59 so the day fraction stays below one.
    const int64_t ms = (static_cast<int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59)) * 1000 +
                       ts.tv_nsec / 1000000;
    return static_cast<double>(day) + static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

NowSourceFn g_nowSource = nullptr;
TDateTime g_fixedNow = 0.0;

TDateTime FixedNow() { return g_fixedNow; }

}  // namespace

TDateTime Now() { return g_nowSource ? g_nowSource() : SystemNow(); }

TDateTime Date() { return std::trunc(Now()); }

TDateTime Time() { return TimeOfDay(Now()); }

NowSourceFn SetNowSource(NowSourceFn source) {
    NowSourceFn previous = g_nowSource;
    g_nowSource = source;
    return previous;
}

ScopedFixedNow::ScopedFixedNow(TDateTime when) : previous_(g_nowSource), previousWhen_(g_fixedNow) {
    g_fixedNow = when;
    // Saving both the old source and the old fixed value lets scopes nest, because each destructor
    // puts back exactly what its constructor replaced.
    g_nowSource = &FixedNow;
}

ScopedFixedNow::~ScopedFixedNow() {
    g_nowSource = previous_;
    g_fixedNow = previousWhen_;
}

TDateTime EncodeDate(int year, int month, int day) {
    // The month is range-checked before DaysInMonth runs, and || stops at the first failing test,
    // so kDays is never indexed out of range.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        throw EConvertError(IntToStr(year) + "-" + IntToStr(month) + "-" + IntToStr(day) +
                            " is not a valid date");
    }
    return static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochDay);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        throw EConvertError(IntToStr(hour) + ":" + IntToStr(minute) + ":" + IntToStr(second) + "." +
                            IntToStr(millisecond) + " is not a valid time");
    }
    const int64_t ms = ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    const double d = std::trunc(date);
    const double t = TimeOfDay(time);
    // For a negative date the time is subtracted, so -1 with 0.25 gives -1.25, 29 Dec 1899 06:00.
    return date < 0 ? d - t : d + t;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
    int64_t dayNo = 0, ms = 0;
    if (!Split(dt, dayNo, ms)) {
        year = month = day = 0;
        return;
    }
    CivilFromDays(dayNo - kUnixEpochDay, year, month, day);
}

void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& millisecond) {
    int64_t dayNo = 0, ms = 0;
    if (!Split(dt, dayNo, ms)) {
        hour = minute = second = millisecond = 0;
        return;
    }
    millisecond = static_cast<int>(ms % 1000);
    second = static_cast<int>(ms / 1000 % 60);
    minute = static_cast<int>(ms / 60000 % 60);
    // msOfDay is below 86400000, so the hour is at most 23.
    hour = static_cast<int>(ms / 3600000);
}

std::string DateText(TDateTime dt) {
    int y = 0, m = 0, d = 0;
    DecodeDate(dt, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d-%d-%02d", d, m, y % 100);
    return buf;
}

std::string TimeText(TDateTime dt) {
    int h = 0, n = 0, s = 0, ms = 0;
    DecodeTime(dt, h, n, s, ms);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, n, s);
    return buf;
}

double TimeOfDay(TDateTime dt) {
    if (!std::isfinite(dt)) return 0.0;
    // The absolute value makes the fraction of a negative value count forward too: -1.25 gives
    // 0.25.
    return std::fabs(dt - std::trunc(dt));
}

}  // namespace rt

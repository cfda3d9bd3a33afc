// Dates and times as the Pascal runtime keeps them: a TDateTime is a count
// of days since 30 December 1899, 00:00 local time, whose fraction is the time
// of day. Before that day the whole part counts days backwards and the
// fraction still counts forwards from midnight (-1.25 is 29 Dec 1899, 06:00).
#pragma once

#include <cstdint>
#include <string>

namespace rt {

using TDateTime = double;

// The current local date and time, to the millisecond.
TDateTime Now();
// Now() without its time of day, and its time of day alone.
TDateTime Date();
TDateTime Time();

// Where Now() takes the time from. nullptr restores the system clock. Returns
// the source in force before. Tests use it to stand still at a chosen moment.
using NowSourceFn = TDateTime (*)();
NowSourceFn SetNowSource(NowSourceFn source);

// Makes Now() return `when` while the object lives, then restores the source
// that was in force before.
class ScopedFixedNow {
public:
    explicit ScopedFixedNow(TDateTime when);
    ~ScopedFixedNow();
    ScopedFixedNow(const ScopedFixedNow&) = delete;
    ScopedFixedNow& operator=(const ScopedFixedNow&) = delete;

private:
    NowSourceFn previous_;
    TDateTime previousWhen_;
};

// Year 1..9999, month 1..12, day within the month; hour 0..23, minute and
// second 0..59, millisecond 0..999. Anything else raises EConvertError
// ("2011-2-30 is not a valid date").
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
// Date plus time, with the Pascal rule for days before 30 Dec 1899.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

// The value is first rounded to the nearest millisecond, so 23:59:59.9996
// reads as midnight of the next day. A value outside years 1..9999, an
// infinity or NaN decodes to all zeros.
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& millisecond);

// "d-m-yy": day and month without leading zeros, the year's last two digits
// ("13-8-11", "1-1-05"). "0-0-00" for a value DecodeDate cannot place.
std::string DateText(TDateTime dt);
// "hh:nn:ss", 24 hours, each part two digits.
std::string TimeText(TDateTime dt);

// The time of day as a fraction of a day, 0 <= result < 1 (0 for a value
// that is not finite).
double TimeOfDay(TDateTime dt);

}  // namespace rt

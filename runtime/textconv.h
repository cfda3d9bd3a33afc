// Number <-> text conversions of the runtime library. None of them looks at
// the C or C++ locale: the decimal mark is always ".", there is never a
// thousands separator, and the same bytes come out on every machine.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rt {

// Raised by the text-to-number conversions; the message names the text,
// e.g.  "abc" is an invalid integer  or  "1,5" is an invalid float.
struct EConvertError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whole numbers, 32-bit signed.
// Accepted: leading blanks (spaces, tabs), an optional sign, then decimal
// digits, or hexadecimal after "$", "0x" or "0X", octal after "&", binary
// after "%". Nothing may follow the digits, not even a blank.
// Decimal text must lie within -2147483648..2147483647. Hexadecimal, octal
// and binary text is a 32-bit pattern: up to $FFFFFFFF ("$FFFFFFFF" is -1,
// "$80000000" is -2147483648); with a minus sign its magnitude may not
// exceed $80000000. Anything else raises EConvertError.
int32_t StrToInt(std::string_view s);
bool TryStrToInt(std::string_view s, int32_t& value);
int32_t StrToIntDef(std::string_view s, int32_t def);

// Reals. Accepted: blanks around the number (space, tab, CR, LF, VT, FF),
// an optional sign, digits with at most one "." (at least one digit in all:
// "5.", ".5"), an optional exponent "e" or "E" with an optional sign and at
// least one digit. "Inf" and "Nan" in any case, with an optional sign, give
// an infinity and NaN, so that every text FloatToStr writes reads back.
// Empty text, a comma, a number beyond the range of a double, an embedded
// NUL byte or any trailing character raises EConvertError. A number too small
// for a double reads as zero (or the nearest subnormal). The exception at the
// top: up to 1.79769313486232E308, the largest double as FloatToStr writes
// it, a number reads as the largest double (with its sign).
//
// StrToFiniteFloat and TryStrToFiniteFloat refuse "Inf" and "Nan" as well:
// they read the reals that stand for a measured or calibrated quantity.
double StrToFloat(std::string_view s);
bool TryStrToFloat(std::string_view s, double& value);
double StrToFiniteFloat(std::string_view s);
bool TryStrToFiniteFloat(std::string_view s, double& value);

std::string IntToStr(int64_t v);

// General format: the value rounded to 15 significant digits (halves away
// from zero), trailing zeros dropped, written in fixed notation when its
// decimal exponent lies in -5..14 and otherwise as mantissa "E" exponent with
// no "+" and no leading zeros: "0.04", "0.00001", "1E-6", "1.5E-7", "1E15",
// "1.23456789012346E17". Minus zero is "0"; infinities are "+Inf" and "-Inf",
// NaN is "Nan".
std::string FloatToStr(double v);

// Fixed point with exactly `decimals` digits after the point (0..400; values
// outside are clamped), however large the number: never an exponent, never a
// thousands separator. The value is taken at its shortest exact decimal form
// and rounded half away from zero, so 2.5 -> "3", 0.125 -> "0.13",
// 1.005 -> "1.01". A result that would read as minus zero carries no sign.
// Infinities are "+Inf" and "-Inf", NaN is "Nan".
std::string FormatFixed(double v, int decimals);

// Scientific form like the picture "0.00E+00": one digit, `decimals` digits
// after the point, "E", the exponent's sign always, and at least `expDigits`
// exponent digits (1..10). FormatExponent(1234, 2, 2) == "1.23E+03",
// FormatExponent(0, 2, 2) == "0.00E+00", FormatExponent(-0.0456, 2, 2) ==
// "-4.56E-02". Rounding as FormatFixed. Infinities and NaN as FloatToStr.
std::string FormatExponent(double v, int decimals, int expDigits);

// The settings file's Boolean text.
inline const char* BoolToStr(bool b) { return b ? "1" : "0"; }

// ASCII-only helpers: bytes above 127 are left alone and compared exactly.
std::string_view TrimBlanks(std::string_view s);
bool SameText(std::string_view a, std::string_view b);

}  // namespace rt

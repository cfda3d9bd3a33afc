// Conversion facts. Rows marked "Pascal" are what the Free Pascal 3.2.2
// runtime prints or accepts for the same input; rows marked "ours" are where
// we part from it on purpose (it wraps on overflow, reads junk as zero, or
// prints an exponent in a fixed-point result).
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "runtime/textconv.h"

namespace {

// NaN appears only as input to the formatting tables, where the text is compared, since NaN
// compares unequal to itself.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row for StrToInt: ok says whether the text is accepted, and value counts only when it is.
struct IntCase {
    std::string text;
    bool ok;
    int32_t value;
};

// Leading spaces and tabs are skipped, but a leading CR or LF and any trailing character refuse
// the text. $, 0x and 0X mark hex, & octal and % binary: &17 is 1*8+7 = 15 and %101 is 5. Hex text
// spans the full 32 bits and wraps into the signed range, so $FFFFFFFF is -1 and both $80000000
// and -$80000000 are INT32_MIN, while decimal text must fit int32.
const IntCase kIntCases[] = {
    // Pascal: accepted
    {"0", true, 0},
    {"123", true, 123},
    {"-123", true, -123},
    {"+5", true, 5},
    {" 5", true, 5},
    {"  12", true, 12},
    {"\t12", true, 12},
    {"0001", true, 1},
    {"-0", true, 0},
    {"00000000000000000000012", true, 12},
    {"2147483647", true, 2147483647},
    {"-2147483648", true, INT32_MIN},
    {"$1F", true, 31},
    {"$ff", true, 255},
    {"0x1F", true, 31},
    {"0X1F", true, 31},
    {"-$10", true, -16},
    {"+$10", true, 16},
    {"&17", true, 15},
    {"%101", true, 5},
    {"$FFFFFFFF", true, -1},
    {"$80000000", true, INT32_MIN},
    {"-$80000000", true, INT32_MIN},
    // Pascal: refused
    {"", false, 0},
    {"5 ", false, 0},
    {"12\t", false, 0},
    {"1 2", false, 0},
    {"abc", false, 0},
    {"1.5", false, 0},
    {"1e3", false, 0},
    {"-", false, 0},
    {"+", false, 0},
    {"$", false, 0},
    {"0x", false, 0},
    {"--1", false, 0},
    {"+-1", false, 0},
    {"$-10", false, 0},
    {"$+10", false, 0},
    {"0x-1", false, 0},
    {"x", false, 0},
    {"0b101", false, 0},
    {"1_000", false, 0},
    {"&8", false, 0},
    {"%2", false, 0},
    {"\n12", false, 0},
    {"\r12", false, 0},
    // ours: Pascal wraps these to 32 bits or reads the digits before a NUL
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"4294967295", false, 0},
    {"99999999999", false, 0},
    {"$100000000", false, 0},
    {"-$80000001", false, 0},
    {"x1F", false, 0},
    {std::string("12\0" "3", 4), false, 0},
};

// One row for StrToFloat; the value is compared with ==, so it must be exactly the double that the
// text denotes.
struct FloatCase {
    std::string text;
    bool ok;
    double value;
};

// Whitespace, CR and LF included, is allowed on both sides, and only a dot is a decimal point.
// Values below the smallest denormal read as 0. Above the largest double, texts up to
// 1.79769313486232E308, the 15-digit text FloatToStr writes for it, read as the largest double,
// and anything beyond is refused instead of becoming infinity. Only inf in any case, with an
// optional sign, means infinity.
const FloatCase kFloatCases[] = {
    // Pascal: accepted
    {"0", true, 0.0},
    {"1.5", true, 1.5},
    {"-1.5", true, -1.5},
    {"+1.5", true, 1.5},
    {" 1.5", true, 1.5},
    {"1.5 ", true, 1.5},
    {"  1.5  ", true, 1.5},
    {"\t1.5", true, 1.5},
    {"1.5\t", true, 1.5},
    {"\n1.5\r", true, 1.5},
    {"1e3", true, 1000.0},
    {"1E3", true, 1000.0},
    {"1e+3", true, 1000.0},
    {"1e0003", true, 1000.0},
    {"1.5e-7", true, 1.5e-7},
    {".5", true, 0.5},
    {"+.5", true, 0.5},
    {"5.", true, 5.0},
    {"1.e3", true, 1000.0},
    {"00012.5", true, 12.5},
    {"0.000001", true, 1e-6},
    {"1E20", true, 1e20},
    {"12345678901234567890", true, 12345678901234567890.0},
    {"0.0000000000000000000000000000000000000000000000000000000000000001e60", true, 1e-4},
    {"2.2250738585072011e-308", true, 2.2250738585072011e-308},
    {"1.7976931348623158e308", true, std::numeric_limits<double>::max()},
    // What FloatToStr writes for the largest double, though above it.
    {"1.79769313486232E308", true, std::numeric_limits<double>::max()},
    {"-179769313486232.0e294", true, -std::numeric_limits<double>::max()},
    {"1e-400", true, 0.0},
    {"1e-2147483648", true, 0.0},
    {"inf", true, kInf},
    {"Inf", true, kInf},
    {"INF", true, kInf},
    {"+Inf", true, kInf},
    {"-Inf", true, -kInf},
    {" inf ", true, kInf},
    // ours: Pascal reads these as an infinity. Up to the largest double as
    // FloatToStr writes it, a number reads as the largest double.
    {"1.7976931348623159e308", true, std::numeric_limits<double>::max()},
    {"1.79769313486232E308", true, std::numeric_limits<double>::max()},
    {"-1.79769313486232E308", true, -std::numeric_limits<double>::max()},
    {"179769313486232e294", true, std::numeric_limits<double>::max()},
    {"0.0179769313486232000E310", true, std::numeric_limits<double>::max()},
    // Pascal: refused
    {"", false, 0},
    {"1,5", false, 0},
    {"1e", false, 0},
    {"abc", false, 0},
    {"1.5.2", false, 0},
    {"1..5", false, 0},
    {"1e3.5", false, 0},
    {"$10", false, 0},
    {"0x10", false, 0},
    {"-", false, 0},
    {"+", false, 0},
    {"1 000", false, 0},
    {"1d3", false, 0},
    {"1.5 x", false, 0},
    {"- 1.5", false, 0},
    {"Infinity", false, 0},
    {"infx", false, 0},
    {"in", false, 0},
    {std::string("\0" "1.5", 4), false, 0},
    // ours: Pascal reads these as 0, 1 or an infinity
    {"e3", false, 0},
    {".", false, 0},
    {"-.", false, 0},
    {".e3", false, 0},
    {"1e+", false, 0},
    {"1e-", false, 0},
    {"1e400", false, 0},
    {"1E99999999999", false, 0},
    {"1.79769313486232000001E308", false, 0},
    {"1.79769313486233E308", false, 0},
    {"-1.8e308", false, 0},
    {std::string("1\0" "2", 3), false, 0},
};

// FloatToStr keeps 15 significant digits, and ties round up here: 1234567890123445 gives
// 1.23456789012345E15 and 1234567890123455 gives 1.23456789012346E15. It writes plain digits while
// the rounded value is at least 1E-5 and below 1E15, and E notation otherwise:
// 0.000009999999999999999 rounds up to 0.00001 and stays plain, 9.9999E-6 does not, and
// 999999999999999.9 rounds up to 1E15. Negative zero prints as 0.
struct FloatTextCase {
    double value;
    const char* text;
};

// Pascal's FloatToStr, every row.
const FloatTextCase kFloatToStrCases[] = {
    {0.0, "0"},
    {-0.0, "0"},
    {1.0, "1"},
    {-1.0, "-1"},
    {0.04, "0.04"},
    {0.1, "0.1"},
    {0.5, "0.5"},
    {1.5, "1.5"},
    {20.0, "20"},
    {100.0, "100"},
    {123.456, "123.456"},
    {12345.678, "12345.678"},
    {1.0 / 3.0, "0.333333333333333"},
    {2.0 / 3.0, "0.666666666666667"},
    {0.1 + 0.2, "0.3"},
    {1.0000000000000002, "1"},
    {3.14159265358979, "3.14159265358979"},
    {1e-3, "0.001"},
    {1e-4, "0.0001"},
    {1e-5, "0.00001"},
    {-1e-5, "-0.00001"},
    {0.00025, "0.00025"},
    {0.0001234, "0.0001234"},
    {0.00001234, "0.00001234"},
    {0.0000123456789012345, "0.0000123456789012345"},
    {0.000009999999999999999, "0.00001"},
    {9.9999e-6, "9.9999E-6"},
    {1e-6, "1E-6"},
    {1.5e-7, "1.5E-7"},
    {-1.5e-7, "-1.5E-7"},
    {1e-100, "1E-100"},
    {1e-300, "1E-300"},
    {5e-324, "4.94065645841247E-324"},
    {1e14, "100000000000000"},
    {123456789012345.0, "123456789012345"},
    {123456789012345.6, "123456789012346"},
    {999999999999999.0, "999999999999999"},
    {999999999999999.9, "1E15"},
    {1e15, "1E15"},
    {1.5e15, "1.5E15"},
    {1234567890123456.0, "1.23456789012346E15"},
    {1234567890123445.0, "1.23456789012345E15"},
    {1234567890123455.0, "1.23456789012346E15"},
    {3141590000000.0, "3141590000000"},
    {1e16, "1E16"},
    {1e20, "1E20"},
    {1e21, "1E21"},
    {1.25e21, "1.25E21"},
    {1.23456789012346e17, "1.23456789012346E17"},
    {123456789012345678.0, "1.23456789012346E17"},
    {1e100, "1E100"},
    {1.5e300, "1.5E300"},
    {std::numeric_limits<double>::max(), "1.79769313486232E308"},
    {kInf, "+Inf"},
    {-kInf, "-Inf"},
    {kNaN, "Nan"},
};

// FormatFixed writes exactly decimals digits after the point and never an exponent, rounding ties
// away from zero: 2.5 gives 3, -2.5 gives -3 and 0.125 gives 0.13. 1.005 still gives 1.01 although
// the stored double lies just below 1.005. A result that rounds to zero drops its minus sign
// (-0.0004 gives 0.000), and a negative decimals count acts as 0, so 1.5 with -1 gives 2.
struct FixedCase {
    double value;
    int decimals;
    std::string text;
};

// Large values print every integer digit of the stored double, and 123456789012345678 is stored as
// 123456789012345680; past 17 significant digits only zeros follow, as 1/3 with 20 decimals shows.
const FixedCase kFixedCases[] = {
    // Pascal's FloatToStrF(v, ffFixed, p, d), whatever p
    {1.005, 2, "1.01"},
    {0.125, 2, "0.13"},
    {2.5, 0, "3"},
    {-2.5, 0, "-3"},
    {0.0005, 3, "0.001"},
    {0.0015, 3, "0.002"},
    {-0.0005, 3, "-0.001"},
    {-0.0004, 3, "0.000"},
    {-0.0, 3, "0.000"},
    {1e-20, 3, "0.000"},
    {999.9995, 3, "1000.000"},
    {12.3456, 2, "12.35"},
    {1234.5678, 1, "1234.6"},
    {123456.789, 3, "123456.789"},
    {123456789.125, 2, "123456789.13"},
    {1e16, 3, "10000000000000000.000"},
    {1.2345e17, 3, "123450000000000000.000"},
    {123456789012345678.0, 3, "123456789012345680.000"},
    {1e20, 3, "100000000000000000000.000"},
    {kInf, 3, "+Inf"},
    {-kInf, 3, "-Inf"},
    {kNaN, 3, "Nan"},
    // ours
    {0.0, 0, "0"},
    {0.5, 0, "1"},
    {-0.5, 0, "-1"},
    {-0.4, 0, "0"},
    {-1e-10, 0, "0"},
    {0.1 + 0.2, 3, "0.300"},
    {1.0 / 3.0, 20, "0.33333333333333330000"},
    {1e300, 2, "1" + std::string(300, '0') + ".00"},
    {-123.0, 3, "-123.000"},
    {1.5, -1, "2"},
};

// decimals counts the mantissa's digits after the point, and expDigits the fewest exponent digits,
// which always carry a sign.
struct ExpCase {
    double value;
    int decimals;
    int expDigits;
    const char* text;
};

// The exponent widens past expDigits when it must (1E100 gives E+100), and rounding the mantissa
// can carry into the exponent: 9.999 at two decimals becomes 10.00 and is written 1.00E+01. A
// denormal keeps its true exponent, so 5e-324 gives 4.94E-324.
const ExpCase kExpCases[] = {
    // Pascal's FormatFloat with the matching picture ("0.00E+00" and others)
    {1234.0, 2, 2, "1.23E+03"},
    {0.0, 2, 2, "0.00E+00"},
    {-0.0, 2, 2, "0.00E+00"},
    {-0.0456, 2, 2, "-4.56E-02"},
    {1e100, 2, 2, "1.00E+100"},
    {1e-300, 2, 2, "1.00E-300"},
    {9.999, 2, 2, "1.00E+01"},
    {0.995, 2, 2, "9.95E-01"},
    {1.005e-5, 2, 2, "1.01E-05"},
    {12345.0, 3, 3, "1.235E+004"},
    {15.0, 0, 2, "2E+01"},
    // ours: Pascal prints "0.00E+32766" and the like for these
    {kInf, 2, 2, "+Inf"},
    {-kInf, 2, 2, "-Inf"},
    {kNaN, 2, 2, "Nan"},
    {5e-324, 2, 2, "4.94E-324"},
    {-1.0, 1, 1, "-1.0E+0"},
};

// Escapes bytes below 32 and from 127 up as \xNN, so traces of texts holding NUL, tabs or
// non-ASCII bytes stay readable.
std::string Show(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 32 || c >= 127) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// Runs every table, and is shared so the same expectations are checked again under a decimal-comma
// locale. For a refused float, TryStrToFloat must return false and leave its output argument as it
// was.
void CheckAllTables() {
    for (const IntCase& c : kIntCases) {
        SCOPED_TRACE("StrToInt(\"" + Show(c.text) + "\")");
        if (c.ok) {
            EXPECT_EQ(rt::StrToInt(c.text), c.value);
        } else {
            EXPECT_THROW(rt::StrToInt(c.text), rt::EConvertError);
            // StrToIntDef returns the default for exactly the texts StrToInt refuses.
            EXPECT_EQ(rt::StrToIntDef(c.text, -77), -77);
        }
    }
    for (const FloatCase& c : kFloatCases) {
        SCOPED_TRACE("StrToFloat(\"" + Show(c.text) + "\")");
        if (c.ok) {
            const double v = rt::StrToFloat(c.text);
            EXPECT_EQ(v, c.value);
        } else {
            EXPECT_THROW(rt::StrToFloat(c.text), rt::EConvertError);
            double untouched = 42.0;
            EXPECT_FALSE(rt::TryStrToFloat(c.text, untouched));
            EXPECT_EQ(untouched, 42.0);
        }
    }
    for (const FloatTextCase& c : kFloatToStrCases) {
        SCOPED_TRACE("FloatToStr(" + std::string(c.text) + ")");
        EXPECT_EQ(rt::FloatToStr(c.value), c.text);
    }
    for (const FixedCase& c : kFixedCases) {
        SCOPED_TRACE("FormatFixed(" + c.text + ", " + std::to_string(c.decimals) + ")");
        EXPECT_EQ(rt::FormatFixed(c.value, c.decimals), c.text);
    }
    for (const ExpCase& c : kExpCases) {
        SCOPED_TRACE(std::string("FormatExponent -> ") + c.text);
        EXPECT_EQ(rt::FormatExponent(c.value, c.decimals, c.expDigits), c.text);
    }
    EXPECT_EQ(rt::IntToStr(0), "0");
    EXPECT_EQ(rt::IntToStr(-2147483648LL), "-2147483648");
    // IntToStr takes 64-bit values, down to INT64_MIN.
    EXPECT_EQ(rt::IntToStr(INT64_MIN), "-9223372036854775808");
}

TEST(TextConversion, FactTables) { CheckAllTables(); }

TEST(TextConversion, SpecialValuesReadBack) {
    // Negative zero keeps its sign bit when read, though FloatToStr prints it as 0.
    EXPECT_TRUE(std::signbit(rt::StrToFloat("-0")));
    for (const char* nan : {"nan", "NaN", "Nan", "-nan", "+nan"}) {
        SCOPED_TRACE(nan);
        EXPECT_TRUE(std::isnan(rt::StrToFloat(nan)));
    }
    // Every text FloatToStr writes reads back; at 15 digits to within one
    // unit of the 15th digit, and a finite value as a finite one even where
    // its text rounds past the largest double.
    constexpr double kMax = std::numeric_limits<double>::max();
    // The values cover the smallest denormal and normal, the largest double and its neighbour
    // below, a value with 15 digits, and both infinities.
    for (double v : {0.0, 1.5, -2.75e-9, 1.0 / 7.0, 6.02214076e23, 5e-324, std::numeric_limits<double>::min(), kMax,
                     -kMax, std::nextafter(kMax, 0.0), 9.99999999999999e307, kInf, -kInf}) {
        const double back = rt::StrToFloat(rt::FloatToStr(v));
        if (std::isinf(v)) {
            EXPECT_EQ(back, v);
        } else {
            // The relative tolerance, |v| * 1e-14, is wide enough for FloatToStr's rounding to 15
            // significant digits.
            EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << rt::FloatToStr(v);
        }
    }
    EXPECT_TRUE(std::isnan(rt::StrToFloat(rt::FloatToStr(kNaN))));

    // The finite readers refuse what stands for no quantity, and nothing else.
    for (const char* text : {"nan", "-Nan", "inf", "+Inf", " -INF", "1e400", "abc"}) {
        // StrToFiniteFloat refuses NaN, infinity and out-of-range text as readily as junk, and
        // TryStrToFiniteFloat leaves its output untouched when it refuses.
        SCOPED_TRACE(text);
        EXPECT_THROW(rt::StrToFiniteFloat(text), rt::EConvertError);
        double untouched = 42.0;
        EXPECT_FALSE(rt::TryStrToFiniteFloat(text, untouched));
        EXPECT_EQ(untouched, 42.0);
    }
    // The largest double's 15-digit text counts as finite, since it reads as the largest double.
    EXPECT_EQ(rt::StrToFiniteFloat("1.79769313486232E308"), kMax);
    double v = 0;
    EXPECT_TRUE(rt::TryStrToFiniteFloat(" -2.5e-3 ", v));
    EXPECT_EQ(v, -2.5e-3);
}

TEST(TextConversion, ErrorMessagesNameTheText) {
    // Messages quote the text exactly as given, trailing space and empty text included.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "\"abc\" is an invalid integer"},
        {"", "\"\" is an invalid integer"},
        {"5 ", "\"5 \" is an invalid integer"},
    };
    for (const auto& [text, message] : cases) {
        try {
            rt::StrToInt(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const rt::EConvertError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    try {
        rt::StrToFloat("1,5");
        ADD_FAILURE() << "no error for 1,5";
    } catch (const rt::EConvertError& e) {
        EXPECT_STREQ(e.what(), "\"1,5\" is an invalid float");
    }
}

TEST(TextConversion, FixedPointKeepsEveryIntegerDigit) {
    // Exactly N decimals and no exponent over the whole range of doubles.
    for (int e = -320; e <= 308; e += 7) {
        // e runs from -320 in steps of 7 up to 303, so -3.7 * 10^e spans from denormals to near
        // the top of the range.
        const double v = -3.7 * std::pow(10.0, e);
        // Skips any product that underflows to zero or overflows to infinity.
        if (v == 0.0 || std::isinf(v)) continue;
        const std::string s = rt::FormatFixed(v, 3);
        SCOPED_TRACE(s);
        ASSERT_GE(s.size(), 5u);
        EXPECT_EQ(s.find_first_of("eE"), std::string::npos);
        // The point must sit four characters from the end, just before the three decimals.
        EXPECT_EQ(s[s.size() - 4], '.');
        // A tiny negative rounds to zero and must print without a minus.
        EXPECT_NE(s, "-0.000");
        if (e >= 0) {
            // At e = 0 the value -3.7 prints as -3.700, 6 characters: sign, one digit, point and
            // three decimals; each step up in e adds one integer digit.
            EXPECT_EQ(s.size(), 1 + 1 + static_cast<size_t>(e) + 4);  // sign, digits, ".ddd"
        }
    }
}

// Returns false when no locale with a decimal comma can be had. Generates one
// into the build tree with localedef when the system has none (about a
// second, once per build tree).
bool SwitchToDecimalCommaLocale(std::string& name) {
    // Installed locales are tried first; setlocale returns null for a name the system lacks.
    for (const char* candidate : {"de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_ALL, candidate)) {
            name = candidate;
            return true;
        }
    }
    // Failing those, a locale is generated under the build tree and found through LOCPATH.
    const std::string dir = std::string(VARDELO_BUILD_DIR) + "/test-locales";
    const std::string target = dir + "/de_DE.UTF-8";
    struct stat st {};
    // Generation runs only when the target is missing and localedef is on the PATH. The locale is
    // built under a name carrying the process id and moved into place with mv -T, so parallel test
    // processes never load a half-built one, and the temporary copy is removed in every case.
    if (::stat(target.c_str(), &st) != 0 && std::system("command -v localedef >/dev/null 2>&1") == 0) {
        const std::string temp = target + ".tmp" + std::to_string(::getpid());
        const std::string cmd = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + temp +
                                "' >/dev/null 2>&1 && mv -T '" + temp + "' '" + target + "' 2>/dev/null; rm -rf '" +
                                temp + "'";
        // The exit status is ignored; whether the locale exists is decided by the setlocale call
        // below.
        [[maybe_unused]] const int rc = std::system(cmd.c_str());
    }
    ::setenv("LOCPATH", dir.c_str(), 1);
    // If even the generated locale cannot be loaded, LOCPATH is removed again so it does not reach
    // later tests.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        name = "de_DE.UTF-8";
        return true;
    }
    ::unsetenv("LOCPATH");
    return false;
}

// The C++ side of the locale: decimal comma and grouping by threes, with no
// help from the C library (whose newlocale() leaks under LOCPATH).
struct CommaPunct : std::numpunct<char> {
    // Comma as decimal point, dot between thousands, and digits grouped in threes.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(TextConversion, FactTablesUnderDecimalCommaLocale) {
    std::string name;
    // Machines without such a locale skip the test rather than fail it.
    if (!SwitchToDecimalCommaLocale(name)) GTEST_SKIP() << "no locale with a decimal comma is available";
    // Confirms the C library really reports a comma before the tables run.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << name;
    // The C++ global locale gets the comma too, with classic facets for everything else; the
    // previous locale is restored afterwards.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // The tables run unchanged: every conversion must give the same results whatever the locale's
    // decimal point.
    CheckAllTables();
    std::locale::global(previous);
    ::unsetenv("LOCPATH");
    // Returns the C library to the C locale so later tests see a dot again.
    std::setlocale(LC_ALL, "C");
}

}  // namespace

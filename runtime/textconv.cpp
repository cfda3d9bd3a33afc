#include "runtime/textconv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace rt {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

[[noreturn]] void InvalidInteger(std::string_view s) {
    throw EConvertError("\"" + std::string(s) + "\" is an invalid integer");
}

[[noreturn]] void InvalidFloat(std::string_view s) {
    throw EConvertError("\"" + std::string(s) + "\" is an invalid float");
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 99;
}

bool ParseInt(std::string_view s, int32_t& out) {
    size_t i = 0;
    // Only spaces and tabs may lead, and nothing may trail: that is what the
    // Pascal runtime's StrToInt accepts.
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        neg = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (i < s.size() && s[i] == '&') {
        base = 8;
        ++i;
    } else if (i < s.size() && s[i] == '%') {
        base = 2;
        ++i;
    }
    if (i >= s.size()) return false;
    // Decimal text must fit the signed range; other bases are bit patterns of
    // 32 bits, so "$FFFFFFFF" is -1.
    const uint64_t limit = base == 10 ? (neg ? 2147483648ull : 2147483647ull)
                                      : (neg ? 0x80000000ull : 0xFFFFFFFFull);
    uint64_t mag = 0;
    for (; i < s.size(); ++i) {
        const int d = DigitValue(s[i]);
        if (d >= base) return false;
        mag = mag * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        if (mag > limit) return false;
    }
    const uint32_t bits = static_cast<uint32_t>(neg ? (0u - static_cast<uint32_t>(mag)) : static_cast<uint32_t>(mag));
    out = static_cast<int32_t>(bits);
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// The largest double rounded to the fifteen significant digits FloatToStr
// writes, 1.79769313486232E308, lies past the double range. Text up to that
// value reads as the largest double, so every text FloatToStr writes reads
// back as a finite number. `body` is valid number text without its sign whose
// leading nonzero digit stands for 10^leadExp.
bool WithinLargestText(std::string_view body, long long leadExp) {
    constexpr std::string_view kLargest = "179769313486232";  // x 10^308 after the first digit
    if (leadExp != 308) return false;
    std::string digits;
    for (char c : body) {
        if (c == 'e' || c == 'E') break;
        if (IsDigit(c) && (!digits.empty() || c != '0')) digits.push_back(c);
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return std::string_view(digits) <= kLargest;
}

bool ParseFloat(std::string_view s, double& out) {
    std::string_view t = TrimBlanks(s);
    if (t.empty()) return false;
    bool neg = false;
    size_t i = 0;
    if (t[0] == '+' || t[0] == '-') {
        neg = t[0] == '-';
        ++i;
    }
    std::string_view body = t.substr(i);
    if (EqualsNoCase(body, "inf")) {
        out = neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (EqualsNoCase(body, "nan")) {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    // Grammar: digits [ "." digits ] [ ("e"|"E") [sign] digits ], with at
    // least one mantissa digit in all.
    size_t p = 0;
    int mantDigits = 0;
    int firstNonZero = -1;  // index among mantissa digits of the first nonzero digit
    int intDigits = 0;
    while (p < body.size() && IsDigit(body[p])) {
        if (firstNonZero < 0 && body[p] != '0') firstNonZero = mantDigits;
        ++mantDigits;
        ++intDigits;
        ++p;
    }
    if (p < body.size() && body[p] == '.') {
        ++p;
        while (p < body.size() && IsDigit(body[p])) {
            if (firstNonZero < 0 && body[p] != '0') firstNonZero = mantDigits;
            ++mantDigits;
            ++p;
        }
    }
    if (mantDigits == 0) return false;
    long long expValue = 0;
    if (p < body.size() && (body[p] == 'e' || body[p] == 'E')) {
        ++p;
        bool expNeg = false;
        if (p < body.size() && (body[p] == '+' || body[p] == '-')) {
            expNeg = body[p] == '-';
            ++p;
        }
        if (p >= body.size() || !IsDigit(body[p])) return false;
        while (p < body.size() && IsDigit(body[p])) {
            if (expValue < 1000000000) expValue = expValue * 10 + (body[p] - '0');
            ++p;
        }
        if (expNeg) expValue = -expValue;
    }
    if (p != body.size()) return false;

    double v = 0.0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (res.ptr != body.data() + body.size()) return false;
    if (res.ec == std::errc::result_out_of_range) {
        if (firstNonZero < 0) {
            v = 0.0;
        } else {
            // Decimal exponent of the leading digit decides between a number
            // too small (reads as zero) and one too large (refused, unless
            // FloatToStr can have written it).
            const long long leadExp = static_cast<long long>(intDigits) - 1 - firstNonZero + expValue;
            if (leadExp >= 0) {
                if (!WithinLargestText(body, leadExp)) return false;
                v = std::numeric_limits<double>::max();
            } else {
                v = 0.0;
            }
        }
    } else if (res.ec != std::errc()) {
        return false;
    }
    if (std::isinf(v)) return false;
    out = neg ? -v : v;
    return true;
}

// A finite nonzero magnitude as decimal digits d1 d2 ... dn (d1 != 0,
// no trailing zeros) with the value d1.d2...dn x 10^exp10.
struct Decimal {
    std::string digits;
    int exp10 = 0;
    bool IsZero() const { return digits.empty(); }
};

void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exp10 = 0;
}

// precision < 0: the shortest text that reads back as the same double;
// otherwise exactly precision + 1 significant digits, correctly rounded.
// Subnormals have too few bits for their shortest text to show their value
// (the smallest is "5e-324"), so they get seventeen digits instead.
Decimal ToDecimal(double magnitude, int precision) {
    Decimal d;
    if (magnitude == 0.0) return d;
    if (precision < 0 && magnitude < std::numeric_limits<double>::min()) precision = 16;
    char buf[64];
    const auto res = precision < 0
                         ? std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific)
                         : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, precision);
    const char* p = buf;
    for (; p != res.ptr && *p != 'e'; ++p)
        if (IsDigit(*p)) d.digits.push_back(*p);
    if (p != res.ptr) {
        ++p;
        const bool negExp = p != res.ptr && *p == '-';
        if (p != res.ptr && (*p == '-' || *p == '+')) ++p;
        for (; p != res.ptr; ++p) d.exp10 = d.exp10 * 10 + (*p - '0');
        if (negExp) d.exp10 = -d.exp10;
    }
    StripTrailingZeros(d);
    return d;
}

// Keeps `keep` leading digits and rounds half away from zero on the digits
// dropped; keep may be zero or negative (all digits dropped).
void RoundDigits(Decimal& d, long long keep) {
    if (d.IsZero() || keep >= static_cast<long long>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        d.exp10 = 0;
        return;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[i - 1] = '0';
            --i;
        }
        if (i == 0) {
            // All nines carried over: 99.9 becomes 100, one digit shorter
            // after the point, so the count of kept digits stays the same.
            d.digits.assign(std::max<size_t>(d.digits.size(), 1), '0');
            d.digits[0] = '1';
            ++d.exp10;
        } else {
            ++d.digits[i - 1];
        }
    }
    StripTrailingZeros(d);
}

const char* NonFiniteText(double v) {
    if (std::isnan(v)) return "Nan";
    return v > 0 ? "+Inf" : "-Inf";
}

std::string FixedText(const Decimal& d, bool neg, int decimals) {
    std::string s;
    if (neg && !d.IsZero()) s.push_back('-');
    const long long n = static_cast<long long>(d.digits.size());
    auto digitAt = [&](long long idx) -> char {
        return (idx >= 0 && idx < n) ? d.digits[static_cast<size_t>(idx)] : '0';
    };
    if (d.IsZero() || d.exp10 < 0) {
        s.push_back('0');
    } else {
        for (long long k = 0; k <= d.exp10; ++k) s.push_back(digitAt(k));
    }
    if (decimals > 0) {
        s.push_back('.');
        for (int j = 1; j <= decimals; ++j) s.push_back(d.IsZero() ? '0' : digitAt(static_cast<long long>(d.exp10) + j));
    }
    return s;
}

}  // namespace

std::string_view TrimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool SameText(std::string_view a, std::string_view b) { return EqualsNoCase(a, b); }

int32_t StrToInt(std::string_view s) {
    int32_t v = 0;
    if (!ParseInt(s, v)) InvalidInteger(s);
    return v;
}

bool TryStrToInt(std::string_view s, int32_t& value) {
    int32_t v = 0;
    if (!ParseInt(s, v)) return false;
    value = v;
    return true;
}

int32_t StrToIntDef(std::string_view s, int32_t def) {
    int32_t v = 0;
    return ParseInt(s, v) ? v : def;
}

double StrToFloat(std::string_view s) {
    double v = 0.0;
    if (!ParseFloat(s, v)) InvalidFloat(s);
    return v;
}

bool TryStrToFloat(std::string_view s, double& value) {
    double v = 0.0;
    if (!ParseFloat(s, v)) return false;
    value = v;
    return true;
}

double StrToFiniteFloat(std::string_view s) {
    double v = 0.0;
    if (!ParseFloat(s, v) || !std::isfinite(v)) InvalidFloat(s);
    return v;
}

bool TryStrToFiniteFloat(std::string_view s, double& value) {
    double v = 0.0;
    if (!ParseFloat(s, v) || !std::isfinite(v)) return false;
    value = v;
    return true;
}

std::string IntToStr(int64_t v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string FloatToStr(double v) {
    if (!std::isfinite(v)) return NonFiniteText(v);
    // Seventeen correctly rounded digits carry the exact value far enough for
    // the rounding to fifteen to see what the double really holds.
    Decimal d = ToDecimal(std::fabs(v), 16);
    RoundDigits(d, 15);
    if (d.IsZero()) return "0";
    const bool neg = std::signbit(v);
    if (d.exp10 >= -5 && d.exp10 < 15) {
        const int decimals = std::max(0, static_cast<int>(d.digits.size()) - 1 - d.exp10);
        return FixedText(d, neg, decimals);
    }
    std::string s;
    if (neg) s.push_back('-');
    s.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
        s.push_back('.');
        s.append(d.digits, 1, std::string::npos);
    }
    s.push_back('E');
    s += IntToStr(d.exp10);
    return s;
}

std::string FormatFixed(double v, int decimals) {
    if (!std::isfinite(v)) return NonFiniteText(v);
    decimals = std::clamp(decimals, 0, 400);
    Decimal d = ToDecimal(std::fabs(v), -1);
    if (!d.IsZero()) RoundDigits(d, static_cast<long long>(d.exp10) + 1 + decimals);
    return FixedText(d, std::signbit(v), decimals);
}

std::string FormatExponent(double v, int decimals, int expDigits) {
    if (!std::isfinite(v)) return NonFiniteText(v);
    decimals = std::clamp(decimals, 0, 400);
    expDigits = std::clamp(expDigits, 1, 10);
    Decimal d = ToDecimal(std::fabs(v), -1);
    RoundDigits(d, 1 + static_cast<long long>(decimals));
    std::string s;
    if (std::signbit(v) && !d.IsZero()) s.push_back('-');
    s.push_back(d.IsZero() ? '0' : d.digits[0]);
    if (decimals > 0) {
        s.push_back('.');
        for (int j = 1; j <= decimals; ++j)
            s.push_back(static_cast<size_t>(j) < d.digits.size() ? d.digits[static_cast<size_t>(j)] : '0');
    }
    const int e = d.IsZero() ? 0 : d.exp10;
    s.push_back('E');
    s.push_back(e < 0 ? '-' : '+');
    std::string digits = IntToStr(e < 0 ? -static_cast<int64_t>(e) : e);
    if (static_cast<int>(digits.size()) < expDigits) s.append(static_cast<size_t>(expDigits) - digits.size(), '0');
    s += digits;
    return s;
}

}  // namespace rt

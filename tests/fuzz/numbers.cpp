// Typed numbers and times: the integer and real conversions, the general,
// fixed and exponent formats, the event editor's minutes:seconds and the jump
// to a typed time. Text that converts reads back from its own output; every
// format has its promised shape; a jump always lands on a page of the file.

#include <cmath>
#include <cstring>
#include <string>

#include "runtime/textconv.h"
#include "tests/fuzz/fuzz.h"
#include "workstation/browse.h"
#include "workstation/physfiles.h"
#include "workstation/recording.h"

namespace {

bool Digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    int32_t i = 0;
    if (rt::TryStrToInt(text, i)) {
        FUZZ_CHECK(rt::StrToInt(rt::IntToStr(i)) == i);
        FUZZ_CHECK(rt::StrToIntDef(text, i == 7 ? 8 : 7) == i);
    }

    double v = 0;
    if (rt::TryStrToFloat(text, v) && std::isfinite(v)) {
        const std::string g = rt::FloatToStr(v);
        double back = 0;
        FUZZ_CHECK(rt::TryStrToFloat(g, back));
        FUZZ_CHECK(rt::FloatToStr(back) == g);
        FUZZ_CHECK(g.find(',') == std::string::npos && g.find('+') == std::string::npos);
    }

    // A double of the input's first bytes through the formats.
    if (size >= 10) {
        double x;
        std::memcpy(&x, data, 8);
        const int decimals = data[8] % 20;
        const int expDigits = 1 + data[9] % 10;
        const std::string g = rt::FloatToStr(x);
        const std::string fixed = rt::FormatFixed(x, decimals);
        const std::string sci = rt::FormatExponent(x, decimals, expDigits);
        if (std::isfinite(x)) {
            double back = 0;
            FUZZ_CHECK(rt::TryStrToFloat(g, back) && rt::FloatToStr(back) == g);
            // Fixed: digits, exactly `decimals` after the point, no exponent, no "-0".
            std::string_view f = fixed;
            if (!f.empty() && f[0] == '-') f.remove_prefix(1);
            const size_t dot = f.find('.');
            FUZZ_CHECK(Digits(f.substr(0, dot)));
            FUZZ_CHECK(decimals == 0 ? dot == std::string_view::npos : Digits(f.substr(dot + 1)) && f.size() - dot - 1 == size_t(decimals));
            FUZZ_CHECK(fixed.find_first_not_of("-0.") != std::string::npos || fixed[0] != '-');
            // Exponent: one digit, the decimals, "E", a sign, at least expDigits digits.
            std::string_view e = sci;
            if (e[0] == '-') e.remove_prefix(1);
            const size_t E = e.find('E');
            FUZZ_CHECK(E != std::string_view::npos && E == (decimals ? size_t(2 + decimals) : 1));
            FUZZ_CHECK(e[E + 1] == '+' || e[E + 1] == '-');
            FUZZ_CHECK(Digits(e.substr(E + 2)) && e.size() - E - 2 >= size_t(expDigits));
        }
    }

    // Minutes ":" seconds of the event editor: any text gives a number, and
    // a time it wrote itself reads back.
    PHYSFUNCS::CONVERTDOWNTIME(text);
    if (size >= 4) {
        const int32_t m = (data[0] | data[1] << 8) % 20000, s = data[2] % 60;
        FUZZ_CHECK(PHYSFUNCS::CONVERTDOWNTIME(rt::IntToStr(m) + ":" + rt::IntToStr(s)) == m * 60 + s);
    }

    // The jump to a typed time: minutes and seconds as typed (the text split
    // at its first ':'), onto a file of a size taken from the input.
    const size_t colon = text.find(':');
    int32_t minutes = 0, seconds = 0;
    if (colon != std::string::npos && rt::TryStrToInt(text.substr(0, colon), minutes) &&
        rt::TryStrToInt(text.substr(colon + 1), seconds)) {
        const int64_t records = 4 + int64_t(size) * 37;
        const int64_t fileSize = 16 + 20 * records;
        const int32_t span = browse::TimeSpan(0, uint32_t(10 * (records - 3)));
        if (const auto p = browse::TimeOffset(fileSize, browse::TargetMs(minutes, seconds), 0, span)) {
            const auto page = browse::JumpPage(fileSize, *p, 1000);
            FUZZ_CHECK(page.has_value());
            FUZZ_CHECK(rec::IsRecordBoundary(page->Start) && page->Start >= 8);
            FUZZ_CHECK(page->Count >= 1 && page->Start + 20 * int64_t(page->Count) <= fileSize - 8);
        }
    }
    return 0;
}

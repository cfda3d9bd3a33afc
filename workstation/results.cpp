#include "workstation/results.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "runtime/datetime.h"
#include "runtime/textconv.h"
#include "signal/physfuncs.h"
#include "signal/smpfuncs.h"

namespace {

using SMPFUNCS::TOverflowWatch;

// Shown instead of a statistic when the page holds no sample at all: the
// sample buffer then holds nothing of this page.
constexpr const char* NoValue = "n/a";

enum class TPeakLines { None, Rate, HeartRate };

// The lines of one kind of signal after the registration lines; a null label
// means the line is not written. Every label ends in the one blank that
// separates it from its number ("MinIVP " has none after "Min").
struct TKindLines {
    TPeakLines peaks;
    const char* mean;
    const char* max;
    const char* min;
    const char* pulse;
};

const TKindLines* KindLines(uint8_t kind) {
    static const TKindLines table[] = {
        /* ByPD          */ {TPeakLines::Rate, "Mean PD ", "Max PD ", "Min PD ", "Pulse PD "},
        /* ByAD          */ {TPeakLines::HeartRate, "Mean AD ", "Max AD ", "Min AD ", "Pulse AD "},
        /* ByTemperature */ {TPeakLines::None, "Mean t ", nullptr, nullptr, nullptr},
        /* ByPuls        */ {TPeakLines::HeartRate, nullptr, nullptr, nullptr, nullptr},
        /* ByVGD         */ {TPeakLines::HeartRate, "Mean IVP ", "Max IVP ", "MinIVP ", "Pulse IVP "},
        /* ByDiff        */ {TPeakLines::None, "Mean Dif IVP ", "Max Dif IVP ", "Min Dif IVP ", nullptr},
        /* ByMass        */ {TPeakLines::None, "Mean Mass ", "Max Mass ", "Min Mass ", nullptr},
        /* ByRandom      */ {TPeakLines::None, nullptr, nullptr, nullptr, nullptr},
    };
    if (kind >= std::size(table)) return nullptr;
    return &table[kind];
}

std::string Fixed(double v) { return rt::FormatFixed(v, 3); }

// Reports one batch of changes to the memo, also when an error cuts the list.
class TUpdateScope {
public:
    explicit TUpdateScope(ui::TStrings& s) : s_(s) { s_.BeginUpdate(); }
    ~TUpdateScope() { s_.EndUpdate(); }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    ui::TStrings& s_;
};

void AddPeakLines(const TForm1State& s, int32_t N, const double* T, const double* Y, TPeakLines kind,
                  ui::TStrings& Memo) {
    // PICSR stores at most (N - 5) div 4 + 1 peaks, fewer than N.
    std::vector<double> peakValue(std::max<int32_t>(N, 1));
    std::vector<double> peakTime(peakValue.size());
    int32_t peakCount = 0;
    PHYSFUNCS::PICSR(N, T, Y, peakValue.data(), peakTime.data(), peakCount);
    if (peakCount < 2) return;

    Memo.Add("We found " + rt::IntToStr(peakCount) + " peaks");

    // The peaks are counted over the time from the first to the last sample
    // held, not from the first to the last peak.
    TOverflowWatch watch;
    double rate = peakCount / (T[N - 1] - T[0]);
    double perMinute = 60 * rate;
    watch.Check(rate, perMinute);
    Memo.Add((kind == TPeakLines::Rate ? "Rate " : "Heart rate ") + Fixed(perMinute) + " 1/min");

    if (kind != TPeakLines::Rate) return;
    const int row = PdVolumeRow((SMPFUNCS::MAX)(N, Y));
    double volume = s.aV[row] + s.bV[row] * perMinute;
    watch.Check(volume);
    Memo.Add("Perfusion volume " + Fixed(volume) + " ml/min");
}

void AddStatisticLines(int32_t N, const double* Y, const TKindLines& k, ui::TStrings& Memo) {
    if (N < 1) {
        for (const char* label : {k.mean, k.max, k.min, k.pulse})
            if (label) Memo.Add(std::string(label) + NoValue);
        return;
    }
    if (k.mean) {
        double sd = 0;
        Memo.Add(k.mean + Fixed(PHYSFUNCS::NORMAL(N, Y, sd)));
    }
    const double max = (SMPFUNCS::MAX)(N, Y);
    const double min = (SMPFUNCS::MIN)(N, Y);
    if (k.max) Memo.Add(k.max + Fixed(max));
    if (k.min) Memo.Add(k.min + Fixed(min));
    if (k.pulse) {
        TOverflowWatch watch;
        double pulse = max - min;
        watch.Check(pulse);
        Memo.Add(k.pulse + Fixed(pulse));
    }
}

void CheckChannel(int Channel) {
    if (Channel < 1 || Channel > 4)
        throw std::invalid_argument("CalcCH: channel " + std::to_string(Channel) + " is not 1..4");
}

// PointCount as a count the Fragment's arrays can serve.
int32_t FragmentCount(const TData& d) { return std::clamp<int32_t>(d.PointCount, 0, TData::Capacity); }

}  // namespace

int PdVolumeRow(double vmax) {
    int row = 0;
    for (int i = 0; i <= 9; ++i)
        if (150.0 + 10.0 * i < vmax) row = i;
    return row;
}

void CalcCH(const TForm1State& s, int32_t N, const double* T, const double* Y, int Channel,
            ui::TStrings& Memo) {
    CheckChannel(Channel);
    TUpdateScope update(Memo);
    Memo.Clear();
    Memo.Add("Registration starts as: " + rt::TimeText(s.Fragment.StartTime));
    Memo.Add("Registration stops as: " + rt::TimeText(s.Fragment.StopTime));

    const TKindLines* k = KindLines(s.ChType[Channel]);
    if (!k) return;
    if (k->peaks != TPeakLines::None) AddPeakLines(s, N, T, Y, k->peaks, Memo);
    AddStatisticLines(N, Y, *k, Memo);
}

void CalcCH(const TForm1State& s, int Channel, ui::TStrings& Memo) {
    CheckChannel(Channel);
    const TData& d = s.Fragment;
    CalcCH(s, FragmentCount(d), d.SampleTime, d.Channel(Channel), Channel, Memo);
}

std::vector<std::string> CalcCHLines(const TForm1State& s, int Channel) {
    ui::TStrings lines;
    CalcCH(s, Channel, lines);
    return lines.Lines();
}

void CalcClick(TForm1State& s, ui::TStrings& Memo1, ui::TStrings& Memo2, ui::TStrings& Memo3,
               ui::TStrings& Memo4) {
    TData& d = s.Fragment;
    const int32_t n = FragmentCount(d);
    // The smoothing changes the Fragment itself, so the charts, the analysis
    // tools and the next call all see the smoothed values.
    for (int i = 1; i <= 4; ++i)
        if (s.Smooth[i]) PHYSFUNCS::SMOOTH(n, s.RoCH[i], d.SampleTime, d.Channel(i));

    ui::TStrings* memos[4] = {&Memo1, &Memo2, &Memo3, &Memo4};
    for (int i = 1; i <= 4; ++i) {
        try {
            CalcCH(s, i, *memos[i - 1]);
        } catch (const std::exception&) {
            // Nothing is shown: the channel's list ends where the error
            // stopped it.
        }
    }
}

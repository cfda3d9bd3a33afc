/*
 * Draws a stretch of the recording file for the fragment plot, read straight from the file.
 * PaintCommand reads the recording's first and last times, parses the six edits and plans the
 * stretch with PlanStretch. It then reads the thinned records with ReadValues, draws them and
 * writes the minimum, maximum and mean, and can mark the events. The stream position is restored
 * on leaving the block, even when reading throws. Afterwards the main window is reloaded at its
 * first page.
 */
#include "analysis/fragmentplot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/dlgbrush.h"
#include "analysis/dlgcasebrush.h"
#include "analysis/frame.h"
#include "runtime/textconv.h"
#include "signal/smpfuncs.h"
#include "ui/dialogs.h"
#include "workstation/browse.h"
#include "workstation/fullchart.h"
#include "workstation/recording.h"
#include "workstation/traces.h"
#include "workstation/unit1.h"

namespace fragment {

namespace {

constexpr int64_t kHeader = rec::HeaderSize;
constexpr int64_t kRecord = rec::RecordSize;

// Records read in one piece when the drawn ones lie close together; farther
// apart each is read on its own. Either way no more than one block of memory
// is held, however long the stretch.
constexpr int32_t kBlockRecords = 3276;  // just under 64 KiB
constexpr int64_t kBlockStepLimit = 16;

// Offset of time `ms` in the record area; ms lies within the span.
int64_t TimeToOffset(int64_t size, int64_t ms, const TTimeSpan& span) {
    // 128-bit arithmetic keeps area * elapsed from overflowing before the division.
    const __int128 area = size - 16;
    const __int128 elapsed = ms - int64_t{span.First};
    const int32_t width = browse::TimeSpan(uint32_t(span.First), uint32_t(span.Last));
    // The offset is found by linear interpolation: the elapsed fraction of the span times the
    // record area, after the header.
    return kHeader + static_cast<int64_t>(area * elapsed / width);
}

// Assembles a signed 32-bit value from four little-endian bytes.
int32_t LE32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The calibrated whole values of channel ch (1..4) at the records the plan
// draws, read in bounded blocks. A record that cannot be read whole (the file
// shrank) raises rec::EFileError.
std::vector<int32_t> ReadValues(rec::RecordingStream& stream, const TPlan& plan, int ch, double a, double b) {
    std::vector<int32_t> values;
    if (plan.Count <= 0) return values;
    values.reserve(static_cast<std::size_t>(plan.Count));
    const int64_t step = plan.Step;
    // Example: step 4 gives (3275) / 4 + 1 = 819 drawn records per read, which spans 818 * 4 + 1 =
    // 3273 records. With a step above 16, each record is read alone.
    const int32_t perBlock = step <= kBlockStepLimit ? static_cast<int32_t>((kBlockRecords - 1) / step + 1) : 1;
    std::vector<uint8_t> block(static_cast<std::size_t>(((perBlock - 1) * step + 1) * kRecord));
    for (int32_t i = 0; i < plan.Count;) {
        const int32_t k = std::min(perBlock, plan.Count - i);
        // The last block can hold fewer drawn records, so only the bytes it needs are read.
        const std::size_t bytes = static_cast<std::size_t>(((k - 1) * step + 1) * kRecord);
        // The i-th drawn record lies step * i records past P0.
        stream.Seek(plan.P0 + kRecord * step * i);
        stream.ReadBuffer(block.data(), bytes);
        for (int32_t j = 0; j < k; ++j, ++i) {
            const uint8_t* r = block.data() + static_cast<std::size_t>(j * step * kRecord);
            // The channel's word begins 4 * ch bytes into the record and is calibrated with a and
            // b, then rounded.
            values.push_back(WholeValue(rec::Calibrate(LE32(r + 4 * ch), a, b)));
        }
    }
    return values;
}

// The stream position as it was, put back when the command ends early.
class TPositionKeeper {
public:
    // The position is captured at construction and sought back in the destructor unless Release
    // was called. PaintCommand never releases it.
    explicit TPositionKeeper(rec::RecordingStream& s) : stream_(s), pos_(s.Position()) {}
    ~TPositionKeeper() {
        if (armed_) stream_.Seek(pos_);
    }
    void Release() { armed_ = false; }
    TPositionKeeper(const TPositionKeeper&) = delete;
    TPositionKeeper& operator=(const TPositionKeeper&) = delete;

private:
    rec::RecordingStream& stream_;
    int64_t pos_;
    bool armed_ = true;
};

std::optional<uint32_t> TimeAt(rec::RecordingStream& s, int64_t offset) {
    uint32_t t = 0;
    s.Seek(offset);
    if (!s.TryReadTimeMs(t)) return std::nullopt;
    return t;
}

}  // namespace

std::optional<TTimeSpan> UsableSpan(uint32_t first, uint32_t last) {
    // A span that is not positive yields nothing, so TimeToOffset never divides by a zero or
    // negative width.
    if (browse::TimeSpan(first, last) <= 0) return std::nullopt;
    return TTimeSpan{static_cast<int32_t>(first), static_cast<int32_t>(last)};
}

TPlan PlanStretch(int64_t size, const std::optional<TTimeSpan>& span, int64_t t0, int64_t t1) {
    TPlan p;
    // Reversed bounds are swapped, so T0 <= T1 from here on.
    if (t0 > t1) std::swap(t0, t1);
    p.T0 = t0;
    p.T1 = t1;
    // Without a span the plan keeps its default record fields, and ReadValues reads nothing when
    // Count is not positive.
    if (!span) return p;
    p.T0 = std::max<int64_t>(t0, span->First);
    p.T1 = std::min<int64_t>(t1, span->Last);
    // A stretch wholly before or after the recording holds no record.
    if (p.T0 > p.T1) return p;

    p.P0 = rec::AlignForward(TimeToOffset(size, p.T0, *span));
    const int64_t p1 = TimeToOffset(size, p.T1, *span);
    // This counts the whole records between P0 and the trailer, never below zero, so NRec cannot
    // run past the file.
    const int64_t inFile = std::max<int64_t>((size - rec::TrailerSize - p.P0) / kRecord, 0);
    p.NRec = std::clamp<int64_t>((p1 - p.P0 - 16) / kRecord, 0, inFile);
    // Thinning chooses how many records to draw and the step between them, bounded by MaxPoints.
    const chart::TFullChartPlan drawn = chart::ThinRecords(p.NRec, MaxPoints);
    p.Count = drawn.Count;
    p.Step = drawn.Step;
    return p;
}

int32_t PointX(int32_t i, int32_t count, int32_t W) {
    // Example: W = 600, count = 100 and i = 50 give 50 + 498 * 50 / 100 = 299. It is called only
    // while values exist, so count is positive.
    return 50 + static_cast<int32_t>((int64_t{W} - 102) * i / count);
}

int32_t EventX(double ms, int64_t t0, int64_t t1, int32_t W) {
    // Events are marked only strictly between T0 and T1, so t1 - t0 is positive here. Example:
    // halfway through with W = 602 gives 50 + 250 = 300.
    const double f = (ms - static_cast<double>(t0)) / static_cast<double>(t1 - t0);
    return 50 + chart::RoundPixel(f * static_cast<double>(W - 102));
}

int32_t WholeValue(double v) {
    // A non-finite value becomes 0; other values are rounded and clamped to the int32 range.
    if (!std::isfinite(v)) return 0;
    v = std::nearbyint(v);
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

std::vector<std::string> ResultLines(const std::vector<int32_t>& values) {
    if (values.empty()) return {"Minimum value -", "Maximum value -", "Mean value -"};
    int32_t lo = values[0];
    int32_t hi = values[0];
    int64_t sum = 0;
    for (int32_t v : values) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    // The sum is kept in 64 bits, and the mean is truncated toward zero: -3 and 0 give -1.
    const int64_t mean = sum / static_cast<int64_t>(values.size());
    return {"Minimum value " + rt::IntToStr(lo), "Maximum value " + rt::IntToStr(hi),
            "Mean value " + rt::IntToStr(mean)};
}

std::optional<TParams> ParseParams(const std::string& edit1, const std::string& edit2, const std::string& edit3,
                                   const std::string& edit4, const std::string& edit5, const std::string& edit6) {
    TParams p;
    int32_t m0 = 0, s0 = 0, m1 = 0, s1 = 0;
    // All six edits must parse, or no parameters are returned.
    if (!rt::TryStrToInt(edit5, p.Min) || !rt::TryStrToInt(edit6, p.Max) || !rt::TryStrToInt(edit1, m0) ||
        !rt::TryStrToInt(edit2, s0) || !rt::TryStrToInt(edit3, m1) || !rt::TryStrToInt(edit4, s1))
        return std::nullopt;
    p.T0 = browse::TargetMs(m0, s0);
    p.T1 = browse::TargetMs(m1, s1);
    return p;
}

void PaintCommand(TForm1& form) {
    // The command needs an open stream and a stopped recording.
    if (!form.DataStream || !form.Stopped) return;
    TDlgCaseBrush& dlg = *DlgCaseBrush;
    if (dlg.ShowModal() != ui::mrOk) return;
    // The stream is checked again after the dialog returns.
    if (!form.DataStream) return;
    rec::RecordingStream& stream = *form.DataStream;
    TDlgBrush& result = *DlgBrush;

    {
        TPositionKeeper keep(stream);
        const int64_t size = stream.Size();
        std::optional<TTimeSpan> span;
        // The span is known only when both the time at the header and the time at the end offset
        // can be read.
        if (const std::optional<uint32_t> first = TimeAt(stream, kHeader)) {
            if (const std::optional<int64_t> end = browse::SpanEndOffset(size)) {
                if (const std::optional<uint32_t> last = TimeAt(stream, *end)) span = UsableSpan(*first, *last);
            }
        }

        std::optional<TParams> params = ParseParams(dlg.Edit1->Text(), dlg.Edit2->Text(), dlg.Edit3->Text(),
                                                    dlg.Edit4->Text(), dlg.Edit5->Text(), dlg.Edit6->Text());
        const int chosen = analysis::ComboChannel(dlg.ComboCH->ItemIndex());
        // One message covers a bad number, a bad channel or both.
        if (!params || chosen == 0) ui::ShowMessage(analysis::kInvalidParameter);
        if (!params) {
            // With unreadable numbers, the default parameters are used over the whole recording
            // when its span is known.
            params = TParams{};
            if (span) {
                params->T0 = span->First;
                params->T1 = span->Last;
            }
        }
        const int ch = chosen == 0 ? 1 : chosen;

        const TPlan plan = PlanStretch(size, span, params->T0, params->T1);

        ui::TImage& image = *result.Image;
        form.InitPictures(&image, params->Min, params->Max, form.AxX[ch], form.AxY[ch]);
        const int32_t W = image.Width();
        const int32_t H = image.Height();
        ui::TCanvas& c = image.Picture().Bitmap().Canvas();
        c.Pen.Color = form.PenGraphColor;

        const std::vector<int32_t> values = ReadValues(stream, plan, ch, form.aCH[ch], form.bCH[ch]);
        for (int32_t i = 0; i < static_cast<int32_t>(values.size()); ++i) {
            const int32_t x = PointX(i, plan.Count, W);
            const int32_t y = chart::ValueToY(values[i], params->Min, params->Max, H);
            if (i == 0)
                c.MoveTo(x, y);
            else
                c.LineTo(x, y);
        }

        result.Memo1->Lines().Clear();
        for (const std::string& line : ResultLines(values)) result.Memo1->Lines().Add(line);

        // The stretch as asked for and limited, not the times of the records drawn.
        c.TextOut(50, H - 40, SMPFUNCS::CONVERTTIME(static_cast<double>(plan.T0 / 1000)));
        c.TextOut(W - 50, H - 40, SMPFUNCS::CONVERTTIME(static_cast<double>(plan.T1 / 1000)));

        if (dlg.CheckBox1->Checked()) {
            c.Brush.Style = ui::bsClear;
            c.Pen.Color = form.AxisGraphColor;
            c.Pen.Style = ui::psDot;
            // The event count is clamped to the table's slots.
            const int32_t count = std::clamp(form.EventTable.Count, 0, TPhysEvent::Slots);
            int32_t row = 0;
            int32_t timeRow = 0;
            for (int32_t k = 0; k < count; ++k) {
                const double seconds = form.EventTable.Times[k];
                const double ms = 1000.0 * seconds;
                // Only events strictly inside the stretch are marked, and only
                // they move the text rows on.
                if (!(ms > static_cast<double>(plan.T0) && ms < static_cast<double>(plan.T1))) continue;
                const int32_t x = EventX(ms, plan.T0, plan.T1, W);
                c.Line(x, 1, x, H);
                c.TextOut(x + 3, 5 + 15 * row, form.EventTable.Texts[k].str());
                c.TextOut(x + 3, H - 20 - 10 * timeRow, SMPFUNCS::CONVERTTIME(seconds));
                // Labels cycle through six text rows and two time rows so that neighbouring events
                // overlap less.
                row = (row + 1) % 6;
                timeRow = (timeRow + 1) % 2;
            }
        }

        result.ShowModal();
    }

    // Whatever the main window showed, it shows the first page afterwards.
    if (!form.DataStream) return;
    form.ShowFullGraphic();
    rec::RecordingStream& s = *form.DataStream;
    // Reload from the first record: PointCount is one page, capped by the file's record count.
    s.Seek(kHeader);
    form.Fragment.PointCount =
        static_cast<int32_t>(std::min<int64_t>(browse::PageLength(form.NPoints), s.RecordCount()));
    form.Load();
    form.CalcClick(&form);
    form.ShowAll();
}

}  // namespace fragment

#include "workstation/fullchart.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "signal/smpfuncs.h"

namespace chart {

namespace {

// Records read per block when the drawn records lie close together; farther
// apart each one is read on its own, so a long recording costs SIZEGRAPH
// small reads and never more than one block of memory.
constexpr int32_t kBlockRecords = 3276;  // just under 64 KiB
constexpr int64_t kBlockStepLimit = 16;  // a block wastes at most 15 of 16 records read
// Threads that announce the chart's reads to the kernel when its pages are
// not cached.
constexpr int32_t kAnnouncers = 2;
constexpr int32_t kCacheLooks = 64;

int32_t ClampedFullCH(const TForm1State& s) { return std::clamp(s.FullCH, 1, 4); }

// The stream position of the browsing state, put back however the redraw ends.
class TPositionKeeper {
public:
    explicit TPositionKeeper(rec::RecordingStream* stream) : stream_(stream), pos_(stream ? stream->Position() : 0) {}
    ~TPositionKeeper() {
        if (stream_) stream_->Seek(pos_);
    }
    TPositionKeeper(const TPositionKeeper&) = delete;
    TPositionKeeper& operator=(const TPositionKeeper&) = delete;

private:
    rec::RecordingStream* stream_;
    int64_t pos_;
};

// The reads of the chart: from drawn point i on, a read takes `perBlock`
// points, records i × step, (i + 1) × step, ... in one span of the file.
// While the page cache holds what is read, nothing else happens. From the
// first read that would wait for the disk on, helper threads announce all
// the reads still to come to the kernel, in the order they will be made, so
// that the disk fetches the scattered records together instead of one
// after another while this thread reads them. Announcing a page costs the
// kernel more than reading it once it is there, hence more than one helper.
class TChartReads {
public:
    TChartReads(rec::RecordingStream& stream, int32_t count, int64_t step, int32_t perBlock)
        : stream_(stream), count_(count), step_(step), perBlock_(perBlock) {}
    ~TChartReads() {
        stop_ = true;
        for (std::thread& t : announcers_) t.join();
    }
    TChartReads(const TChartReads&) = delete;
    TChartReads& operator=(const TChartReads&) = delete;

    // The read that starts at point i, into buf; false when the file ends
    // before it does.
    bool Read(int32_t i, uint8_t* buf) {
        const std::size_t bytes = Bytes(i);
        stream_.Seek(Offset(i));
        // Asking the cache costs a little more than reading, so only every
        // kCacheLooks-th read asks; one that is not cached in between just
        // waits for the disk.
        if (announcers_.empty() && reads_++ % kCacheLooks == 0) {
            if (stream_.ReadCached(buf, bytes)) return true;
            for (int32_t k = 0; k < kAnnouncers; ++k)
                announcers_.emplace_back([this, first = i + k * perBlock_] {
                    for (int64_t j = first; j < count_ && !stop_; j += int64_t(kAnnouncers) * perBlock_)
                        stream_.WillNeed(Offset(int32_t(j)), static_cast<int64_t>(Bytes(int32_t(j))));
                });
        }
        return stream_.Read(buf, bytes) == bytes;
    }

private:
    int64_t Offset(int32_t i) const { return rec::HeaderSize + rec::RecordSize * step_ * i; }
    std::size_t Bytes(int32_t i) const {
        const int32_t k = std::min(perBlock_, count_ - i);
        return static_cast<std::size_t>(((k - 1) * step_ + 1) * rec::RecordSize);
    }

    rec::RecordingStream& stream_;
    int32_t count_;
    int64_t step_;
    int32_t perBlock_;
    int32_t reads_ = 0;
    std::vector<std::thread> announcers_;
    std::atomic<bool> stop_{false};
};

uint32_t U32At(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

TFullChartPlan ThinRecords(int64_t N, int32_t most) {
    TFullChartPlan p;
    if (N <= 0 || most <= 0) return p;
    p.Step = (N + most - 1) / most;
    p.Count = static_cast<int32_t>((N + p.Step - 1) / p.Step);
    return p;
}

TFullChartPlan PlanFullChart(int64_t N) { return ThinRecords(N, SIZEGRAPH); }

int32_t FullChartX(int32_t i, int32_t Count, int32_t W) {
    return 50 + static_cast<int32_t>((int64_t(W) - 102) * i / Count);
}

int32_t EventMarkX(double seconds, int64_t firstMs, int64_t lastMs, int32_t xLast) {
    if (lastMs <= firstMs) return 50;
    const double share = (1000.0 * seconds - static_cast<double>(firstMs)) / static_cast<double>(lastMs - firstMs);
    return 50 + RoundPixel(share * static_cast<double>(xLast - 50));
}

void ShowFullDinamicGraphic(const TForm1State& s, const TChartImage& image3) {
    const int32_t n = std::min(s.Fragment.PointCount, TData::Capacity);
    if (n < 1) return;
    const int32_t W = image3.Width;
    const int32_t H = image3.Height;
    ui::TCanvas& c = image3.Canvas();

    const std::string time = SMPFUNCS::CONVERTTIME(static_cast<double>(RoundPixel(s.Fragment.SampleTime[n - 1])));
    const int32_t middle = std::max(n / 2, 1);
    const double v = s.Fragment.Channel(ClampedFullCH(s))[middle - 1];
    c.SetPixel(W - 52, ValueToY(v, s.Min[5], s.Max[5], H), s.PenGraphColor);
    c.TextOut(W - 50, H - 40, time);
    c.CopyRect(ui::Bounds(51, 21, W - 102, H - 71), c, ui::Bounds(52, 21, W - 102, H - 71));
}

void ShowFullGraphic(TForm1State& s, const TChartImage& image3) {
    const int32_t W = image3.Width;
    const int32_t H = image3.Height;
    InitPictures(s, image3, s.Min[5], s.Max[5], s.AxX[5], s.AxY[5]);
    ui::TCanvas& c = image3.Canvas();

    rec::RecordingStream* stream = s.DataStream.get();
    const TFullChartPlan plan = PlanFullChart(stream ? stream->RecordCount() : 0);
    if (plan.Count > 0) {
        TPositionKeeper keep(stream);
        const int32_t ch = ClampedFullCH(s);
        const double a = s.aCH[ch];
        const double b = s.bCH[ch];
        const int64_t step = plan.Step;
        const int32_t perBlock = step <= kBlockStepLimit ? static_cast<int32_t>((kBlockRecords - 1) / step + 1) : 1;
        std::vector<uint8_t> block(static_cast<std::size_t>(((perBlock - 1) * step + 1) * rec::RecordSize));

        TChartReads reads(*stream, plan.Count, step, perBlock);
        c.Pen.Color = s.PenGraphColor;
        uint32_t firstMs = 0;
        uint32_t lastMs = 0;
        for (int32_t i = 0; i < plan.Count;) {
            const int32_t k = std::min(perBlock, plan.Count - i);
            if (!reads.Read(i, block.data()))
                throw rec::EFileError("Stream read error: \"" + stream->FileName() + "\": end of file");
            for (int32_t j = 0; j < k; ++j, ++i) {
                const uint8_t* r = block.data() + static_cast<std::size_t>(j * step * rec::RecordSize);
                const uint32_t timeMs = U32At(r);
                const auto raw = static_cast<int32_t>(U32At(r + 4 * ch));
                // The trace shows whole units: the calibrated value is rounded
                // before it is placed.
                double v = rec::Calibrate(raw, a, b);
                v = std::isfinite(v) ? std::nearbyint(v) : 0.0;
                const int32_t x = FullChartX(i, plan.Count, W);
                const int32_t y = ValueToY(v, s.Min[5], s.Max[5], H);
                if (i == 0) {
                    firstMs = timeMs;
                    c.MoveTo(x, y);
                } else {
                    c.LineTo(x, y);
                }
                lastMs = timeMs;
            }
        }

        const int64_t startSecond = firstMs / 1000;
        const int64_t endSecond = lastMs / 1000;
        c.TextOut(50, H - 40, SMPFUNCS::CONVERTTIME(static_cast<double>(startSecond)));
        c.TextOut(W - 50, H - 40, SMPFUNCS::CONVERTTIME(static_cast<double>(endSecond)));

        if (s.LabelsFlag) {
            c.Brush.Style = ui::bsClear;
            c.Pen.Color = s.AxisGraphColor;
            c.Pen.Style = ui::psDot;
            const int32_t count = std::clamp(s.EventTable.Count, 0, TPhysEvent::Slots);
            const int32_t xLast = FullChartX(plan.Count - 1, plan.Count, W);
            int32_t row = 0;
            int32_t timeRow = 0;
            for (int32_t k = 0; k < count; ++k) {
                const double t = s.EventTable.Times[k];
                const int32_t x = EventMarkX(t, firstMs, lastMs, xLast);
                c.Line(x, 1, x, H);
                c.TextOut(x + 3, 5 + 15 * row, s.EventTable.Texts[k].str());
                c.TextOut(x + 3, H - 20 - 10 * timeRow, SMPFUNCS::CONVERTTIME(t));
                row = (row + 1) % 6;
                timeRow = (timeRow + 1) % 2;
            }
        }
    }

    c.Pen.Color = ui::clBlack;
    c.Pen.Style = ui::psDot;
    c.Pen.Mode = ui::pmNotXor;
    s.MarkerDragging = false;
    s.MarkerX = MarkerHome(W);
    CaseADDrawing(image3, s.MarkerX);
}

void CaseADDrawing(const TChartImage& image3, int32_t x) { image3.Canvas().Line(x, 1, x, image3.Height); }

void Image3MouseDown(TForm1State& s, ui::TMouseButton, int32_t x) {
    if (std::llabs(int64_t(x) - s.MarkerX) <= 5) s.MarkerDragging = true;
}

void Image3MouseMove(TForm1State& s, const TChartImage& image3, int32_t x) {
    if (x < 50 || x > image3.Width - 50 || !s.MarkerDragging) return;
    CaseADDrawing(image3, s.MarkerX);
    s.MarkerX = x;
    CaseADDrawing(image3, s.MarkerX);
}

void Image3MouseUp(TForm1State& s, ui::TMouseButton) { s.MarkerDragging = false; }

}  // namespace chart

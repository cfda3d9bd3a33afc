#include "workstation/dlgcalibr.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "device/conectlink.h"
#include "runtime/clock.h"
#include "runtime/textconv.h"
#include "signal/physfuncs.h"
#include "signal/smpcharts.h"
#include "ui/dialogs.h"
#include "workstation/calibration.h"
#include "workstation/unit1.h"

TDlgCalibr* DlgCalibr = nullptr;

TDlgCalibr::TDlgCalibr(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgCalibr(*this, *this, Handlers()); }

TDlgCalibr::~TDlgCalibr() {
    if (DlgCalibr == this) DlgCalibr = nullptr;
}

ui::THandlers TDlgCalibr::Handlers() {
    ui::THandlers h;
    h.Add("FormCreate", this, &TDlgCalibr::FormCreate)
        .Add("Button1Click", this, &TDlgCalibr::Button1Click)
        .Add("SpinEdit1Change", this, &TDlgCalibr::SpinEdit1Change)
        .Add("Button2Click", this, &TDlgCalibr::Button2Click)
        .Add("Button3Click", this, &TDlgCalibr::Button3Click)
        .Add("Button4Click", this, &TDlgCalibr::Button4Click);
    return h;
}

void TDlgCalibr::FormCreate(ui::TObject*) { ComboCH->SetItemIndex(0); }

int TDlgCalibr::ChosenChannel() const {
    const int index = ComboCH->ItemIndex();
    return index >= 0 && index < 4 ? index + 1 : 0;
}

namespace {

// One-to-one map for a dialog shown without the main window.
const std::array<int32_t, 4> kIdentityMap{0, 1, 2, 3};

struct TGraphColors {
    ui::TColor Brush = ui::clWhite, Axis = ui::clBlack, Pen = ui::clBlack;
};

TGraphColors GraphColors() {
    if (!Form1) return {};
    return {Form1->BrushGraphColor, Form1->AxisGraphColor, Form1->PenGraphColor};
}

}  // namespace

void TDlgCalibr::Button1Click(ui::TObject*) {
    if (capturing_) return;
    int channel = ChosenChannel();
    if (channel == 0) {
        ui::ShowMessage(calib::MsgNoChannel);
        return;
    }

    std::vector<double> times(calib::NPOINTS), signals(calib::NPOINTS);
    // Keeps what the last exchange left in it; zero before the first.
    std::array<int32_t, 4> reply{};

    // Elapsed times come from the monotonic clock, so a change of the system
    // time neither stalls the capture nor stretches one interval. The start
    // is read before the link opens: the first sample's time includes the
    // opening.
    const int64_t t0 = rt::MonotonicMs();
    int64_t last = 0;

    if (!CONECT::INITCONECT(4, Form1 ? Form1->Chan.data() : kIdentityMap.data())) {
        ui::ShowMessage(calib::MsgNoDac);
        return;
    }

    // However the capture ends, the link is closed and the cursor and both
    // buttons come back.
    struct TBusy {
        TDlgCalibr* Dlg;
        bool LinkOpen = true;
        bool Done = false;
        explicit TBusy(TDlgCalibr* d) : Dlg(d) {
            Dlg->capturing_ = true;
            ui::Screen.SetCursor(ui::crHourGlass);
            Dlg->Button1->SetEnabled(false);
            Dlg->Button5->SetEnabled(false);
        }
        void CloseLink() {
            if (LinkOpen) CONECT::DONECONECT();
            LinkOpen = false;
        }
        void Restore() {
            if (Done) return;
            Done = true;
            Dlg->capturing_ = false;
            ui::Screen.SetCursor(ui::crDefault);
            Dlg->Button1->SetEnabled(true);
            Dlg->Button5->SetEnabled(true);
        }
        ~TBusy() {
            CloseLink();
            Restore();
        }
    } busy(this);

    int32_t taken = 0;
    bool silent = false;
    while (taken < calib::NPOINTS) {
        // The program is ending: nothing is left to show the signal in.
        if (ui::Application.Terminated()) break;
        const int64_t now = rt::MonotonicMs() - t0;
        // Between samples nothing is pumped: a command given meanwhile
        // waits for the next sample.
        if (const int64_t wait = calib::WaitBeforeSample(now, last); wait > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            continue;
        }
        // A failed exchange ends the capture: a value the device never sent
        // would enter the mean as if measured, and a silent device would
        // keep the dialog busy for 500 read time-outs.
        if (!CONECT::GETRES(4, reply.data())) {
            silent = true;
            break;
        }
        // The choice is read for every sample, so a change of channel takes
        // effect from the next one.
        if (const int chosen = ChosenChannel(); chosen != 0) channel = chosen;
        signals[std::size_t(taken)] = reply[std::size_t(channel - 1)];
        times[std::size_t(taken)] = double(now) / 1000.0;
        ++taken;
        ui::Application.ProcessMessages();
        last = now;
    }
    busy.CloseLink();

    if (taken < calib::NPOINTS) {
        busy.Restore();
        if (silent) ui::ShowMessage(calib::MsgDacSilent);
        return;
    }

    const TGraphColors colors = GraphColors();
    ui::TBitmap& picture = Image1->Picture().Bitmap();
    SMPFUNCS::INITDESKTOP(picture, Image1->Width(), Image1->Height(), calib::NPOINTS, times.data(), signals.data(),
                          "t, c", "Сигнал", SMPFUNCS::ByTime, SMPFUNCS::ByExponent, colors.Brush, colors.Axis);
    SMPFUNCS::SHOWLINES(picture, calib::NPOINTS, times.data(), signals.data(), 0, 0, false, 0, 0, false,
                        SMPFUNCS::ByMultiLine, colors.Pen, 0);
    Image1->Invalidate();

    double sd = 0;
    Edit2->SetText(rt::FloatToStr(PHYSFUNCS::NORMAL(calib::NPOINTS, signals.data(), sd)));
    capturedTimes_ = std::move(times);
    capturedSignals_ = std::move(signals);
    busy.Restore();
}

void TDlgCalibr::SpinEdit1Change(ui::TObject*) {
    // With no points the table still shows one empty row, as when the
    // dialog opens; a grid without rows would lose its columns.
    StringGrid1->SetRowCount(std::max(SpinEdit1->Value(), 1));
}

void TDlgCalibr::Button2Click(ui::TObject*) {
    // At the limit of 100 the spin edit holds, and the last row is
    // overwritten.
    SpinEdit1->SetValue(SpinEdit1->Value() + 1);
    const int n = SpinEdit1->Value();
    StringGrid1->SetRowCount(std::max(n, 1));
    if (n < 1) return;
    // The texts go in as they stand; a bad one surfaces at the fit.
    StringGrid1->SetCells(0, n - 1, rt::IntToStr(n));
    StringGrid1->SetCells(1, n - 1, Edit1->Text());
    StringGrid1->SetCells(2, n - 1, Edit2->Text());
}

void TDlgCalibr::Button3Click(ui::TObject*) {
    const int n = std::max(SpinEdit1->Value(), 0);
    std::vector<double> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    // A cell that does not convert raises its error here, before anything
    // changes.
    for (int row = 0; row < n; ++row) {
        x[std::size_t(row)] = calib::ReadNumber(StringGrid1->Cells(2, row));
        y[std::size_t(row)] = calib::ReadNumber(StringGrid1->Cells(1, row));
    }
    const calib::TFit fit = calib::FitPair(n, x.data(), y.data());
    if (fit.Fault == calib::TFitFault::TooFewPoints) {
        ui::ShowMessage(calib::MsgTooFewPoints);
        return;
    }
    if (fit.Fault == calib::TFitFault::NoSpread) {
        ui::ShowMessage(calib::MsgNoSpread);
        return;
    }
    Edit3->SetText(rt::FloatToStr(fit.A));
    Edit4->SetText(rt::FloatToStr(fit.B));

    // The points joined in table order; the fitted line is not drawn.
    const TGraphColors colors = GraphColors();
    ui::TBitmap& picture = Image2->Picture().Bitmap();
    SMPFUNCS::INITDESKTOP(picture, Image2->Width(), Image2->Height(), n, x.data(), y.data(), "Сигнал", "Давление",
                          SMPFUNCS::ByNormal, SMPFUNCS::ByFixed, colors.Brush, colors.Axis);
    SMPFUNCS::SHOWLINES(picture, n, x.data(), y.data(), 0, 0, false, 0, 0, false, SMPFUNCS::ByMultiLine, colors.Pen,
                        0);
    Image2->Invalidate();
}

void TDlgCalibr::Button4Click(ui::TObject*) {
    const int k = ChosenChannel();
    if (k == 0) {
        ui::ShowMessage(calib::MsgNoChannel);
        return;
    }
    // Both texts are read before either is stored, so a bad slope cannot
    // leave the channel with a new offset and its old slope.
    const double a = calib::ReadNumber(Edit3->Text());
    const double b = calib::ReadNumber(Edit4->Text());
    if (!Form1) return;
    Form1->aCH[std::size_t(k)] = a;
    Form1->bCH[std::size_t(k)] = b;
}

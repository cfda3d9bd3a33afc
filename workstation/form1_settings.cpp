// The settings dialog and its coefficient files.

#include <algorithm>
#include <cstdint>

#include "ui/dialogs.h"
#include "workstation/acquisition.h"
#include "workstation/paramdlg.h"
#include "workstation/recording.h"
#include "workstation/touchpanelwnd.h"
#include "workstation/unit1.h"

void TForm1::ParamClick(ui::TObject*) {
    if (!ParamDlg) return;
    ParamDlg->Fill(*this);
    if (ParamDlg->ShowModal() != ui::mrOk) return;

    if (ParamDlg->CopyTo(*this)) {
        Memo1->SetFont(TextFont);
        Memo2->SetFont(TextFont);
        Memo3->SetFont(TextFont);
        Memo4->SetFont(TextFont);
    } else {
        ui::ShowMessage("Invalid parameter!");
    }

    // Whatever part of the copy went through is applied.
    if (TouchPanelWnd) {
        if (TouchPanelFlag) TouchPanelWnd->Show();
        else TouchPanelWnd->Hide();
    }
    InitAllPictures();

    // A running recording goes on drawing on the fresh frames; only a
    // recording open for browsing goes back to its first page. Its start and
    // stop times and the caption stay.
    if (!DataStream || !Stopped) return;
    try {
        ShowFullGraphic();
    } catch (const ui::ESeamFailure&) {
        throw;
    } catch (...) {
    }
    // Until the page is read the Fragment holds no samples, so a failed read
    // never shows an earlier page as this one.
    Fragment.PointCount = 0;
    try {
        rec::RecordingStream& s = *DataStream;
        s.Seek(rec::HeaderSize);
        Fragment.PointCount = int32_t(std::min<int64_t>(acq::SweepLength(NPoints), s.RecordCount()));
        Load();
    } catch (const ui::ESeamFailure&) {
        throw;
    } catch (...) {
    }
    CalcClick(this);
    ShowAll();
}

// The event editor of the open recording.

#include <exception>
#include <optional>

#include "ui/dialogs.h"
#include "ui/interaction.h"
#include "workstation/dlgtimeline.h"
#include "workstation/eventedit.h"
#include "workstation/unit1.h"

// The edited table stays in memory: it reaches the event file only when it is
// saved (SaveMsg, or Stop).
void TForm1::MsgEditClick(ui::TObject*) {
    if (!DataStream) return;
    ui::TStringGrid& grid = *DlgTimeLine->StringGrid;
    evt::FillGrid(grid, EventTable);

    // A time that does not read is shown on the cell that holds it and the
    // dialog comes back with the operator's edits, rather than the event
    // moving silently to the start of the recording. The table changes only
    // once every row reads.
    for (;;) {
        if (DlgTimeLine->ShowModal() != ui::mrOk) return;
        const std::optional<evt::TBadCell> bad = evt::CheckGrid(grid);
        if (!bad) break;
        ui::ShowMessage(bad->Message);
        if (bad->Row < grid.RowCount() && bad->Col < grid.ColCount()) grid.SelectCell(bad->Col, bad->Row);
    }

    EventTable.Count = grid.RowCount();
    for (int r = 0; r < EventTable.Count; ++r) {
        try {
            EventTable.Times[r] = evt::RowSeconds(grid, r);
            EventTable.Texts[r] = grid.Cells(evt::kColText, r);
        } catch (const ui::ESeamFailure&) {
            throw;
        } catch (const std::exception&) {
            ui::ShowMessage(evt::MsgInvalidParameter);
        }
    }

    // While recording, the stream is the file being written: the view
    // follows at Stop.
    if (Stopped) ReloadFirstPage();
}

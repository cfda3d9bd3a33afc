// Export of the page shown, as tab-separated text or as a short recording.
//
// The file's extension picks the form (workstation/export.h): ".txt" writes
// the samples in memory as they are shown (calibrated, smoothed where a
// channel's smoothing is on); ".dat" copies their records as stored, with the
// times of the recording they come from. Any other extension writes nothing.
// The open recording stays open under its own name, and the stream position
// where browsing and replay left it. No file of a recording is written over
// (rec::RecordingOf); any other existing file is replaced without a question.

#include <string>
#include <vector>

#include "runtime/datetime.h"
#include "ui/dialogs.h"
#include "workstation/export.h"
#include "workstation/physfiles.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"
#include "workstation/unit1.h"

void TForm1::SaveClick(ui::TObject*) {
    if (!DataStream) return;
    SaveDialog->FileName = PHYSFUNCS::GETDATAFILENAME();
    if (!SaveDialog->Execute()) return;
    const std::string path = SaveDialog->FileName;

    const pageexport::TPageForm form = pageexport::FormOf(path);
    if (form == pageexport::TPageForm::None) return;
    // A page never takes the place of a recording's samples, events or
    // description: the open recording's, one beside the file, or one that
    // another program is writing. Any other file is replaced.
    const std::string recording = rec::RecordingOf(path, DataStream->FileName());
    if (!recording.empty()) {
        ui::ShowMessage(pageexport::OverRecordingMessage(path, recording));
        return;
    }

    // While a recording runs its stop time is not yet known: the page is
    // closed with the time of the export, as Stop would close it now.
    const double stopTime = Stopped ? Fragment.StopTime : double(rt::Time());

    if (form == pageexport::TPageForm::Text) {
        rec::WriteDescriptionFile(path, pageexport::PageLines(Fragment, Fragment.StartTime, stopTime));
        return;
    }
    const std::vector<SampleRecord> records = pageexport::PageRecords(*DataStream, Fragment);
    rec::WriteRecordingFile(path, Fragment.StartTime, records.data(), int64_t(records.size()), stopTime);
}

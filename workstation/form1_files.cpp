// The main window's reading of the open recording into the samples in memory.
#include "workstation/recording.h"
#include "workstation/unit1.h"

// The caller places DataStream on a record boundary and sets PointCount.
// Calibration uses the pairs set now, not those in force while recording.
// A file that holds fewer whole records than asked for lowers PointCount to
// the number read, so no sample of an earlier page is shown as this one's;
// with no recording open nothing is read and the samples stay as they are.
void TForm1::Load() {
    // The page loaded takes the place of a replay's last sweep.
    ReplayEndStream = nullptr;
    if (!DataStream) return;
    rec::Load(*DataStream, &aCH[1], &bCH[1], Fragment);
}

// What keeps a recording whole whatever ends it: its companion files reach
// the disk as soon as they change, the samples are put on the disk every
// second, and the stop time is written before anything else at Stop, giving
// up records at the end when a full disk leaves no room for it.
//
// A recording killed before Stop (a signal, a power cut) thus leaves its
// samples, its marks and its description on disk; Open completes it.

#include <string>
#include <vector>

#include "runtime/datetime.h"
#include "ui/forms.h"
#include "ui/interaction.h"
#include "workstation/recfiles.h"
#include "workstation/unit1.h"

namespace {

// A power cut loses at most this much of a recording.
constexpr int FlushPeriodMs = 1000;

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
    return text;
}

}  // namespace

void TForm1::SaveCompanions(std::vector<std::string>& errors) {
    CompanionsOwed_ = false;
    for (auto save : {&TForm1::SaveMsg, &TForm1::SaveInfo}) {
        try {
            (this->*save)(this);
        } catch (const ui::ESeamFailure&) {
            throw;
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    }
}

void TForm1::BeginDurableRecording() {
    if (!DataStream) return;
    DataStream->StartFlushing(FlushPeriodMs);
    // The companions exist from the start; one that cannot be written is
    // reported now, before any sample, and Stop tries it again.
    std::vector<std::string> errors;
    SaveCompanions(errors);
    if (!errors.empty()) ui::Application.ShowException(Joined(errors));
}

void TForm1::SaveMarks() {
    // A box here would halt the sampling beneath it; Stop writes the table
    // again and reports what it cannot write.
    try {
        SaveMsg(this);
    } catch (const rec::EFileError&) {
    }
}

void TForm1::WriteStopTime(std::vector<std::string>& errors) {
    StopTimeOwed_ = false;
    Fragment.StopTime = rt::Time();
    if (!DataStream) return;
    DataStream->StopFlushing();
    const std::string path = DataStream->FileName();
    std::string error;
    const int64_t dropped = rec::AppendStopTime(*DataStream, AcqWritePos, Fragment.StopTime, error);
    if (!error.empty()) errors.push_back(error);
    if (dropped < 0) {
        errors.push_back("The recording \"" + path + "\" could not be given its stop time; it is completed when it is opened.");
        return;
    }
    if (dropped > 0)
        errors.push_back("The last " + std::to_string(dropped) + (dropped == 1 ? " record" : " records") + " of \"" +
                         path + "\" had to be given up to make room for its stop time.");
    try {
        DataStream->Sync();
    } catch (const rec::EFileError& e) {
        errors.push_back(e.what());
    }
}

void TForm1::CompleteRecording() {
    // The stop time comes first, so the samples are a complete recording
    // whatever happens to the companions; each step is tried even when an
    // earlier one failed, and every failure is reported.
    std::vector<std::string> errors;
    WriteStopTime(errors);
    SaveCompanions(errors);
    ReloadFirstPage();
    if (!errors.empty()) throw rec::EFileError(Joined(errors));
}

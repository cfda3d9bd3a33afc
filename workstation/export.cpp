/*
 * Helpers for saving a displayed page. They choose the output form by file extension and render
 * the page as text lines. They also find the file records behind the samples in memory and word
 * the refusal to save over the recording.
 */
#include "workstation/export.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "runtime/datetime.h"
#include "runtime/files.h"
#include "runtime/textconv.h"

namespace pageexport {

TPageForm FormOf(const std::string& path) {
    std::string ext = rt::ExtractFileExt(path);
    // Only ASCII letters are upper-cased, so ".txt" and ".Txt" both match.
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (ext == ".TXT") return TPageForm::Text;
    if (ext == ".DAT") return TPageForm::ShortRecording;
    return TPageForm::None;
}

std::vector<std::string> PageLines(const TData& data, double startTime, double stopTime) {
    // A PointCount outside 0..Capacity is clamped, so the sample arrays are never read past their
    // end.
    const int32_t n = std::clamp(data.PointCount, int32_t{0}, TData::Capacity);
    std::vector<std::string> lines;
    lines.reserve(std::size_t(n) + 2);
    // The start time comes first and the stop time last. Between them is one line per sample: its
    // time, then channels 1 to 4, separated by tabs.
    lines.push_back(rt::TimeText(startTime));
    for (int32_t i = 0; i < n; ++i) {
        std::string line = rt::FloatToStr(data.SampleTime[i]);
        for (int ch = 1; ch <= 4; ++ch) {
            line += '\t';
            line += rt::FloatToStr(data.Channel(ch)[i]);
        }
        lines.push_back(std::move(line));
    }
    lines.push_back(rt::TimeText(stopTime));
    return lines;
}

int64_t FindRecordRun(const SampleRecord* records, int64_t n, const double* times, int32_t count) {
    if (count <= 0 || count > n) return -1;
    // The search runs from the latest possible start backwards, so the last matching run wins: n =
    // 10 and count = 3 try first = 7 down to 0.
    for (int64_t first = n - count; first >= 0; --first) {
        int32_t i = 0;
        while (i < count && static_cast<double>(records[first + i].TimeMs) / 1000.0 == times[i]) ++i;
        if (i == count) return first;
    }
    return -1;
}

std::vector<SampleRecord> PageRecords(rec::RecordingStream& stream, const TData& data) {
    const int64_t position = stream.Position();
    struct Restore {
        rec::RecordingStream& S;
        int64_t Position;
        // The stream returns to the caller's position on every exit, including an exception from
        // Seek or ReadRecords.
        ~Restore() { S.Seek(Position); }
    } restore{stream, position};

    // The samples in memory come from at most one page, so the records they
    // can be are among the last TData::Capacity before the position.
    const int32_t count = std::clamp(data.PointCount, int32_t{0}, TData::Capacity);
    // Counts the whole records between the header and the position: a position of HeaderSize + 5 *
    // RecordSize gives 5.
    const int64_t before = position > rec::HeaderSize ? (position - rec::HeaderSize) / rec::RecordSize : 0;
    const int32_t span = int32_t(std::min<int64_t>(before, TData::Capacity));
    std::vector<SampleRecord> records(static_cast<std::size_t>(span));
    stream.Seek(position - rec::RecordSize * span);
    // A short read shrinks the vector to the records actually read.
    records.resize(std::size_t(stream.ReadRecords(records.data(), span)));

    const int64_t n = int64_t(records.size());
    int64_t first = FindRecordRun(records.data(), n, data.SampleTime, count);
    int64_t take = count;
    // With no exact run, the last count records are taken, or all of them if fewer were read.
    if (first < 0) {
        take = std::min<int64_t>(count, n);
        first = n - take;
    }
    return {records.begin() + first, records.begin() + first + take};
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // An error, such as a missing file, counts as not the same file.
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

std::string OverRecordingMessage(const std::string& path, const std::string& recording) {
    // Equal paths count as the same file even when equivalent would fail on them.
    if (path == recording || SameFile(path, recording))
        return "Unable to save the page over the recording \"" + path + "\"!";
    return "Unable to save the page over \"" + path + "\", a file of the recording \"" + recording + "\"!";
}

}  // namespace pageexport

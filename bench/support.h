// What the benchmarks share: the recordings they read (a smooth, beat-like
// signal written straight into the file, dense as a recording on disk is,
// or sparse, holding data only where the full-recording chart and the first
// page read it, made in a moment in a few megabytes of disk), the dense
// 1 GB recording of 50 million records (about 139 hours at 10 ms) kept
// between runs, and the machine's load printed beside their figures.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "workstation/fullchart.h"
#include "workstation/recording.h"

namespace benchsupport {

// The load average of the last minute, as /proc/loadavg gives it.
inline std::string LoadAverage() {
    std::ifstream f("/proc/loadavg");
    std::string one;
    f >> one;
    return one.empty() ? "?" : one;
}

inline SampleRecord MakeRecord(int64_t k) {
    SampleRecord r;
    r.TimeMs = static_cast<uint32_t>(10 * k);
    const double beat = std::sin(static_cast<double>(k % 16) * 2 * std::numbers::pi / 16);
    for (int c = 0; c < 4; ++c)
        r.Value[c] = static_cast<int32_t>(500 + 300 * beat + 100 * std::sin(static_cast<double>(k) * 1e-6) + 20 * c);
    return r;
}

// Writes records first, first + stride, ... (count of them) in their places.
inline void PutRecords(int fd, int64_t first, int64_t count, int64_t stride) {
    std::vector<uint8_t> bytes(rec::RecordSize);
    for (int64_t i = 0; i < count; ++i) {
        const int64_t k = first + i * stride;
        rec::EncodeRecord(MakeRecord(k), bytes.data());
        if (pwrite(fd, bytes.data(), bytes.size(), rec::HeaderSize + rec::RecordSize * k) != rec::RecordSize)
            std::abort();
    }
}

// A complete recording of n records at `path` (start 06:00, stop 18:00).
// Sparse: only the first page and the records the full chart reads hold
// data, the rest reads as zeros. Dense: every record holds data.
inline std::string MakeRecordingFile(const std::string& path, int64_t n, bool sparse) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    const int64_t size = rec::HeaderSize + rec::RecordSize * n + rec::TrailerSize;
    if (ftruncate(fd, size) != 0) std::abort();
    uint8_t t[8];
    rec::EncodeDouble(0.25, t);
    if (pwrite(fd, t, 8, 0) != 8) std::abort();
    rec::EncodeDouble(0.75, t);
    if (pwrite(fd, t, 8, size - 8) != 8) std::abort();
    if (sparse) {
        const chart::TFullChartPlan plan = chart::PlanFullChart(n);
        PutRecords(fd, 0, plan.Count, plan.Step);
        PutRecords(fd, 0, std::min<int64_t>(n, TData::Capacity), 1);
    } else {
        // A megabyte a write.
        constexpr int64_t kChunk = 52428;
        std::vector<uint8_t> bytes(size_t(kChunk) * rec::RecordSize);
        for (int64_t first = 0; first < n; first += kChunk) {
            const int64_t count = std::min(kChunk, n - first);
            for (int64_t i = 0; i < count; ++i)
                rec::EncodeRecord(MakeRecord(first + i), bytes.data() + size_t(i) * rec::RecordSize);
            const size_t length = size_t(count) * rec::RecordSize;
            if (pwrite(fd, bytes.data(), length, rec::HeaderSize + rec::RecordSize * first) != ssize_t(length))
                std::abort();
        }
    }
    close(fd);
    return path;
}

// The dense recording of n records `name` in `folder`, made there once and
// used as it is by later runs: it is written under another name and renamed
// when complete, so a run cut short leaves none that would be taken for it.
inline std::string KeptRecordingFile(const std::filesystem::path& folder, const std::string& name, int64_t n) {
    const std::filesystem::path path = folder / name;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && int64_t(size) == rec::HeaderSize + rec::RecordSize * n + rec::TrailerSize) return path.string();
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path part = folder / (name + ".part");
    MakeRecordingFile(part.string(), n, false);
    std::filesystem::rename(part, path, ec);
    if (ec) std::abort();
    return path.string();
}

// The pages of the file leave the cache: written out first, as only clean
// pages can be dropped.
inline void DropCachedPages(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

}  // namespace benchsupport

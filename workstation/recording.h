// The samples in memory, the event table, and the recording file (".dat").
//
// A recording file is little-endian throughout:
//   offset 0            8 bytes   start time, a day fraction (double)
//   offset 8 + 20*k     20 bytes  record k+1 (k = 0..N-1): TimeMs (u32), four values (i32)
//   offset 8 + 20*N     8 bytes   stop time, a day fraction (double)
// Nothing in the file states N: readers take N = (size - 16) div 20 and the stop
// time from the last 8 bytes, whatever they hold.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Samples of one sweep, page or interval. The arrays hold sample i (counted
// from 1, as PointCount counts them) at element i - 1, so SampleTime is a plain
// zero-based array of PointCount values that the numeric routines can take.
struct TData {
  static constexpr int32_t Capacity = 10000;

  int32_t PointCount = 0;
  double SampleTime[Capacity] = {};    // seconds
  double SampleValue1[Capacity] = {};  // calibrated values of display channel 1
  double SampleValue2[Capacity] = {};
  double SampleValue3[Capacity] = {};
  double SampleValue4[Capacity] = {};
  double StartTime = 0;  // day fractions, as in the recording file
  double StopTime = 0;

  // The sample array of display channel ch (1..4); nullptr for any other ch.
  double* Channel(int ch);
  const double* Channel(int ch) const;
};

// One tick of a recording as stored: TimeMs is the elapsed time at which the
// previous sample was taken (0 in the first record), Value the four display
// channels before calibration.
struct SampleRecord {
  uint32_t TimeMs = 0;
  int32_t Value[4] = {};
};

// Text of an event slot: at most 255 bytes of UTF-8. A longer text is cut at
// the last whole character that fits, so a cut never leaves half a character.
class TEventText {
 public:
  static constexpr std::size_t MaxBytes = 255;

  TEventText() = default;
  TEventText(std::string_view s) { assign(s); }
  TEventText(const std::string& s) { assign(s); }
  TEventText(const char* s) { assign(s); }
  TEventText& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  TEventText& operator=(const std::string& s) { return *this = std::string_view(s); }
  TEventText& operator=(const char* s) { return *this = std::string_view(s); }
  void assign(std::string_view s);

  std::string_view view() const { return {bytes_, len_}; }
  std::string str() const { return std::string(view()); }
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  friend bool operator==(const TEventText& a, std::string_view b) { return a.view() == b; }

 private:
  uint8_t len_ = 0;
  char bytes_[MaxBytes] = {};
};

// The event list of a recording. Slot i (1..100) is element i - 1; slots
// 1..Count are in use. Readers of an event file limit Count to 0..Slots.
struct TPhysEvent {
  static constexpr int32_t Slots = 100;

  int32_t Count = 0;
  double Times[Slots] = {};  // seconds from the start of the recording
  TEventText Texts[Slots];

  // Count = 0, every time 0 and every text empty.
  void Clear();
  // Appends an event; false, changing nothing, when all 100 slots are in use.
  bool Add(double time, std::string_view text);
};

namespace rec {

inline constexpr int64_t HeaderSize = 8;
inline constexpr int64_t RecordSize = 20;
inline constexpr int64_t TrailerSize = 8;

// A file that cannot be created, opened, read or written. The message names the
// file and the system's reason, and is meant for the user.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Record count of a recording file of the given size: (size - 16) div 20, and
// 0 for files too short to hold a record.
int64_t RecordCount(int64_t size);

// A recording that ended without Stop (the program killed, the power cut)
// has no stop time: 8 + 20·N bytes, or more when its last record was cut in
// the middle of its write. Only 16 + 20·N is the complete layout, so every
// size of at least 8 bytes that is not is taken as interrupted. Returns the
// N whole records of such a file, or -1 for a complete (or a too short) one.
int64_t InterruptedRecordCount(int64_t size);

// Whether t can be a start or stop time: a time of day as the clock gives
// it, +0 (midnight) or from about a millisecond's share of a day (1e-9) to
// below 1. The first 8 bytes of a record (its TimeMs, then its first value)
// are none unless that value lies between 1.04 and 1.07 thousand million,
// far beyond what the device and the filters give.
bool IsTimeOfDay(double t);

// The stop time given to an interrupted recording: its start time plus the
// last record's TimeMs, as a day fraction again (past midnight it wraps, as
// a stop time does); always a time of day.
double CompletedStopTime(double startTime, uint32_t lastTimeMs);

// What opening found at the end of a recording file.
struct TInterruption {
  bool Interrupted = false;  // the file had no stop time
  bool Completed = false;    // and now has one: a cut record dropped, the stop time appended
  int64_t Records = 0;       // whole records of the interrupted file
  int64_t CutBytes = 0;      // bytes of a last record cut in the middle of its write
  std::string Reason;        // why an interrupted file was left as it was
};

// The one message that tells the user an interrupted recording was opened,
// completed or read as it is.
std::string InterruptionMessage(const std::string& path, const TInterruption& found);

// Opens path with `flags` (a file it creates gets mode 0666 less the umask)
// without waiting for a pipe's other end, and refuses anything but a regular
// file: EFileError "Unable to <verb> file ...", `verb` being "open" or
// "create". The descriptor, back in blocking mode, is the caller's to close.
int OpenRegular(const std::string& path, int flags, const char* verb);

// Whether another program is recording into the file at path: it holds the
// lock Create takes. A file that cannot be opened, or is no regular file, is
// not: Create then says what is wrong with it.
bool RecordingInUse(const std::string& path);
// The error that refuses such a file: "Unable to create file "<path>":
// another program is recording into it".
std::string RecordingInUseError(const std::string& path);

// Whether a byte offset starts a record (offset - 8 is a multiple of 20).
bool IsRecordBoundary(int64_t offset);

// The first record boundary strictly after offset: an offset that already is a
// boundary moves one whole record on.
int64_t AlignForward(int64_t offset);

// The longest prefix of s of at most maxBytes bytes that does not end inside a
// UTF-8 character: a multi-byte sequence missing its last bytes is dropped,
// and so is the one before it when that is incomplete too, so the result is
// cut again to itself and a text survives any number of load/save cycles.
std::string_view CutUtf8(std::string_view s, std::size_t maxBytes);

void EncodeRecord(const SampleRecord& r, uint8_t* out);  // RecordSize bytes
SampleRecord DecodeRecord(const uint8_t* in);            // RecordSize bytes
void EncodeDouble(double v, uint8_t* out);              // 8 bytes
double DecodeDouble(const uint8_t* in);

// Calibrated value of a raw sample: raw × b + a in double precision.
inline double Calibrate(int32_t raw, double a, double b) { return static_cast<double>(raw) * b + a; }

class RecordWriter;

// The open recording file: the stream the main window browses, replays and,
// while recording, writes. Reads and writes happen at Position(), which they
// advance; Size() is asked of the file system each time, so it follows a file
// that is being written.
class RecordingStream {
 public:
  // Opens an existing file for reading only. Anything but a regular file (a
  // named pipe, a device, a folder) is refused with EFileError naming it,
  // and opening never waits for a writer.
  static std::unique_ptr<RecordingStream> Open(const std::string& path);
  // Open for a recording to browse. A file that cannot be a recording is
  // refused with EFileError naming it and why, and left untouched: fewer
  // than 8 bytes, a first 8 bytes that are no time of day, or times of its
  // first records (up to PlausibleRecords) that run backwards, a step back
  // of less than 2^31 ms on the 32-bit clock that wraps after 49.7 days.
  // An interrupted recording is completed on disk (a cut last record
  // dropped, the stop time appended) and opened whole; a file of the
  // complete layout whose last 8 bytes are no time of day is one whose
  // record was cut 8 bytes into its write. Where it cannot be written (a
  // read-only medium, another program still recording into it) it is read
  // as it is, all its records shown and its stop time taken from the last
  // record. `found` says which.
  static std::unique_ptr<RecordingStream> OpenRecording(const std::string& path, TInterruption& found);
  // 4 KB, the first page of the file, which the first page shown reads
  // anyway: enough to tell another file apart whatever its length, and a
  // recording damaged further on still opens.
  static constexpr int64_t PlausibleRecords = 200;
  // Creates the file, or truncates an existing one, for reading and writing;
  // a regular file only. The file is locked against other programs' Open
  // completing it and their Create truncating it while it is written; a
  // file another program holds so is refused unchanged, with
  // RecordingInUseError.
  static std::unique_ptr<RecordingStream> Create(const std::string& path);

  ~RecordingStream();
  RecordingStream(const RecordingStream&) = delete;
  RecordingStream& operator=(const RecordingStream&) = delete;

  const std::string& FileName() const { return path_; }
  bool Writable() const { return writable_; }
  int64_t Size() const;
  int64_t RecordCount() const { return rec::RecordCount(Size()); }

  int64_t Position() const { return pos_; }
  // Any offset may be set, also past the end; a negative one is refused with
  // std::invalid_argument and the position stays.
  void Seek(int64_t offset);

  // Reads up to n bytes at the position; returns how many were read.
  std::size_t Read(void* buf, std::size_t n);
  // Reads exactly n bytes at the position and moves past them, but only
  // when they are in the page cache already; false, changing nothing, when
  // they would have to come from the disk (or lie past the end).
  bool ReadCached(void* buf, std::size_t n);
  // Announces that the n bytes at `offset` will be read soon, so that the
  // disk fetches them now, together with the other ranges announced, rather
  // than each when it is read. Advice only: it reads nothing and moves
  // nothing, and a file system that cannot take it is not an error. It
  // touches no state of the stream, so other threads may call it while this
  // one reads.
  void WillNeed(int64_t offset, int64_t n) const;
  // Reads exactly n bytes or throws EFileError ("Stream read error"); a short
  // read leaves buf and the position as they were.
  void ReadBuffer(void* buf, std::size_t n);
  // Writes n bytes at the position in one call or throws EFileError.
  void Write(const void* buf, std::size_t n);

  // Sequential typed access at the position. The Try forms return false and
  // leave the value untouched when fewer bytes than needed remain.
  bool TryReadDouble(double& v);
  bool TryReadTimeMs(uint32_t& t);
  double ReadDouble();  // throws EFileError on a short read
  void WriteDouble(double v);
  void WriteRecord(const SampleRecord& r);
  // A writer of records into this file for another thread, with a
  // descriptor of its own; EFileError when the file is open for reading only.
  std::unique_ptr<RecordWriter> MakeRecordWriter() const;

  // Reads up to n whole records at the position in one read; returns how many
  // whole records were read and moves the position past them only.
  int32_t ReadRecords(SampleRecord* out, int32_t n);

  // Whole records between the position and the end of the record area
  // (RecordCount records from offset 8), 0 at or past it: what a page can
  // take from here without reading the stop time as a record.
  int64_t RecordsLeft() const;

  // Reads up to n whole records (at most one page, TData::Capacity) at the
  // position in one read and returns their raw bytes, a multiple of RecordSize;
  // the bytes stay valid until the next call. The position moves past them.
  std::span<const uint8_t> ReadRecordBlock(int32_t n);

  // Start time (bytes 0..7) and stop time (the last 8 bytes), read without
  // moving the position; false when the file is shorter than 8 bytes.
  bool ReadStartTime(double& t) const;
  bool ReadStopTime(double& t) const;

  // Cuts the file to `size` bytes (a failed write leaves no partial record);
  // throws EFileError.
  void Truncate(int64_t size);
  // Puts what was written on the disk itself (fdatasync); throws EFileError.
  void Sync();
  // While a recording is written: a thread of its own puts the file on the
  // disk every periodMs, so a power cut loses at most that much and the
  // loop never waits for the disk. StopFlushing (or the destructor) ends it,
  // after the companions handed to it are on the disk.
  void StartFlushing(int periodMs);
  void StopFlushing();
  // Puts a file just written beside the recording (its events, its
  // description) on the disk, with the folder entry that names it. While
  // the flush thread runs, that thread does it at once and this returns
  // without waiting: a handler waiting for the disk would hold the ticks.
  // A failure there is not reported; Stop writes the companions again.
  // Without the thread it is done here, and a failure throws EFileError.
  void SyncCompanion(const std::string& path);

 private:
  RecordingStream(int fd, std::string path, bool writable);
  std::size_t ReadAt(int64_t offset, void* buf, std::size_t n) const;
  std::size_t ReadFile(int64_t offset, uint8_t* buf, std::size_t n) const;
  int64_t FileSize() const;

  int fd_;
  std::string path_;
  bool writable_;
  int64_t pos_ = 0;
  std::vector<uint8_t> buf_;  // record block buffer, at most one page
  // An interrupted recording read as it is: its whole records are followed
  // by this stop time, which is not in the file; bytes of a cut record are
  // not shown.
  bool virtualStop_ = false;
  uint8_t stopBytes_[8] = {};

  std::thread flusher_;
  std::mutex flushMutex_;
  std::condition_variable flushWake_;
  bool flushStop_ = false;
  std::vector<std::string> companions_;  // to be put on the disk by the flush thread
};

// Told of every file this program has put on the disk (the recording,
// a companion, their folder not included) with its path, in the thread
// that did it: tests see through it what reaches the disk, and from where.
// None by default; returns the watch it replaces.
using TSyncWatch = std::function<void(const std::string& path)>;
TSyncWatch SetSyncWatch(TSyncWatch watch);

// Writes records at the offsets it is given, through a descriptor of its
// own: it works from another thread while the stream it was made from is
// read, moved or even closed, and it shares no state with that stream.
class RecordWriter {
 public:
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // One record at `offset` in one write (a record reaches the file whole or
  // not at all), or EFileError ("Stream write error").
  void WriteRecordAt(int64_t offset, const SampleRecord& r);
  // Cuts the file back to `size` bytes, taking off a record written in part;
  // a failure is not reported, as the caller is reporting one already.
  void Truncate(int64_t size);

 private:
  friend class RecordingStream;
  RecordWriter(int fd, std::string path);
  int fd_;
  std::string path_;
};

// The pure part of the main window's Load: reads data.PointCount records (at
// most TData::Capacity) at the stream position into samples 1..PointCount,
// time = TimeMs / 1000 and value n = raw[n-1] × b[n-1] + a[n-1]: a and b hold
// the pairs of channels 1..4 from element 0 (pass &aCH[1] for pairs kept from
// index 1). The position ends after the last
// record read. With PointCount below 1 nothing is read. If fewer whole records
// than asked for lie between the position and the stop time (RecordsLeft),
// PointCount becomes the number read, so the fragment never shows samples of
// an earlier page nor the stop time as one. Returns the number read.
int32_t Load(RecordingStream& stream, const double* a, const double* b, TData& data);

// Stop's write of the stop time at `end`, the offset after the last whole
// record. When the file system refuses it (a full disk: the last record ends
// within 8 bytes of a block's end), the file is cut back one more record and
// the stop time tried there, until it fits or no record is left, so the file
// always ends complete. `end` follows the cuts. Returns how many records were
// given up, or -1 when the stop time could not be written at all (the file is
// then cut back to its start time, an interrupted recording that Open
// completes). The first failure's text goes to `error`; nothing is thrown.
int64_t AppendStopTime(RecordingStream& stream, int64_t& end, double stopTime, std::string& error);

// Writes a whole recording file with a single write (created or truncated): start
// time, n records, stop time. Used by the page export and by tests.
void WriteRecordingFile(const std::string& path, double startTime, const SampleRecord* records,
                        int64_t n, double stopTime);

}  // namespace rec

#include "workstation/recording.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include "runtime/files.h"

double* TData::Channel(int ch) {
  switch (ch) {
    case 1: return SampleValue1;
    case 2: return SampleValue2;
    case 3: return SampleValue3;
    case 4: return SampleValue4;
    default: return nullptr;
  }
}

const double* TData::Channel(int ch) const { return const_cast<TData*>(this)->Channel(ch); }

void TEventText::assign(std::string_view s) {
  const std::string_view cut = rec::CutUtf8(s, MaxBytes);
  // s may alias bytes_ (t = t.view()), hence memmove.
  if (!cut.empty()) std::memmove(bytes_, cut.data(), cut.size());
  len_ = static_cast<uint8_t>(cut.size());
  std::memset(bytes_ + len_, 0, MaxBytes - len_);
}

void TPhysEvent::Clear() {
  Count = 0;
  for (int i = 0; i < Slots; ++i) {
    Times[i] = 0;
    Texts[i] = std::string_view();
  }
}

bool TPhysEvent::Add(double time, std::string_view text) {
  if (Count < 0) Count = 0;
  if (Count >= Slots) return false;
  Times[Count] = time;
  Texts[Count] = text;
  ++Count;
  return true;
}

namespace rec {

int64_t RecordCount(int64_t size) {
  return size < HeaderSize + RecordSize + TrailerSize ? 0 : (size - HeaderSize - TrailerSize) / RecordSize;
}

int64_t InterruptedRecordCount(int64_t size) {
  if (size < HeaderSize) return -1;
  if (size >= HeaderSize + TrailerSize && (size - HeaderSize - TrailerSize) % RecordSize == 0) return -1;
  return (size - HeaderSize) / RecordSize;
}

namespace {

// The smallest time of day after midnight a reading of the clock gives is a
// millisecond's share of a day (1.16e-8); what lies below is rounding.
constexpr double MinTimeOfDay = 1e-9;

}  // namespace

bool IsTimeOfDay(double t) {
  return (t == 0 && !std::signbit(t)) || (t >= MinTimeOfDay && t < 1);
}

double CompletedStopTime(double startTime, uint32_t lastTimeMs) {
  double t = startTime + lastTimeMs / 86400000.0;
  if (t >= 1) t -= std::floor(t);
  // A sum that lands on midnight may leave a rounding error above it.
  if (t < MinTimeOfDay) t = 0;
  return t;
}

std::string InterruptionMessage(const std::string& path, const TInterruption& found) {
  const std::string records = std::to_string(found.Records) + (found.Records == 1 ? " record" : " records");
  const std::string cut = found.CutBytes > 0 ? " A last record cut off in the middle of its write was dropped." : "";
  if (found.Completed)
    return "The recording \"" + path + "\" had been interrupted. Its " + records +
           " were kept and the file was completed with a stop time." + cut;
  return "The recording \"" + path + "\" had been interrupted. It cannot be completed (" + found.Reason +
         "), so the file was left as it was; all its " + records + " are shown.";
}

bool IsRecordBoundary(int64_t offset) { return (offset - HeaderSize) % RecordSize == 0; }

int64_t AlignForward(int64_t offset) {
  // Floor division, so offsets before the first record align the same way.
  int64_t d = offset - HeaderSize;
  int64_t k = d / RecordSize;
  if (d % RecordSize < 0) --k;
  return HeaderSize + (k + 1) * RecordSize;
}

std::string_view CutUtf8(std::string_view s, std::size_t maxBytes) {
  if (s.size() > maxBytes) s = s.substr(0, maxBytes);
  // Drop the last character while its sequence is incomplete: what remains
  // may end in another incomplete one (broken text, "\xE2\xE2\x82"), and a
  // text that still ended in one would lose it at the next load instead.
  for (;;) {
    // The lead byte of the last character: at most 3 continuation bytes follow one.
    const std::size_t n = s.size();
    std::size_t lead = n;
    for (std::size_t back = 1; back <= 4 && back <= n; ++back) {
      if ((static_cast<uint8_t>(s[n - back]) & 0xC0) != 0x80) {
        lead = n - back;
        break;
      }
    }
    if (lead == n) return s;  // no lead byte among the last four: not UTF-8 we can judge
    const auto c = static_cast<uint8_t>(s[lead]);
    std::size_t need = 1;
    if ((c & 0xE0) == 0xC0) need = 2;
    else if ((c & 0xF0) == 0xE0) need = 3;
    else if ((c & 0xF8) == 0xF0) need = 4;
    if (lead + need <= n) return s;
    s = s.substr(0, lead);
  }
}

static void PutU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

static uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void EncodeDouble(double v, uint8_t* out) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  PutU32(out, static_cast<uint32_t>(bits));
  PutU32(out + 4, static_cast<uint32_t>(bits >> 32));
}

double DecodeDouble(const uint8_t* in) {
  const uint64_t bits = static_cast<uint64_t>(GetU32(in)) | static_cast<uint64_t>(GetU32(in + 4)) << 32;
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

void EncodeRecord(const SampleRecord& r, uint8_t* out) {
  PutU32(out, r.TimeMs);
  for (int i = 0; i < 4; ++i) PutU32(out + 4 + 4 * i, static_cast<uint32_t>(r.Value[i]));
}

SampleRecord DecodeRecord(const uint8_t* in) {
  SampleRecord r;
  r.TimeMs = GetU32(in);
  for (int i = 0; i < 4; ++i) r.Value[i] = static_cast<int32_t>(GetU32(in + 4 + 4 * i));
  return r;
}

static std::string SysReason() { return std::strerror(errno); }

RecordingStream::RecordingStream(int fd, std::string path, bool writable)
    : fd_(fd), path_(std::move(path)), writable_(writable) {}

RecordingStream::~RecordingStream() {
  StopFlushing();
  ::close(fd_);
}

int OpenRegular(const std::string& path, int flags, const char* verb) {
  const std::string refused = std::string("Unable to ") + verb + " file \"" + path + "\": ";
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    const std::string reason = SysReason();
    // A pipe without a reader refuses a non-blocking open for writing (and a
    // device without its driver any open) before its kind could be told:
    // what matters to the user is that it is no file to keep data in.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
      throw EFileError(refused + "it is not a regular file");
    throw EFileError(refused + reason);
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw EFileError(refused + "it is not a regular file");
  }
  // Reads and writes of a regular file never wait anyway; the flag only
  // kept the open from waiting.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

namespace {

constexpr const char* kRecordingInUse = "another program is recording into it";

// The lock a recording keeps while it is written (Create takes it): false
// when another program holds it; a file system without such locks counts
// as free. The lock lasts as long as the descriptor.
bool TakeRecordingLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

// Puts the stop time at `end`, where the interrupted recording open on fd
// (read and write) ends its whole records, dropping a record cut in its
// write. Empty on success, else why the file was left as it was.
std::string CompleteInterrupted(int fd, int64_t size, int64_t end, const uint8_t (&stop)[8]) {
  if (!TakeRecordingLock(fd)) return kRecordingInUse;
  errno = 0;
  // The stop time goes over the cut record's first bytes, so the file is
  // never shorter than it was until it is complete.
  if (::pwrite(fd, stop, 8, static_cast<off_t>(end)) != 8) {
    const std::string reason = errno != 0 ? SysReason() : "short write";
    // Back to the bytes it had; if even that fails, the cut record's bytes
    // are all that changed.
    const int restored = ::ftruncate(fd, static_cast<off_t>(size));
    (void)restored;
    return reason;
  }
  if (::ftruncate(fd, static_cast<off_t>(end + TrailerSize)) != 0 || ::fdatasync(fd) != 0) return SysReason();
  return {};
}

EFileError NotARecording(const std::string& path, const std::string& why) {
  return EFileError("The file \"" + path + "\" is not a recording: " + why + ".");
}

}  // namespace

std::unique_ptr<RecordingStream> RecordingStream::Open(const std::string& path) {
  return std::unique_ptr<RecordingStream>(new RecordingStream(OpenRegular(path, O_RDONLY, "open"), path, false));
}

std::unique_ptr<RecordingStream> RecordingStream::OpenRecording(const std::string& path, TInterruption& found) {
  found = TInterruption{};
  std::unique_ptr<RecordingStream> s = Open(path);
  const int64_t size = s->FileSize();

  // The start time and the first records, all in the first page of the
  // file, which the first page shown reads again.
  uint8_t head[HeaderSize + RecordSize * PlausibleRecords];
  const std::size_t got = s->ReadAt(0, head, static_cast<std::size_t>(std::min<int64_t>(size, sizeof head)));
  if (got < HeaderSize)
    throw NotARecording(path, "it holds " + std::to_string(got) + (got == 1 ? " byte" : " bytes") +
                                  ", fewer than the 8 of a start time");
  const double start = DecodeDouble(head);
  if (!IsTimeOfDay(start)) throw NotARecording(path, "its first 8 bytes are no start time (a time of day)");

  int64_t n = InterruptedRecordCount(size);
  if (n < 0) {
    // The complete layout, unless its last 8 bytes are no stop time: those
    // of a record cut 8 bytes into its write.
    uint8_t last[8];
    if (s->ReadAt(size - TrailerSize, last, 8) == 8 && !IsTimeOfDay(DecodeDouble(last))) n = rec::RecordCount(size);
  }
  const int64_t whole = n >= 0 ? n : rec::RecordCount(size);
  const int64_t checked = std::min<int64_t>(whole, (static_cast<int64_t>(got) - HeaderSize) / RecordSize);
  for (int64_t k = 1; k < checked; ++k) {
    const uint32_t before = GetU32(head + HeaderSize + RecordSize * (k - 1));
    const uint32_t after = GetU32(head + HeaderSize + RecordSize * k);
    if (static_cast<int32_t>(after - before) < 0)
      throw NotARecording(path, "the times of its records run backwards (record " + std::to_string(k + 1) +
                                    " is earlier than record " + std::to_string(k) + ")");
  }
  if (n < 0) return s;
  found.Interrupted = true;
  found.Records = n;
  found.CutBytes = size - HeaderSize - RecordSize * n;

  // Its stop time: the start time plus the last record's TimeMs, written to
  // the file where it can be, else held in memory.
  const int64_t end = HeaderSize + RecordSize * n;
  uint8_t last[4] = {};
  const bool lastRead = n == 0 || s->ReadAt(end - RecordSize, last, 4) == 4;
  EncodeDouble(CompletedStopTime(start, GetU32(last)), s->stopBytes_);

  const int rw = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (rw < 0) {
    found.Reason = SysReason();
  } else {
    // The name must still lead to the file opened for reading.
    struct stat st, mine;
    if (!lastRead || ::fstat(rw, &st) != 0 || ::fstat(s->fd_, &mine) != 0 || st.st_ino != mine.st_ino ||
        st.st_dev != mine.st_dev)
      found.Reason = "the file changed while it was opened";
    else
      found.Reason = CompleteInterrupted(rw, size, end, s->stopBytes_);
    ::close(rw);
  }
  if (found.Reason.empty()) {
    found.Completed = true;
    return s;
  }
  // Read as it is: the records, then the stop time that only memory holds.
  s->virtualStop_ = true;
  return s;
}

std::string RecordingInUseError(const std::string& path) {
  return "Unable to create file \"" + path + "\": " + kRecordingInUse;
}

bool RecordingInUse(const std::string& path) {
  int fd = -1;
  try {
    fd = OpenRegular(path, O_RDONLY, "open");
  } catch (const EFileError&) {
    return false;
  }
  const bool free = TakeRecordingLock(fd);
  ::close(fd);
  return !free;
}

std::unique_ptr<RecordingStream> RecordingStream::Create(const std::string& path) {
  const int fd = OpenRegular(path, O_RDWR | O_CREAT, "create");
  // Asked before a byte changes: a file another program is recording into
  // is left to it whole.
  if (!TakeRecordingLock(fd)) {
    ::close(fd);
    throw EFileError(RecordingInUseError(path));
  }
  if (::ftruncate(fd, 0) != 0) {
    const std::string reason = SysReason();
    ::close(fd);
    throw EFileError("Unable to create file \"" + path + "\": " + reason);
  }
  return std::unique_ptr<RecordingStream>(new RecordingStream(fd, path, true));
}

void RecordingStream::Truncate(int64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
    throw EFileError("Stream write error: \"" + path_ + "\": " + SysReason());
}

namespace {

std::mutex syncWatchMutex;
TSyncWatch syncWatch;

void Synced(const std::string& path) {
  std::lock_guard<std::mutex> lock(syncWatchMutex);
  if (syncWatch) syncWatch(path);
}

// Puts the file at path on the disk, and the folder that names it, which
// for a file just created holds the only way to it. Empty on success, else
// why not. A folder whose file system cannot sync (EINVAL) is no failure.
std::string SyncFileAt(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return SysReason();
  struct stat st;
  std::string error;
  if (::fstat(fd, &st) != 0) error = SysReason();
  else if (!S_ISREG(st.st_mode)) error = "it is not a regular file";
  else if (::fdatasync(fd) != 0) error = SysReason();
  ::close(fd);
  if (!error.empty()) return error;
  const std::string folder = rt::ExtractFilePath(path);
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return SysReason();
  if (::fsync(dir) != 0 && errno != EINVAL) error = SysReason();
  ::close(dir);
  if (error.empty()) Synced(path);
  return error;
}

}  // namespace

TSyncWatch SetSyncWatch(TSyncWatch watch) {
  std::lock_guard<std::mutex> lock(syncWatchMutex);
  std::swap(syncWatch, watch);
  return watch;
}

void RecordingStream::Sync() {
  if (::fdatasync(fd_) != 0) throw EFileError("Stream write error: \"" + path_ + "\": " + SysReason());
  Synced(path_);
}

void RecordingStream::StartFlushing(int periodMs) {
  StopFlushing();
  flushStop_ = false;
  flusher_ = std::thread([this, periodMs] {
    const auto period = std::chrono::milliseconds(periodMs);
    auto due = std::chrono::steady_clock::now() + period;
    std::unique_lock<std::mutex> lock(flushMutex_);
    for (;;) {
      flushWake_.wait_until(lock, due, [this] { return flushStop_ || !companions_.empty(); });
      // Companions handed over before the stop still reach the disk.
      if (flushStop_ && companions_.empty()) break;
      std::vector<std::string> files;
      files.swap(companions_);
      const bool recordingDue = !flushStop_ && std::chrono::steady_clock::now() >= due;
      lock.unlock();
      // A failure shows again at Stop, which writes and syncs everything
      // once more.
      for (const std::string& file : files) SyncFileAt(file);
      if (recordingDue) {
        if (::fdatasync(fd_) == 0) Synced(path_);
        due = std::chrono::steady_clock::now() + period;
      }
      lock.lock();
    }
  });
}

void RecordingStream::StopFlushing() {
  if (!flusher_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(flushMutex_);
    flushStop_ = true;
  }
  flushWake_.notify_all();
  flusher_.join();
}

void RecordingStream::SyncCompanion(const std::string& path) {
  if (flusher_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(flushMutex_);
      if (std::find(companions_.begin(), companions_.end(), path) == companions_.end()) companions_.push_back(path);
    }
    flushWake_.notify_all();
    return;
  }
  const std::string error = SyncFileAt(path);
  if (!error.empty()) throw EFileError("Stream write error: \"" + path + "\": " + error);
}

int64_t RecordingStream::FileSize() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) throw EFileError("Unable to read the size of \"" + path_ + "\": " + SysReason());
  return static_cast<int64_t>(st.st_size);
}

int64_t RecordingStream::Size() const {
  const int64_t size = FileSize();
  if (!virtualStop_ || size < HeaderSize) return size;
  return HeaderSize + (size - HeaderSize) / RecordSize * RecordSize + TrailerSize;
}

void RecordingStream::Seek(int64_t offset) {
  if (offset < 0) throw std::invalid_argument("Seek before the start of \"" + path_ + "\"");
  pos_ = offset;
}

std::size_t RecordingStream::ReadAt(int64_t offset, void* buf, std::size_t n) const {
  auto* p = static_cast<uint8_t*>(buf);
  if (!virtualStop_) return ReadFile(offset, p, n);
  // A stop time held in memory stands where the whole records end.
  const int64_t end = Size() - TrailerSize;
  std::size_t got = 0;
  if (offset < end) {
    const auto inFile = static_cast<std::size_t>(std::min<int64_t>(static_cast<int64_t>(n), end - offset));
    got = ReadFile(offset, p, inFile);
    if (got < inFile) return got;
  }
  for (; got < n && offset + static_cast<int64_t>(got) < end + TrailerSize; ++got)
    p[got] = stopBytes_[offset + static_cast<int64_t>(got) - end];
  return got;
}

std::size_t RecordingStream::ReadFile(int64_t offset, uint8_t* p, std::size_t n) const {
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd_, p + got, n - got, static_cast<off_t>(offset + static_cast<int64_t>(got)));
    if (r < 0) {
      if (errno == EINTR) continue;
      throw EFileError("Stream read error: \"" + path_ + "\": " + SysReason());
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

std::size_t RecordingStream::Read(void* buf, std::size_t n) {
  std::size_t got = ReadAt(pos_, buf, n);
  pos_ += static_cast<int64_t>(got);
  return got;
}

bool RecordingStream::ReadCached(void* buf, std::size_t n) {
  iovec v{buf, n};
  ssize_t r;
  do {
    r = ::preadv2(fd_, &v, 1, static_cast<off_t>(pos_), RWF_NOWAIT);
  } while (r < 0 && errno == EINTR);
  if (r < 0 || static_cast<std::size_t>(r) != n) return false;
  pos_ += static_cast<int64_t>(n);
  return true;
}

void RecordingStream::WillNeed(int64_t offset, int64_t n) const {
  if (offset >= 0 && n > 0) ::posix_fadvise(fd_, static_cast<off_t>(offset), static_cast<off_t>(n), POSIX_FADV_WILLNEED);
}

void RecordingStream::ReadBuffer(void* buf, std::size_t n) {
  // Read into a scratch copy first so that a short read changes nothing.
  std::vector<uint8_t> tmp(n);
  if (ReadAt(pos_, tmp.data(), n) != n) throw EFileError("Stream read error: \"" + path_ + "\": end of file");
  if (n > 0) std::memcpy(buf, tmp.data(), n);
  pos_ += static_cast<int64_t>(n);
}

// Writes all n bytes at `offset`, or throws EFileError naming `path`.
static void WriteAllAt(int fd, const std::string& path, int64_t offset, const void* buf, std::size_t n) {
  std::size_t done = 0;
  const auto* p = static_cast<const uint8_t*>(buf);
  while (done < n) {
    ssize_t r = ::pwrite(fd, p + done, n - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (r < 0) {
      if (errno == EINTR) continue;
      throw EFileError("Stream write error: \"" + path + "\": " + SysReason());
    }
    done += static_cast<std::size_t>(r);
  }
}

void RecordingStream::Write(const void* buf, std::size_t n) {
  if (!writable_) throw EFileError("Stream write error: \"" + path_ + "\" is open for reading only");
  WriteAllAt(fd_, path_, pos_, buf, n);
  pos_ += static_cast<int64_t>(n);
}

std::unique_ptr<RecordWriter> RecordingStream::MakeRecordWriter() const {
  if (!writable_) throw EFileError("Stream write error: \"" + path_ + "\" is open for reading only");
  const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) throw EFileError("Stream write error: \"" + path_ + "\": " + SysReason());
  return std::unique_ptr<RecordWriter>(new RecordWriter(fd, path_));
}

RecordWriter::RecordWriter(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

RecordWriter::~RecordWriter() { ::close(fd_); }

void RecordWriter::WriteRecordAt(int64_t offset, const SampleRecord& r) {
  uint8_t b[RecordSize];
  EncodeRecord(r, b);
  WriteAllAt(fd_, path_, offset, b, RecordSize);
}

void RecordWriter::Truncate(int64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    // Nothing better is left to do: the caller is reporting a write error.
  }
}

bool RecordingStream::TryReadDouble(double& v) {
  uint8_t b[8];
  if (ReadAt(pos_, b, 8) != 8) return false;
  v = DecodeDouble(b);
  pos_ += 8;
  return true;
}

bool RecordingStream::TryReadTimeMs(uint32_t& t) {
  uint8_t b[4];
  if (ReadAt(pos_, b, 4) != 4) return false;
  t = GetU32(b);
  pos_ += 4;
  return true;
}

double RecordingStream::ReadDouble() {
  double v;
  if (!TryReadDouble(v)) throw EFileError("Stream read error: \"" + path_ + "\": end of file");
  return v;
}

void RecordingStream::WriteDouble(double v) {
  uint8_t b[8];
  EncodeDouble(v, b);
  Write(b, 8);
}

void RecordingStream::WriteRecord(const SampleRecord& r) {
  // One write per record: a tick either reaches the file whole or not at all.
  uint8_t b[RecordSize];
  EncodeRecord(r, b);
  Write(b, RecordSize);
}

int64_t RecordingStream::RecordsLeft() const {
  const int64_t bytes = HeaderSize + RecordSize * RecordCount() - pos_;
  return bytes > 0 ? bytes / RecordSize : 0;
}

std::span<const uint8_t> RecordingStream::ReadRecordBlock(int32_t n) {
  const int32_t want = std::clamp(n, 0, TData::Capacity);
  const std::size_t bytes = static_cast<std::size_t>(want) * RecordSize;
  if (buf_.size() < bytes) buf_.resize(bytes);
  const std::size_t got = ReadAt(pos_, buf_.data(), bytes);
  const std::size_t whole = got / RecordSize * RecordSize;
  pos_ += static_cast<int64_t>(whole);
  return {buf_.data(), whole};
}

int32_t RecordingStream::ReadRecords(SampleRecord* out, int32_t n) {
  int32_t done = 0;
  while (done < n) {
    const int32_t chunk = std::min(n - done, TData::Capacity);
    const std::span<const uint8_t> block = ReadRecordBlock(chunk);
    const auto whole = static_cast<int32_t>(block.size() / RecordSize);
    for (int32_t i = 0; i < whole; ++i) out[done + i] = DecodeRecord(block.data() + RecordSize * i);
    done += whole;
    if (whole < chunk) break;
  }
  return done;
}

bool RecordingStream::ReadStartTime(double& t) const {
  uint8_t b[8];
  if (ReadAt(0, b, 8) != 8) return false;
  t = DecodeDouble(b);
  return true;
}

bool RecordingStream::ReadStopTime(double& t) const {
  const int64_t size = Size();
  uint8_t b[8];
  if (size < 8 || ReadAt(size - 8, b, 8) != 8) return false;
  t = DecodeDouble(b);
  return true;
}

int32_t Load(RecordingStream& stream, const double* a, const double* b, TData& data) {
  if (data.PointCount < 1) return 0;
  if (data.PointCount > TData::Capacity) data.PointCount = TData::Capacity;
  const int32_t want = data.PointCount;

  const auto left = static_cast<int32_t>(std::min<int64_t>(want, stream.RecordsLeft()));
  const std::span<const uint8_t> block = stream.ReadRecordBlock(left);
  const auto got = static_cast<int32_t>(block.size() / RecordSize);
  double* values[4] = {data.SampleValue1, data.SampleValue2, data.SampleValue3, data.SampleValue4};
  for (int32_t i = 0; i < got; ++i) {
    const SampleRecord r = DecodeRecord(block.data() + RecordSize * i);
    data.SampleTime[i] = r.TimeMs / 1000.0;
    for (int ch = 0; ch < 4; ++ch) values[ch][i] = Calibrate(r.Value[ch], a[ch], b[ch]);
  }
  if (got < want) data.PointCount = got;
  return got;
}

int64_t AppendStopTime(RecordingStream& stream, int64_t& end, double stopTime, std::string& error) {
  for (int64_t dropped = 0;; ++dropped) {
    try {
      stream.Seek(end);
      stream.WriteDouble(stopTime);
      return dropped;
    } catch (const EFileError& e) {
      if (error.empty()) error = e.what();
    }
    // The stop time may have gone in part: back to the last whole record,
    // and one more.
    try {
      if (end <= HeaderSize) {
        stream.Truncate(HeaderSize);
        return -1;
      }
      stream.Truncate(end - RecordSize);
      end -= RecordSize;
    } catch (const EFileError&) {
      return -1;
    }
  }
}

void WriteRecordingFile(const std::string& path, double startTime, const SampleRecord* records, int64_t n,
                        double stopTime) {
  if (n < 0) n = 0;
  std::vector<uint8_t> bytes(static_cast<std::size_t>(HeaderSize + RecordSize * n + TrailerSize));
  EncodeDouble(startTime, bytes.data());
  for (int64_t k = 0; k < n; ++k) EncodeRecord(records[k], bytes.data() + HeaderSize + RecordSize * k);
  EncodeDouble(stopTime, bytes.data() + HeaderSize + RecordSize * n);
  auto s = RecordingStream::Create(path);
  s->Write(bytes.data(), bytes.size());
}

}  // namespace rec

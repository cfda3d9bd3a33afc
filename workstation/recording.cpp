#include "workstation/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
  // Find the lead byte of the last character (at most 3 continuation bytes
  // follow one) and drop that character if its sequence is not complete.
  std::size_t n = s.size();
  std::size_t lead = n;
  for (std::size_t back = 1; back <= 4 && back <= n; ++back) {
    const auto c = static_cast<uint8_t>(s[n - back]);
    if ((c & 0xC0) != 0x80) {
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
  if (lead + need > n) s = s.substr(0, lead);
  return s;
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

RecordingStream::~RecordingStream() { ::close(fd_); }

std::unique_ptr<RecordingStream> RecordingStream::Open(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EFileError("Unable to open file \"" + path + "\": " + SysReason());
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw EFileError("Unable to open file \"" + path + "\": " + std::strerror(EISDIR));
  }
  return std::unique_ptr<RecordingStream>(new RecordingStream(fd, path, false));
}

std::unique_ptr<RecordingStream> RecordingStream::Create(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw EFileError("Unable to create file \"" + path + "\": " + SysReason());
  return std::unique_ptr<RecordingStream>(new RecordingStream(fd, path, true));
}

int64_t RecordingStream::Size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) throw EFileError("Unable to read the size of \"" + path_ + "\": " + SysReason());
  return static_cast<int64_t>(st.st_size);
}

void RecordingStream::Seek(int64_t offset) {
  if (offset < 0) throw std::invalid_argument("Seek before the start of \"" + path_ + "\"");
  pos_ = offset;
}

std::size_t RecordingStream::ReadAt(int64_t offset, void* buf, std::size_t n) const {
  std::size_t got = 0;
  auto* p = static_cast<uint8_t*>(buf);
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

void RecordingStream::ReadBuffer(void* buf, std::size_t n) {
  // Read into a scratch copy first so that a short read changes nothing.
  std::vector<uint8_t> tmp(n);
  if (ReadAt(pos_, tmp.data(), n) != n) throw EFileError("Stream read error: \"" + path_ + "\": end of file");
  if (n > 0) std::memcpy(buf, tmp.data(), n);
  pos_ += static_cast<int64_t>(n);
}

void RecordingStream::Write(const void* buf, std::size_t n) {
  if (!writable_) throw EFileError("Stream write error: \"" + path_ + "\" is open for reading only");
  std::size_t done = 0;
  const auto* p = static_cast<const uint8_t*>(buf);
  while (done < n) {
    ssize_t r = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(pos_ + static_cast<int64_t>(done)));
    if (r < 0) {
      if (errno == EINTR) continue;
      throw EFileError("Stream write error: \"" + path_ + "\": " + SysReason());
    }
    done += static_cast<std::size_t>(r);
  }
  pos_ += static_cast<int64_t>(n);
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

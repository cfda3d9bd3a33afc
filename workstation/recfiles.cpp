#include "workstation/recfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "runtime/files.h"
#include "runtime/textconv.h"
#include "workstation/physfiles.h"

namespace rec {

namespace {

std::string Reason(int err) { return std::strerror(err); }

void PutI32(uint8_t* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetI32(const uint8_t* p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

// Owns a descriptor for the length of one read or write pass.
struct Fd {
  int fd;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

// Writes the bytes as the whole content of path, creating it when missing.
// The old content is overwritten in place and cut to the new length only
// afterwards, so a program killed in the middle leaves the old bytes or the
// new ones, never an empty file (an event file always has its full size).
// Anything but a regular file is refused before a byte is written; any
// failure, closing included, throws.
void WriteWholeFile(const std::string& path, const void* data, std::size_t n) {
  Fd f(OpenRegular(path, O_WRONLY | O_CREAT, "create"));
  const auto* p = static_cast<const uint8_t*>(data);
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = ::pwrite(f.fd, p + done, n - done, static_cast<off_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      throw EFileError("Stream write error: \"" + path + "\": " + Reason(errno));
    }
    done += static_cast<std::size_t>(r);
  }
  if (::ftruncate(f.fd, static_cast<off_t>(n)) != 0)
    throw EFileError("Stream write error: \"" + path + "\": " + Reason(errno));
  const int fd = f.fd;
  f.fd = -1;
  if (::close(fd) != 0) throw EFileError("Stream write error: \"" + path + "\": " + Reason(errno));
}

// Opens path for reading; -1 when no file of that name exists, throws when it
// exists but cannot be opened. A directory of that name (also through a
// symbolic link) is no file: it counts as missing, as the runtime's file
// existence test has it, so the caller reports the missing companion. A
// named pipe or a device is refused with an error naming it, without
// waiting for a writer.
int OpenExisting(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return -1;
    throw EFileError("Unable to open file \"" + path + "\": " + Reason(errno));
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw EFileError("Unable to open file \"" + path + "\": it is not a regular file");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// One read call's worth, retried on interruption; 0 at the end of the file.
std::size_t ReadSome(int fd, const std::string& path, uint8_t* buf, std::size_t n) {
  for (;;) {
    ssize_t r = ::read(fd, buf, n);
    if (r >= 0) return static_cast<std::size_t>(r);
    if (errno != EINTR) throw EFileError("Stream read error: \"" + path + "\": " + Reason(errno));
  }
}

}  // namespace

void EncodeEvents(const TPhysEvent& table, uint8_t* out) {
  std::memset(out, 0, EventFileSize);
  PutI32(out, std::clamp(table.Count, 0, TPhysEvent::Slots));
  for (int i = 0; i < TPhysEvent::Slots; ++i) {
    EncodeDouble(table.Times[i], out + EventTimesOffset + 8 * i);
    uint8_t* slot = out + EventTextsOffset + EventTextSlot * i;
    const std::string_view text = table.Texts[i].view();
    slot[0] = static_cast<uint8_t>(text.size());
    std::memcpy(slot + 1, text.data(), text.size());
  }
}

void DecodeEvents(const uint8_t* in, std::size_t n, TPhysEvent& table) {
  table.Clear();
  n = std::min(n, EventFileSize);
  if (n < 4) return;
  int32_t count = std::clamp(GetI32(in), 0, TPhysEvent::Slots);
  const auto timesPresent = static_cast<int32_t>(std::min<std::size_t>((n - EventTimesOffset) / 8, TPhysEvent::Slots));
  count = std::min(count, timesPresent);
  for (int32_t i = 0; i < timesPresent; ++i) table.Times[i] = DecodeDouble(in + EventTimesOffset + 8 * i);
  for (int i = 0; i < TPhysEvent::Slots; ++i) {
    const std::size_t slot = EventTextsOffset + EventTextSlot * static_cast<std::size_t>(i);
    if (slot >= n) break;
    const std::size_t len = std::min<std::size_t>(in[slot], n - slot - 1);
    table.Texts[i] = std::string_view(reinterpret_cast<const char*>(in + slot + 1), len);
  }
  table.Count = count;
}

void WriteEventFile(const std::string& path, const TPhysEvent& table) {
  std::vector<uint8_t> bytes(EventFileSize);
  EncodeEvents(table, bytes.data());
  WriteWholeFile(path, bytes.data(), bytes.size());
}

bool ReadEventFile(const std::string& path, TPhysEvent& table) {
  Fd f(OpenExisting(path));
  if (f.fd < 0) {
    table.Clear();
    return false;
  }
  std::vector<uint8_t> bytes(EventFileSize);
  std::size_t got = 0;
  while (got < EventFileSize) {
    const std::size_t r = ReadSome(f.fd, path, bytes.data() + got, EventFileSize - got);
    if (r == 0) break;
    got += r;
  }
  DecodeEvents(bytes.data(), got, table);
  return true;
}

void WriteDescriptionFile(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  WriteWholeFile(path, text.data(), text.size());
}

bool ReadDescriptionFile(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  Fd f(OpenExisting(path));
  if (f.fd < 0) return false;
  std::string cur;
  bool afterCr = false;  // a LF right after a CR belongs to the same line end
  uint8_t buf[16384];
  for (;;) {
    std::size_t r;
    try {
      r = ReadSome(f.fd, path, buf, sizeof buf);
    } catch (...) {
      if (!cur.empty()) lines.push_back(cur);
      throw;
    }
    if (r == 0) break;
    for (std::size_t i = 0; i < r; ++i) {
      const char c = static_cast<char>(buf[i]);
      if (c == '\n' && afterCr) {
        afterCr = false;
        continue;
      }
      afterCr = c == '\r';
      if (c == '\n' || c == '\r') {
        lines.push_back(std::move(cur));
        cur.clear();
      } else {
        cur += c;
      }
    }
  }
  // A last line without its line end still counts; an empty file is one empty line.
  if (!cur.empty() || lines.empty()) lines.push_back(std::move(cur));
  return true;
}

std::string EventFileName(const std::string& dataFileName) { return PHYSFUNCS::EXTRACTMEXT(dataFileName) + ".evt"; }

std::string InfoFileName(const std::string& dataFileName) { return PHYSFUNCS::EXTRACTMEXT(dataFileName) + ".txt"; }

namespace {

namespace fs = std::filesystem;

// Whether two names lead to one file: the same file when both exist (hard
// links, symbolic links and other spellings included), else the same name
// in one folder, so that a companion not yet written is found as well.
bool SamePlace(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec) && !ec) return true;
  const fs::path pa(a), pb(b);
  if (pa.filename() != pb.filename()) return false;
  const fs::path da = pa.parent_path().empty() ? fs::path(".") : pa.parent_path();
  const fs::path db = pb.parent_path().empty() ? fs::path(".") : pb.parent_path();
  if (fs::equivalent(da, db, ec) && !ec) return true;
  auto place = [](const fs::path& p) {
    std::error_code e;
    return fs::absolute(p, e).lexically_normal();
  };
  return place(pa) == place(pb);
}

bool IsCompanionName(const std::string& path) {
  const std::string ext = rt::ExtractFileExt(path);
  return path.size() >= 4 && (rt::SameText(ext, ".txt") || rt::SameText(ext, ".evt"));
}

// A recording of the companion's stem that another program holds: any
// name of the stem and four bytes more in its folder, as EXTRACTMEXT names
// companions whatever the recording's extension.
std::string HeldRecordingOfStem(const std::string& stem) {
  const fs::path p(stem);
  const std::string name = p.filename().string();
  const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() != name.size() + 4 || entry.compare(0, name.size(), name) != 0) continue;
    const std::string candidate = stem + entry.substr(name.size());
    if (RecordingInUse(candidate)) return candidate;
  }
  return {};
}

}  // namespace

std::string RecordingOf(const std::string& path, const std::string& openRecording) {
  if (!openRecording.empty()) {
    if (SamePlace(path, openRecording)) return openRecording;
    if (openRecording.size() >= 4 &&
        (SamePlace(path, EventFileName(openRecording)) || SamePlace(path, InfoFileName(openRecording))))
      return openRecording;
  }
  if (RecordingInUse(path)) return path;
  if (!IsCompanionName(path)) return {};
  const std::string stem = PHYSFUNCS::EXTRACTMEXT(path);
  std::error_code ec;
  for (const char* ext : {".dat", ".DAT"})
    if (fs::is_regular_file(stem + ext, ec)) return stem + ext;
  return HeldRecordingOfStem(stem);
}

void SaveMsg(const std::string& dataFileName, const TPhysEvent& eventTable) {
  WriteEventFile(EventFileName(dataFileName), eventTable);
}

void SaveInfo(const std::string& dataFileName, const std::vector<std::string>& memo) {
  WriteDescriptionFile(InfoFileName(dataFileName), memo);
}

bool ShowInfo(const std::string& dataFileName, std::vector<std::string>& memo) {
  return ReadDescriptionFile(InfoFileName(dataFileName), memo);
}

bool LoadMsg(const std::string& dataFileName, TPhysEvent& eventTable) {
  return ReadEventFile(EventFileName(dataFileName), eventTable);
}

}  // namespace rec

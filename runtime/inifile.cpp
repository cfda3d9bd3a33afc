/*
 * Holds an INI file as a vector of lines, which Classify tags as a section header, a key or other
 * text, each with its trimmed name. The constructor reads and splits the file once. Lookups walk
 * the lines in order, tracking the last header seen, and writes edit, insert or erase lines and
 * set dirty_. UpdateFile joins the texts and replaces the file through a temporary file beside it,
 * or rewrites it in place. A loadError_ set while loading blocks every later write to disk.
 */
#include "runtime/inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "runtime/files.h"
#include "runtime/textconv.h"

namespace rt {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Two characters are needed so that a lone quote is not taken as both ends: "'" reads as itself,
// while "''" reads as empty.
bool Enclosed(std::string_view v) { return v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front(); }

std::string_view DecodeValue(std::string_view raw) {
    std::string_view v = TrimBlanks(raw);
    if (Enclosed(v)) v = v.substr(1, v.size() - 2);
    return v;
}

std::string EncodeValue(std::string_view value) {
    // Quotes are added when trimming would change the value, or when reading would strip quotes
    // that belong to it. For example, "x" with its quotes is written as ""x"", and DecodeValue
    // removes only the outer pair.
    if (TrimBlanks(value).size() != value.size() || Enclosed(value)) {
        std::string quoted;
        quoted.reserve(value.size() + 2);
        quoted.append(1, '"').append(value).append(1, '"');
        return quoted;
    }
    return std::string(value);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Returns the trimmed name that is stored. A "]" or a line break would end or split the header
// when the file is read back, and FindKey never matches an empty name.
std::string_view CheckSection(std::string_view section) {
    const std::string_view s = TrimBlanks(section);
    if (s.empty() || HasLineBreak(s) || s.find(']') != std::string_view::npos)
        throw std::invalid_argument("invalid INI section name \"" + std::string(section) + "\"");
    return s;
}

// Each refused form would read back as something else: an "=" would move the split between key and
// value, a leading "[" makes a header, and a leading ";" makes a comment.
std::string_view CheckKey(std::string_view key) {
    const std::string_view k = TrimBlanks(key);
    if (k.empty() || HasLineBreak(k) || k.find('=') != std::string_view::npos || k.front() == '[' || k.front() == ';')
        throw std::invalid_argument("invalid INI key name \"" + std::string(key) + "\"");
    return k;
}

std::string ErrnoText(int err) { return std::strerror(err); }

[[noreturn]] void CreateFailed(const std::string& path, const std::string& reason) {
    throw EFCreateError("Unable to create file \"" + path + "\": " + reason);
}

// write may take only part of the buffer, so the loop resumes at the first unwritten byte and
// retries calls cut short by a signal. Any other failure leaves errno for the caller.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// The text is kept unchanged for writing back; only kind and name are derived from it. A header
// needs a "]" after the "[", and anything after the first "]" is ignored. A key line splits at its
// first "=", so "a=b=c" is key a with value "b=c", and "=x" stays Other.
TIniFile::Line TIniFile::Classify(std::string text, bool first) {
    Line line;
    std::string_view t = text;
    if (first && t.substr(0, kUtf8Bom.size()) == kUtf8Bom) t.remove_prefix(kUtf8Bom.size());
    t = TrimBlanks(t);
    if (!t.empty() && t.front() == '[') {
        const size_t close = t.find(']');
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            line.name = std::string(TrimBlanks(t.substr(1, close - 1)));
        }
    } else if (!t.empty() && t.front() != ';') {
        const size_t eq = t.find('=');
        if (eq != std::string_view::npos) {
            const std::string_view key = TrimBlanks(t.substr(0, eq));
            if (!key.empty()) {
                line.kind = Kind::Key;
                line.name = std::string(key);
            }
        }
    }
    line.text = std::move(text);
    return line;
}

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    // A named pipe must not hold the program until something writes to it.
    const int fd = ::open(fileName_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file, or a folder on the way that is missing, is an empty
        // file; anything else must not be overwritten unseen.
        if (errno != ENOENT && errno != ENOTDIR) loadError_ = ErrnoText(errno);
        return;
    }
    struct stat st {};
    // Only a regular file is read. A folder, pipe or device leaves lines_ empty with loadError_
    // set, so UpdateFile will not replace it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        loadError_ = "it is not a regular file";
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string data;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            loadError_ = ErrnoText(errno);
            // A read that fails partway discards what was read, so the object holds either the
            // whole file or nothing.
            data.clear();
            break;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);

    // A line ends at LF, CR LF or a lone CR, so no value ever holds a line
    // break that the writer would refuse to write back.
    size_t start = 0;
    // Example: "a" CR LF "b" CR "c" LF gives the lines a, b and c. A final line break adds no
    // empty line, because start then equals data.size().
    while (start < data.size()) {
        size_t end = data.find_first_of("\r\n", start);
        size_t next = end == std::string::npos ? data.size() : end + 1;
        if (end == std::string::npos) end = data.size();
        else if (data[end] == '\r' && next < data.size() && data[next] == '\n') ++next;
        lines_.push_back(Classify(data.substr(start, end - start), lines_.empty()));
        start = next;
    }
}

TIniFile::~TIniFile() {
    // With nothing pending there is no write at all, so an object that is only read never touches
    // the disk.
    if (!dirty_) return;
    try {
        UpdateFile();
    } catch (...) {
        // A destructor cannot report; UpdateFile() is the call that does.
    }
}

// inSection is reset at every header, so a section that occurs twice is searched in each
// occurrence, and the first matching key in file order wins.
long TIniFile::FindKey(std::string_view section, std::string_view key) const {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    if (section.empty() || key.empty()) return -1;
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Kind::Section)
            inSection = SameText(l.name, section);
        else if (inSection && l.kind == Kind::Key && SameText(l.name, key))
            return static_cast<long>(i);
    }
    return -1;
}

void TIniFile::SetLine(size_t index, std::string text) {
    // Identical text leaves dirty_ as it was, so storing the same value again causes no disk
    // write.
    if (lines_[index].text == text) return;
    lines_[index] = Classify(std::move(text), index == 0);
    dirty_ = true;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    const long i = FindKey(section, key);
    if (i < 0) return std::string(def);
    const std::string& text = lines_[static_cast<size_t>(i)].text;
    // A Key line always holds "=", and everything after the first one is the value. For example,
    // k= 'a' reads as a, and k=a;b reads as a;b.
    return std::string(DecodeValue(std::string_view(text).substr(text.find('=') + 1)));
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
    if (!ValueExists(section, key)) return def;
    return StrToIntDef(ReadString(section, key, ""), def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    const std::string v = ReadString(section, key, "");
    if (v.empty()) return def;
    return v[0] == '1';
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
    if (!ValueExists(section, key)) return def;
    return StrToFloat(ReadString(section, key, ""));
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // All checks run before any line changes, so a refused call leaves the lines as they were.
    const std::string_view sec = CheckSection(section);
    const std::string_view k = CheckKey(key);
    if (HasLineBreak(value)) throw std::invalid_argument("INI value of \"" + std::string(k) + "\" holds a line break");
    // An empty value is stored as no line at all, so ReadString afterwards returns its default
    // rather than the empty text.
    if (value.empty()) {
        DeleteKey(sec, k);
        return;
    }
    const std::string encoded = EncodeValue(value);
    const long found = FindKey(sec, k);
    if (found >= 0) {
        // The file's own spelling of the key stays.
        const size_t i = static_cast<size_t>(found);
        SetLine(i, lines_[i].name + "=" + encoded);
        return;
    }
    std::string newLine = std::string(k) + "=" + encoded;
    // Only the first header of the section in file order receives the key. insertAt starts just
    // after the header and moves past each key up to the next header. Example: for the lines [S],
    // a=1, ;note, [T], the new key goes to index 2, before ;note.
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::Section || !SameText(lines_[i].name, sec)) continue;
        size_t insertAt = i + 1;
        for (size_t j = i + 1; j < lines_.size() && lines_[j].kind != Kind::Section; ++j)
            if (lines_[j].kind == Kind::Key) insertAt = j + 1;
        lines_.insert(lines_.begin() + static_cast<long>(insertAt), Classify(std::move(newLine), false));
        dirty_ = true;
        return;
    }
    // A blank line separates the new section from nonblank text before it; an empty file, or one
    // that ends in a blank line, gets none.
    if (!lines_.empty() && !TrimBlanks(lines_.back().text).empty()) lines_.push_back(Classify(std::string(), false));
    std::string header;
    header.reserve(sec.size() + 2);
    header.append(1, '[').append(sec).append(1, ']');
    lines_.push_back(Classify(std::move(header), lines_.empty()));
    lines_.push_back(Classify(std::move(newLine), false));
    dirty_ = true;
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, BoolToStr(value));
}

void TIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
    WriteString(section, key, FloatToStr(value));
}

bool TIniFile::SectionExists(std::string_view section) const {
    section = TrimBlanks(section);
    for (const Line& l : lines_)
        if (l.kind == Kind::Section && SameText(l.name, section)) return true;
    return false;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const { return FindKey(section, key) >= 0; }

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
    section = TrimBlanks(section);
    std::vector<std::string> keys;
    bool inSection = false;
    for (const Line& l : lines_) {
        if (l.kind == Kind::Section) {
            inSection = SameText(l.name, section);
        } else if (inSection && l.kind == Kind::Key) {
            bool seen = false;
            for (const std::string& k : keys) seen = seen || SameText(k, l.name);
            if (!seen) keys.push_back(l.name);
        }
    }
    return keys;
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> names;
    for (const Line& l : lines_) {
        if (l.kind != Kind::Section) continue;
        bool seen = false;
        for (const std::string& n : names) seen = seen || SameText(n, l.name);
        if (!seen) names.push_back(l.name);
    }
    return names;
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    bool inSection = false;
    // i advances only when no line was removed, because erase moves the next line to index i.
    for (size_t i = 0; i < lines_.size();) {
        const Line& l = lines_[i];
        if (l.kind == Kind::Section) inSection = SameText(l.name, section);
        if (inSection && l.kind == Kind::Key && SameText(l.name, key)) {
            lines_.erase(lines_.begin() + static_cast<long>(i));
            dirty_ = true;
        } else {
            ++i;
        }
    }
}

void TIniFile::EraseSection(std::string_view section) {
    section = TrimBlanks(section);
    bool inSection = false;
    for (size_t i = 0; i < lines_.size();) {
        // inSection stays true until a header with another name, so the header, its keys, and
        // every comment and blank line up to the next section are all removed.
        if (lines_[i].kind == Kind::Section) inSection = SameText(lines_[i].name, section);
        if (inSection) {
            lines_.erase(lines_.begin() + static_cast<long>(i));
            dirty_ = true;
        } else {
            ++i;
        }
    }
}

void TIniFile::UpdateFile() {
    // This returns before the loadError_ check, so an unreadable file with no pending writes
    // raises nothing.
    if (!dirty_) return;
    if (!loadError_.empty()) CreateFailed(fileName_, "the existing file could not be read (" + loadError_ + ")");

    std::string content;
    for (const Line& l : lines_) {
        content += l.text;
        content += '\n';
    }

    // Through a symbolic link, the file it points to is replaced, not the link.
    std::string target = fileName_;
    if (char* real = ::realpath(fileName_.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }

    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        // Nothing to lose: write the new file directly.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) CreateFailed(fileName_, ErrnoText(errno));
        const bool ok = WriteAll(fd, content);
        const int writeErr = errno;
        if (::close(fd) != 0 || !ok) {
            // If the write succeeded, the failure came from close, whose errno is current;
            // otherwise the write's saved error is reported.
            const std::string reason = ErrnoText(ok ? errno : writeErr);
            ::unlink(target.c_str());
            CreateFailed(fileName_, reason);
        }
        dirty_ = false;
        return;
    }

    // A file the user made read-only stays as it is, though the folder
    // would let a new file be renamed over it (and root may write anyway).
    const bool writable = ::geteuid() == 0 ? (st.st_mode & 0222) != 0 : ::access(target.c_str(), W_OK) == 0;
    if (!writable) CreateFailed(fileName_, "the file is read-only; it was left as it was");

    // The old file stays whole until the new one is complete beside it.
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd >= 0) {
        bool ok = ::fchmod(fd, st.st_mode & 07777) == 0;
        // Only root can keep the owner; a file that changes owner is no failure.
        if (::geteuid() == 0 && ::fchown(fd, st.st_uid, st.st_gid) != 0) errno = 0;
        // fsync comes before the rename so the new content is on disk before the name points to
        // it.
        ok = ok && WriteAll(fd, content) && ::fsync(fd) == 0;
        int err = errno;
        if (::close(fd) != 0 && ok) {
            ok = false;
            err = errno;
        }
        // rename replaces the target in one step, so readers see either the old file or the
        // complete new one.
        if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
            ok = false;
            err = errno;
        }
        if (!ok) {
            ::unlink(temp.c_str());
            CreateFailed(fileName_, ErrnoText(err));
        }
        dirty_ = false;
        return;
    }

    // A folder that takes no new files may still hold a writable file.
    const int inPlace = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (inPlace < 0) CreateFailed(fileName_, ErrnoText(errno));
    const bool ok = WriteAll(inPlace, content);
    const int writeErr = errno;
    if (::close(inPlace) != 0 || !ok) CreateFailed(fileName_, ErrnoText(ok ? errno : writeErr));
    dirty_ = false;
}

}  // namespace rt

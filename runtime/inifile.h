// INI text files: the settings file and the calibration coefficient files.
//
// The file is read whole when the object is made; reads and writes work on
// that copy, and the writes reach the disk at UpdateFile() (or, as a last
// resort, in the destructor). So one pass of a hundred writes rewrites the
// file once, and a caller that must know whether the file was written calls
// UpdateFile(), which throws EFCreateError when it cannot be.
//
// The text:
// - "[name]" starts a section; "key=value" is a key of the section above it.
//   Names and values are taken without the blanks around them; section and
//   key names compare without regard to ASCII case.
// - A value wholly enclosed in a pair of double or single quotes reads
//   without them. A value written with blanks at either end, or that itself
//   starts and ends with the same quote, is written inside double quotes, so
//   every text reads back as it was written.
// - Lines starting with ";" are comments. ";" later in a line is part of the
//   value. "#" has no special meaning.
// - A key that occurs twice in a section reads as its first occurrence and is
//   written there; a section that occurs twice is searched in file order, and
//   new keys go to its first occurrence.
// - Every other line (comments, keys before the first section, lines without
//   "=", broken section headers, binary junk) is kept as it is; a line ends
//   at LF, CR LF or a lone CR, and each is written ending with one line feed.
// - A key written again keeps its place; a new key follows the last key of
//   its section; a new section goes to the end of the file, after an empty
//   line. Writing an empty text removes the key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class TIniFile {
public:
    // Reads the file. A missing file reads as empty and is created by the
    // first UpdateFile() after a write. A file that exists but cannot be read
    // also reads as empty, and UpdateFile() then refuses to overwrite it.
    explicit TIniFile(std::string fileName);
    // Writes pending changes; a failure here is swallowed, so callers that
    // care call UpdateFile() first.
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return fileName_; }
    // Why a file that exists could not be read (it reads as empty, and
    // UpdateFile() refuses to overwrite it); empty when it was read or is
    // missing. A named pipe, a device or a folder counts as unreadable.
    const std::string& LoadError() const { return loadError_; }

    // The default when the key is missing; a key present with an empty value
    // reads as the empty text.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // The default when the key is missing or its value is not a whole number
    // in StrToInt's syntax.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    // The default when the key is missing or empty; otherwise true exactly
    // when the value's first character is "1" (so "true" reads as false).
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    // The default when the key is missing; a present value goes through
    // StrToFloat, so an empty or malformed one raises EConvertError.
    double ReadFloat(std::string_view section, std::string_view key, double def) const;

    // Section and key names must be non-empty and hold no line break; a key
    // name no "=" and no leading "[" or ";", a section name no "]"; a value
    // no line break. Anything else raises std::invalid_argument.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"
    void WriteFloat(std::string_view section, std::string_view key, double value);  // FloatToStr

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Key names of a section in file order (a repeated key once), and the
    // section names in file order (a repeated section once).
    std::vector<std::string> ReadSection(std::string_view section) const;
    std::vector<std::string> ReadSections() const;

    // Removes every occurrence of the key from the section.
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseKey(std::string_view section, std::string_view key) { DeleteKey(section, key); }
    // Removes the section's header and all its lines, every occurrence.
    void EraseSection(std::string_view section);

    // True while changes wait for UpdateFile().
    bool Dirty() const { return dirty_; }
    // Writes the changes, replacing the file in one step (a new file beside it
    // renamed over it) where the folder allows, else rewriting it in place.
    // Raises EFCreateError, with the file kept as it was, when the file cannot
    // be written, or when it existed but could not be read.
    void UpdateFile();

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string text;
        Kind kind = Kind::Other;
        std::string name;  // section or key name, without blanks
    };

    static Line Classify(std::string text, bool first);
    // Index of the key's line, or -1.
    long FindKey(std::string_view section, std::string_view key) const;
    void SetLine(size_t index, std::string text);

    std::string fileName_;
    std::vector<Line> lines_;
    bool dirty_ = false;
    std::string loadError_;  // why an existing file could not be read
};

}  // namespace rt

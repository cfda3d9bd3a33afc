/*
 * Tests the two companion files of a recording and the way their names are derived. The event file
 * has a fixed layout: a 32-bit count at 0, then 100 doubles of event times from 4, then 100 slots
 * of 256 bytes from 804, each a length byte and the text's bytes. The helpers read raw bytes
 * independently of the library, so the tests check the encoding as well as the round trip.
 * Description files are lines each ended by one line feed. Every test writes into the TempDirTest
 * directory and reads back through the rec functions.
 */
#include "workstation/recfiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "runtime/datetime.h"
#include "tests/recording/tempdir.h"
#include "workstation/physfiles.h"

namespace {

// Builds the value byte by byte in little-endian order, so the check holds on any host; bytes 02
// 00 00 00 give 2.
int32_t I32At(const std::vector<uint8_t>& b, std::size_t off) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(b[off + i]) << (8 * i);
  return static_cast<int32_t>(u);
}

// Assembles the 64 bits the same way, then memcpy reinterprets them as a double without breaking
// aliasing rules.
double F64At(const std::vector<uint8_t>& b, std::size_t off) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(b[off + i]) << (8 * i);
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}

// The byte at off is the length and the text follows it; at 804 a length of 6 gives "Event1".
std::string TextAt(const std::vector<uint8_t>& b, std::size_t off) {
  return std::string(reinterpret_cast<const char*>(&b[off + 1]), b[off]);
}

// Plants a little-endian count that the encoder itself would never write, such as -5 or INT32_MAX.
void PutI32(std::vector<uint8_t>& b, std::size_t off, int32_t v) {
  for (int i = 0; i < 4; ++i) b[off + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

}  // namespace

using EventFileTest = TempDirTest;

TEST_F(EventFileTest, BytesLieAtTheirOffsets) {
  auto t = std::make_unique<TPhysEvent>();
  t->Add(1.5, "Event1");
  t->Add(61.25, "Пауза");
  t->Texts[2] = "stale text beyond Count";  // slots beyond Count are written as they stand
  const std::string p = Path("a.evt");
  rec::WriteEventFile(p, *t);

  const auto b = ReadBytes(p);
  // 4 count bytes + 100 × 8 time bytes + 100 × 256 text bytes = 26404.
  ASSERT_EQ(b.size(), 26404u);
  EXPECT_EQ(I32At(b, 0), 2);
  EXPECT_EQ(F64At(b, 4), 1.5);
  EXPECT_EQ(F64At(b, 12), 61.25);
  // The last time slot, at 4 + 8 × 99 = 796, ends exactly where the texts begin at 804.
  EXPECT_EQ(F64At(b, 4 + 8 * 99), 0);
  EXPECT_EQ(b[804], 6);
  EXPECT_EQ(TextAt(b, 804), "Event1");
  EXPECT_EQ(b[804 + 256], 10);  // five Cyrillic letters, two bytes each
  EXPECT_EQ(TextAt(b, 804 + 256), "Пауза");
  EXPECT_EQ(TextAt(b, 804 + 512), "stale text beyond Count");
  // The last text slot starts at 804 + 256 × 99 = 26148 and holds length 0.
  EXPECT_EQ(b[804 + 256 * 99], 0);

  auto back = std::make_unique<TPhysEvent>();
  ASSERT_TRUE(rec::ReadEventFile(p, *back));
  EXPECT_EQ(back->Count, 2);
  EXPECT_EQ(back->Times[1], 61.25);
  EXPECT_EQ(back->Texts[1], "Пауза");
  EXPECT_EQ(back->Texts[2], "stale text beyond Count");

  // With no event marked the file is still written whole.
  rec::WriteEventFile(p, TPhysEvent());
  const auto e = ReadBytes(p);
  ASSERT_EQ(e.size(), 26404u);
  EXPECT_EQ(I32At(e, 0), 0);
}

// The decoded count is clamped to 0..100, and also limited to the times the file holds in full: 20
// bytes are 4 + 2 × 8, so a stored 5 gives 2, while missing texts do not lower it.
TEST_F(EventFileTest, ReadingNeverLeavesTheHundredSlots) {
  auto full = std::make_unique<TPhysEvent>();
  for (int i = 0; i < 100; ++i) full->Add(i + 0.5, "E" + std::to_string(i + 1));
  std::vector<uint8_t> good(rec::EventFileSize);
  rec::EncodeEvents(*full, good.data());

  struct Case {
    const char* what;
    std::size_t size;
    int32_t storedCount;
    int32_t count;
  } cases[] = {
      {"negative count", 26404, -5, 0},
      {"count 101", 26404, 101, 100},
      {"huge count", 26404, INT32_MAX, 100},
      {"count 100", 26404, 100, 100},
      {"no bytes", 0, 0, 0},
      {"3 bytes", 3, 0, 0},
      {"times of two events", 20, 5, 2},
      {"all times, some texts", 804 + 256 + 10, 5, 5},
      {"longer file", 26404 + 100, 7, 7},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    PutI32(bytes, 0, c.storedCount);
    // Shrinks the file for the short cases; for the longer file it pads with 0xAB, which must be
    // ignored.
    bytes.resize(c.size, 0xAB);
    auto t = std::make_unique<TPhysEvent>();
    // A leftover event proves that decoding replaces the table rather than adding to it.
    t->Add(9, "left over from an earlier recording");
    rec::DecodeEvents(bytes.data(), bytes.size(), *t);
    EXPECT_EQ(t->Count, c.count) << c.what;
  }

  // A short file keeps the text bytes it holds, and nothing of an earlier table.
  std::vector<uint8_t> cut(good.begin(), good.begin() + 804 + 256 + 2);  // slot 2 holds length and 1 byte
  auto t = std::make_unique<TPhysEvent>();
  t->Texts[5] = "old";
  rec::DecodeEvents(cut.data(), cut.size(), *t);
  // The cut keeps slot 1's length byte and one text byte, so "E2" reads as "E"; every time is
  // still present, so Times[99] survives.
  EXPECT_EQ(t->Texts[0], "E1");
  EXPECT_EQ(t->Texts[1], "E");
  EXPECT_TRUE(t->Texts[5].empty());
  EXPECT_EQ(t->Times[99], 99.5);

  // A stored text cut inside a character (as older files may hold) reads
  // without the half character.
  std::vector<uint8_t> half = good;
  // Length 2 covers "a" and a lead byte whose continuation byte is absent; the reader drops the
  // incomplete character.
  half[804] = 2;
  std::memcpy(&half[805], "a\xD0", 2);  // "a" and the first byte of "П"
  rec::DecodeEvents(half.data(), half.size(), *t);
  EXPECT_EQ(t->Texts[0], "a");
}

TEST_F(EventFileTest, MissingAndUnreadableFiles) {
  auto t = std::make_unique<TPhysEvent>();
  t->Add(3, "x");
  // A missing file returns false and clears the whole table, times and texts included.
  EXPECT_FALSE(rec::ReadEventFile(Path("none.evt"), *t));
  EXPECT_EQ(t->Count, 0);
  EXPECT_EQ(t->Times[0], 0);
  EXPECT_TRUE(t->Texts[0].empty());

  // A file that exists but cannot be read (the kernel refuses to read page 0
  // of a process's memory, even to root): an error, table kept.
  std::filesystem::create_symlink("/proc/self/mem", Path("unreadable.evt"));
  t->Add(4, "kept");
  // A read error throws and leaves the existing table untouched, unlike a missing file.
  EXPECT_THROW(rec::ReadEventFile(Path("unreadable.evt"), *t), rec::EFileError);
  EXPECT_EQ(t->Count, 1);
  EXPECT_THROW(rec::WriteEventFile(Path("no/dir/a.evt"), *t), rec::EFileError);

  // A directory of that name, directly or through a link, is no event file:
  // the companion is reported missing and the table emptied, so the
  // recording still opens.
  std::filesystem::create_directory(Path("dir.evt"));
  std::filesystem::create_directory_symlink(Path("dir.evt"), Path("link.evt"));
  // A directory, reached directly or through a symlink, is reported as missing and the table is
  // emptied.
  for (const char* name : {"dir.evt", "link.evt"}) {
    t->Add(5, "stale");
    EXPECT_FALSE(rec::ReadEventFile(Path(name), *t)) << name;
    EXPECT_EQ(t->Count, 0) << name;
  }
  std::filesystem::create_directory(Path("dir.txt"));
  std::vector<std::string> memo = {"stale"};
  // ShowInfo looks for dir.txt, a directory, so it reports the file missing and empties the memo.
  EXPECT_FALSE(rec::ShowInfo(Path("dir.dat"), memo));
  EXPECT_TRUE(memo.empty());
  memo = {"stale"};
  // Even when reading throws, the memo has already been emptied.
  EXPECT_THROW(rec::ReadDescriptionFile(Path("unreadable.evt"), memo), rec::EFileError);
  EXPECT_TRUE(memo.empty());

  EXPECT_STREQ(rec::MsgNoEventFile, "Unable to open .evt file!");
  EXPECT_STREQ(rec::MsgNoInfoFile, "Unable to open .txt file!");
}

using DescriptionFileTest = TempDirTest;

TEST_F(DescriptionFileTest, LinesRoundTripWithSingleLineFeeds) {
  const std::vector<std::vector<std::string>> memos = {
      {"Date: 13-8-11", "Time: 09:05:03", "A =  0", "Operator: ", "", "Object information: "},
      {""},
      {"", ""},
      {"Пациент №1", "tab\there"},
      {std::string(5000, 'w')},
  };
  const std::string p = Path("d.txt");
  for (const auto& memo : memos) {
    rec::WriteDescriptionFile(p, memo);
    std::vector<std::string> back = {"previous"};
    ASSERT_TRUE(rec::ReadDescriptionFile(p, back));
    EXPECT_EQ(back, memo);
  }
  rec::WriteDescriptionFile(p, {"a", "b"});
  const auto bytes = ReadBytes(p);
  // Every line ends with exactly one line feed, the last line included.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a\nb\n");
}

// An empty memo writes zero bytes, but reading zero bytes yields one empty line, so {} does not
// round-trip to itself.
TEST_F(DescriptionFileTest, EmptyFileIsOneEmptyLine) {
  const std::string p = Path("e.txt");
  rec::WriteDescriptionFile(p, {});
  EXPECT_EQ(std::filesystem::file_size(p), 0u);
  std::vector<std::string> lines;
  ASSERT_TRUE(rec::ReadDescriptionFile(p, lines));
  EXPECT_EQ(lines, std::vector<std::string>{""});
}

// CR LF and a lone CR each end a line, a final line end adds no empty line, and a NUL byte stays
// inside its line.
TEST_F(DescriptionFileTest, ForeignLineEndsAndMissingFile) {
  // Line ends as the runtime's text reader takes them (checked against it).
  struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"\n", {""}},
      {"a\n\n", {"a", ""}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  const std::string p = Path("f.txt");
  for (const auto& c : cases) {
    WriteBytes(p, std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
    std::vector<std::string> lines;
    ASSERT_TRUE(rec::ReadDescriptionFile(p, lines));
    EXPECT_EQ(lines, c.lines);
  }
  std::vector<std::string> memo = {"kept?"};
  EXPECT_FALSE(rec::ReadDescriptionFile(Path("none.txt"), memo));
  EXPECT_TRUE(memo.empty());
  EXPECT_THROW(rec::WriteDescriptionFile(Path("no/dir/x.txt"), {"a"}), rec::EFileError);
}

using CompanionTest = TempDirTest;

// Exactly four bytes are cut whatever they are: "run.data" becomes "run." and then "run..evt".
TEST(CompanionNames, DropTheLastFourBytes) {
  struct {
    std::string data, evt, txt;
  } cases[] = {
      {"abc.dat", "abc.evt", "abc.txt"},
      {"run.data", "run..evt", "run..txt"},
      {"/home/lab/13-8-11_09.05.03.dat", "/home/lab/13-8-11_09.05.03.evt", "/home/lab/13-8-11_09.05.03.txt"},
      {".dat", ".evt", ".txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rec::EventFileName(c.data), c.evt);
    EXPECT_EQ(rec::InfoFileName(c.data), c.txt);
  }
  // Paths longer than 255 bytes are handled whole.
  const std::string longDir = "/" + std::string(300, 'd') + "/";
  // Paths of more than 255 bytes are handled in full, as EXTRACTMEXT keeps all of the directory
  // part.
  EXPECT_EQ(PHYSFUNCS::EXTRACTMEXT(longDir + "x.dat"), longDir + "x");
  // A name with nothing to cut is refused with a message naming it.
  for (const std::string shortName : {"", "a", "abc"}) {
    try {
      PHYSFUNCS::EXTRACTMEXT(shortName);
      ADD_FAILURE() << "accepted \"" << shortName << "\"";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + shortName + "\""), std::string::npos);
    }
  }
}

// Day and month have no leading zero and the year has two digits, while hours, minutes and seconds
// are zero-padded.
TEST(CompanionNames, ProposedRecordingNameFromTheClock) {
  struct {
    int y, mo, d, h, mi, s;
    const char* name;
  } cases[] = {
      {2011, 8, 13, 9, 5, 3, "13-8-11_09.05.03.dat"},
      {2011, 12, 31, 23, 59, 59, "31-12-11_23.59.59.dat"},
      {2012, 1, 1, 0, 0, 7, "1-1-12_00.00.07.dat"},
  };
  for (const auto& c : cases) {
    // Fixes the clock that GETDATAFILENAME reads for the lifetime of this scope.
    rt::ScopedFixedNow now(rt::ComposeDateTime(rt::EncodeDate(c.y, c.mo, c.d), rt::EncodeTime(c.h, c.mi, c.s, 0)));
    EXPECT_EQ(PHYSFUNCS::GETDATAFILENAME(), c.name);
  }
}

TEST_F(CompanionTest, WindowOperationsUseTheRecordingsCompanions) {
  const std::string data = Path("run.dat");
  auto t = std::make_unique<TPhysEvent>();
  t->Add(12, "Event1");
  rec::SaveMsg(data, *t);
  rec::SaveInfo(data, {"Date: 1-1-12", "Operator: "});
  EXPECT_EQ(std::filesystem::file_size(Path("run.evt")), 26404u);
  // "Date: 1-1-12\n" is 13 bytes and "Operator: \n" is 11, 24 in all.
  EXPECT_EQ(std::filesystem::file_size(Path("run.txt")), 24u);

  auto back = std::make_unique<TPhysEvent>();
  EXPECT_TRUE(rec::LoadMsg(data, *back));
  EXPECT_EQ(back->Texts[0], "Event1");
  std::vector<std::string> memo;
  EXPECT_TRUE(rec::ShowInfo(data, memo));
  EXPECT_EQ(memo, (std::vector<std::string>{"Date: 1-1-12", "Operator: "}));

  // A recording without companions: both report the missing file.
  const std::string other = Path("other.dat");
  EXPECT_FALSE(rec::ShowInfo(other, memo));
  EXPECT_TRUE(memo.empty());
  // LoadMsg on a recording with no .evt file returns false and leaves an empty table.
  EXPECT_FALSE(rec::LoadMsg(other, *back));
  EXPECT_EQ(back->Count, 0);
}

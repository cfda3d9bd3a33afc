/*
 * Exercises TIniFile, a reader and writer of INI files, against real files in a fresh folder for
 * each test. A TIniFile loads its file when constructed, answers reads from memory, buffers writes
 * until UpdateFile or the destructor, and reports Dirty while changes are waiting. The tests cover
 * lenient parsing of hand-edited text, typed reads and their fallbacks, and rewrites that keep
 * unknown lines, key spelling, order, file mode and symlinks. They also cover name checks, random
 * input, and failures on folders or files that cannot be written or read.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "runtime/files.h"
#include "runtime/inifile.h"
#include "runtime/textconv.h"
#include "tests/support/fresh_folder.h"

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Each test gets its own empty folder, so files left by one test cannot affect another.
    void SetUp() override {
        dir_ = testsupport::FreshFolder("vardelo-ini");
        ASSERT_FALSE(dir_.empty());
        path_ = dir_ + "/Vardelo.ini";
    }
    void TearDown() override {
        // Folders made read-only by a test must be writable again to go.
        std::error_code ec;
        // Adding owner rights to every folder lets remove_all reach files inside folders a test
        // left read-only; every error goes to ec, so teardown never throws.
        for (auto& e : fs::recursive_directory_iterator(dir_, ec))
            if (e.is_directory(ec)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    // Binary mode writes the bytes exactly, so CR LF pairs and NUL bytes reach the file unchanged.
    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Reads the whole file in binary mode so tests can compare line endings byte for byte.
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string dir_;
    std::string path_;
};

// A hand-edited file with everything a reader may meet.
const char kMessyFile[] =
    "\xEF\xBB\xBF; settings\r\n"
    "orphan=1\r\n"
    "[Options]\r\n"
    "  Spaced  =  value with spaces  \r\n"
    "quoted=\"  q  \"\r\n"
    "single='x'\r\n"
    "semi=abc ; trailing\r\n"
    ";comment=5\r\n"
    "#hash=6\r\n"
    "dup=first\r\n"
    "DUP=second\r\n"
    "eq=a=b\r\n"
    "noequals\r\n"
    "=novalue\r\n"
    "empty=\r\n"
    "[ Spaced Sec ]\r\n"
    "k=v\rlone=cr\r\n"  // a lone CR ends a line too
    "[options]\r\n"
    "second=2\r\n"
    "dup=third\r\n"
    "[Broken\r\n"
    "x=1\r\n"
    "[Last] ; trailing text\r\n"
    "z=9";  // no final line feed

TEST_F(IniFileTest, ReadsWhatHandsWrite) {
    // kMessyFile covers comments, quoting, duplicate keys, a repeated section spelled in another
    // case, an unclosed header, a lone CR and a missing final line feed.
    Put(path_, kMessyFile);
    rt::TIniFile ini(path_);
    struct Case {
        const char* section;
        const char* key;
        const char* value;  // nullptr: missing
    };
    const Case cases[] = {
        {"Options", "spaced", "value with spaces"},
        {"OPTIONS", "SPACED", "value with spaces"},
        {"Options", "quoted", "  q  "},
        {"Options", "single", "x"},
        {"Options", "semi", "abc ; trailing"},  // ";" is a comment only at the start
        {"Options", ";comment", nullptr},
        {"Options", "#hash", "6"},
        {"Options", "dup", "first"},
        {"Options", "eq", "a=b"},
        {"Options", "noequals", nullptr},
        {"Options", "", nullptr},
        {"Options", "empty", ""},
        {"Options", "second", "2"},  // a repeated section is searched too
        {"Options", "x", "1"},       // "[Broken" starts no section
        {"Spaced Sec", "k", "v"},
        {"Spaced Sec", "lone", "cr"},
        {"Last", "z", "9"},
        {"", "orphan", nullptr},
        {"Missing", "k", nullptr},
    };
    // ValueExists and ReadString must agree on every row: a missing value yields the default, and
    // the trace names the section and key of any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.ValueExists(c.section, c.key), c.value != nullptr);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), c.value ? c.value : "<def>");
    }
    EXPECT_TRUE(ini.SectionExists("options"));
    EXPECT_FALSE(ini.SectionExists("Broken"));
    // Sections are listed once each, in first-seen order and spelling: [options] merges into
    // Options, and [Broken never appears.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Options", "Spaced Sec", "Last"}));
    // Keys come from both copies of Options in file order, each duplicate once and in the file's
    // spelling; x lands in Options because the broken header starts no section.
    EXPECT_EQ(ini.ReadSection("options"),
              (std::vector<std::string>{"Spaced", "quoted", "single", "semi", "#hash", "dup", "eq", "empty", "second", "x"}));
    // Reading alone never marks the store as changed.
    EXPECT_FALSE(ini.Dirty());

    // A byte-order mark does not hide the first section.
    Put(path_, "\xEF\xBB\xBF[A]\nk=1");
    EXPECT_EQ(rt::TIniFile(path_).ReadString("a", "K", ""), "1");
}

TEST_F(IniFileTest, TypedReads) {
    Put(path_,
        "[O]\nNPoints=abc\nHex=$10\nNeg=-5\nBig=2147483648\nEmptyInt=\n"
        "T1=1\nT2=1abc\nF0=0\nWord=true\nEmptyBool=\n"
        "R1=1.5E-7\nR2=1,5\nEmptyReal=\nRInf=+Inf\n");
    rt::TIniFile ini(path_);
    // ReadInteger falls back to the default for text that is no number, a value outside 32 bits
    // (2147483648), an empty value or a missing key, and it accepts the $ hex prefix: $10 is 16.
    EXPECT_EQ(ini.ReadInteger("O", "NPoints", 1000), 1000);
    EXPECT_EQ(ini.ReadInteger("O", "Hex", 0), 16);
    EXPECT_EQ(ini.ReadInteger("O", "Neg", 0), -5);
    EXPECT_EQ(ini.ReadInteger("O", "Big", 7), 7);
    EXPECT_EQ(ini.ReadInteger("O", "EmptyInt", 7), 7);
    EXPECT_EQ(ini.ReadInteger("O", "Missing", 7), 7);

    struct BoolCase {
        const char* key;
        bool def;
        bool expected;
    };
    // These rows pin ReadBool down: 1abc reads true and the word true reads false, so the value is
    // not matched as a word; an empty or missing value gives the default either way.
    for (const BoolCase& c : {BoolCase{"T1", false, true}, BoolCase{"T2", false, true}, BoolCase{"F0", true, false},
                              BoolCase{"Word", true, false}, BoolCase{"EmptyBool", true, true},
                              BoolCase{"EmptyBool", false, false}, BoolCase{"Missing", true, true}}) {
        EXPECT_EQ(ini.ReadBool("O", c.key, c.def), c.expected) << c.key;
    }

    // 1.5E-7 must parse to exactly the double 1.5e-7, and +Inf to infinity.
    EXPECT_EQ(ini.ReadFloat("O", "R1", 0), 1.5e-7);
    EXPECT_EQ(ini.ReadFloat("O", "RInf", 0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ini.ReadFloat("O", "Missing", 20), 20);
    // A present value that is no number is an error, an empty one too.
    EXPECT_THROW(ini.ReadFloat("O", "R2", 0), rt::EConvertError);
    EXPECT_THROW(ini.ReadFloat("O", "EmptyReal", 0), rt::EConvertError);
}

// The file mixes CR LF and LF endings and has a key padded around =, a line without =, a comment
// and a blank line; all of them must survive the rewrite.
TEST_F(IniFileTest, WritesKeepOrderAndEverythingUnknown) {
    Put(path_,
        "; mine\r\n"
        "[DAQ]\n"
        "Port=1\n"
        "[Options]\n"
        "Unknown = kept \n"
        "ar=1\n"
        "AxFullX=t\n"
        "junk line\n"
        "; comment at the end of Options\n"
        "\n"
        "[Disign]\n"
        "MainWndTop=5\n");
    {
        rt::TIniFile ini(path_);
        ini.WriteFloat("OPTIONS", "AR", 1.5e-7);      // in place, the file's spelling kept
        ini.WriteInteger("Options", "NPoints", 500);  // new: after the last key of Options
        ini.WriteString("Options", "AxFullX", "");    // empty removes
        ini.WriteBool("Disign", "Flag", true);
        ini.WriteBool("Disign", "Off", false);
        ini.WriteString("New", "k", "v");  // new section at the end
        // Writes change only the in-memory copy; Dirty reports them until UpdateFile saves.
        EXPECT_TRUE(ini.Dirty());
        ini.UpdateFile();
        EXPECT_FALSE(ini.Dirty());
    }
    // Every saved line ends in LF. AR keeps the stored spelling ar and takes FloatToStr's text
    // 1.5E-7, NPoints fills the place AxFullX left, unknown lines stay where they were, and [New]
    // comes at the end after a blank line.
    EXPECT_EQ(Get(path_),
              "; mine\n"
              "[DAQ]\n"
              "Port=1\n"
              "[Options]\n"
              "Unknown = kept \n"
              "ar=1.5E-7\n"
              "NPoints=500\n"
              "junk line\n"
              "; comment at the end of Options\n"
              "\n"
              "[Disign]\n"
              "MainWndTop=5\n"
              "Flag=1\n"
              "Off=0\n"
              "\n"
              "[New]\n"
              "k=v\n");
}

// Each value holds something a reader could take for syntax (padding, quotes, =, ;, brackets, #)
// or a byte a line-based file must still carry (tab, NUL, non-ASCII), and each must read back byte
// for byte after a save and a reload.
TEST_F(IniFileTest, EveryTextReadsBackAsWritten) {
    const std::string values[] = {" pad ",  "\"q\"", "'x'",          "\"", "a=b", "; not a comment", "[x]",
                                  "Кирил", "tab\t", std::string("nul\0byte", 8), "#", "1,5"};
    {
        rt::TIniFile ini(path_);
        for (size_t i = 0; i < std::size(values); ++i) ini.WriteString("S", "k" + std::to_string(i), values[i]);
        ini.UpdateFile();
    }
    rt::TIniFile ini(path_);
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(ini.ReadString("S", "k" + std::to_string(i), "<def>"), values[i]) << i;
}

// Opening a missing file yields an empty store, and the file appears only once something has been
// written.
TEST_F(IniFileTest, MissingFileIsEmptyAndCreatedOnlyByAWrite) {
    {
        rt::TIniFile ini(path_);
        EXPECT_EQ(ini.ReadString("A", "k", "def"), "def");
        EXPECT_EQ(ini.ReadFloat("A", "r", 20), 20);
        // Saving with nothing changed must not create the file.
        ini.UpdateFile();
    }
    EXPECT_FALSE(rt::FileExists(path_));
    {
        rt::TIniFile ini(path_);
        ini.WriteString("A", "k", "v");
        ini.WriteString("B", "k", "v");
        // A key added later to an existing section joins that section after its last key, even
        // when another section was written in between.
        ini.WriteString("A", "k2", "v2");
        // Buffered: nothing on disk until the pass ends.
        EXPECT_FALSE(rt::FileExists(path_));
    }
    // The destructor flushed what UpdateFile was not asked to.
    EXPECT_EQ(Get(path_), "[A]\nk=v\nk2=v2\n\n[B]\nk=v\n");
}

TEST_F(IniFileTest, DeletesAndNameChecks) {
    // [A] and [a] name the same section and k and K the same key, since lookups ignore case.
    Put(path_, "[A]\nk=1\nK=2\nother=3\n[B]\nk=4\n[a]\nk=5\n");
    rt::TIniFile ini(path_);
    ini.DeleteKey("a", "k");  // every occurrence in every [A]
    // Erasing a key that is not there changes nothing and raises nothing.
    ini.EraseKey("B", "missing");
    EXPECT_FALSE(ini.ValueExists("A", "k"));
    EXPECT_EQ(ini.ReadString("B", "k", ""), "4");
    ini.EraseSection("b");
    EXPECT_FALSE(ini.SectionExists("B"));
    ini.UpdateFile();
    // [a] stays as an empty header: DeleteKey removed its only key, but only EraseSection removes
    // a header.
    EXPECT_EQ(Get(path_), "[A]\nother=3\n[a]\n");

    // Each rejected name or value leaves the store untouched, as the Dirty check after the throws
    // confirms.
    EXPECT_THROW(ini.WriteString("A", "a=b", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("A", "a\nb", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("A", ";k", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("A", " ", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("A]", "k", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("", "k", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("A", "k", "two\nlines"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("A", "k", "cr\r"), std::invalid_argument);
    EXPECT_FALSE(ini.Dirty());
}

TEST_F(IniFileTest, AnyBytesReadWithoutHarm) {
    // A fixed seed feeds every run the same 300 inputs, so any failure repeats.
    std::mt19937 rng(12345);
    static const char kPieces[] = "[]=;\"' \t\r\n\xEF\xBB\xBFkKaA01";
    // sizeof - 1 drops the literal's terminator, and a NUL is then appended separately so that NUL
    // is one of the alphabet's characters.
    const std::string alphabet = std::string(kPieces, sizeof kPieces - 1) + std::string(1, '\0');
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const size_t len = rng() % 200;
        for (size_t i = 0; i < len; ++i)
            bytes.push_back(rng() % 3 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() % 256));
        Put(path_, bytes);
        {
            rt::TIniFile ini(path_);
            // Every section and key the parser found must be readable without an exception.
            for (const std::string& s : ini.ReadSections())
                for (const std::string& k : ini.ReadSection(s)) ini.ReadString(s, k, "");
            ini.ReadString("k", "a", "");
            ini.WriteString("k", "a", "written");
            ini.WriteString("Fresh", "key", "value");
            // Whatever was parsed, writing and saving must succeed, and the reload below must find
            // both values.
            ASSERT_NO_THROW(ini.UpdateFile());
        }
        rt::TIniFile again(path_);
        ASSERT_EQ(again.ReadString("k", "a", ""), "written") << round;
        ASSERT_EQ(again.ReadString("Fresh", "key", ""), "value") << round;
        const std::string out = Get(path_);
        // The saved file ends in LF and holds no CR LF pair, whatever endings the input had.
        ASSERT_EQ(out.back(), '\n');
        ASSERT_EQ(out.find("\r\n"), std::string::npos);
    }
}

TEST_F(IniFileTest, UnwritableFilesAreReported) {
    // A folder that does not exist, and a "folder" that is a file.
    Put(dir_ + "/plain", "x");
    // Both paths fail at file creation: one under a folder that does not exist, one under a
    // regular file.
    for (const std::string& bad : {dir_ + "/missing/Vardelo.ini", dir_ + "/plain/Vardelo.ini"}) {
        rt::TIniFile ini(bad);
        ini.WriteString("A", "k", "v");
        try {
            ini.UpdateFile();
            ADD_FAILURE() << "no error for " << bad;
        } catch (const rt::EFCreateError& e) {
            // The message must start with the quoted path and then a colon and a space; rfind from
            // position 0 tests for that prefix.
            EXPECT_EQ(std::string(e.what()).rfind("Unable to create file \"" + bad + "\": ", 0), 0u) << e.what();
        }
        // A failed save keeps the changes pending.
        EXPECT_TRUE(ini.Dirty());  // and the destructor must not throw
    }

    // A folder standing where the file should be is neither read nor replaced.
    fs::create_directory(path_);
    {
        rt::TIniFile ini(path_);
        ini.WriteString("A", "k", "v");
        EXPECT_THROW(ini.UpdateFile(), rt::EFCreateError);
    }
    // The folder is still there after the destructor's own attempt to save.
    EXPECT_TRUE(rt::DirectoryExists(path_));
}

TEST_F(IniFileTest, ReadOnlyFolderIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: folder permissions do not stop root";
    const std::string ro = dir_ + "/ro";
    fs::create_directory(ro);
    Put(ro + "/writable.ini", "[A]\nk=1\n");
    // The folder keeps read and search rights but loses write rights, so no new entry can be
    // created in it.
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
    {
        rt::TIniFile ini(ro + "/Vardelo.ini");
        ini.WriteString("A", "k", "v");
        // Creating Vardelo.ini needs write rights on the folder, so the save must fail.
        EXPECT_THROW(ini.UpdateFile(), rt::EFCreateError);
    }
    // A writable file in that folder is rewritten in place.
    {
        rt::TIniFile ini(ro + "/writable.ini");
        ini.WriteString("A", "k", "2");
        // This save succeeds although the folder is read-only, because the existing file itself is
        // writable.
        EXPECT_NO_THROW(ini.UpdateFile());
    }
    EXPECT_EQ(Get(ro + "/writable.ini"), "[A]\nk=2\n");
}

TEST_F(IniFileTest, UnreadableFileIsNeverOverwritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: file permissions do not stop root";
    Put(path_, "[A]\nprecious=1\n");
    // Write-only: the file cannot be read, so the loaded copy is empty and precious reads as the
    // default.
    fs::permissions(path_, fs::perms::owner_write);
    {
        rt::TIniFile ini(path_);
        EXPECT_EQ(ini.ReadString("A", "precious", "def"), "def");
        ini.WriteString("A", "k", "v");
        // Saving now would replace the unread keys with k=v alone, and UpdateFile must throw
        // instead.
        EXPECT_THROW(ini.UpdateFile(), rt::EFCreateError);
    }
    // Read rights come back so Get can confirm the content is unchanged.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Get(path_), "[A]\nprecious=1\n");
}

TEST_F(IniFileTest, RewriteKeepsModeAndLinks) {
    Put(path_, "[A]\nk=1\n");
    ::chmod(path_.c_str(), 0640);
    const std::string link = dir_ + "/link.ini";
    fs::create_symlink(path_, link);
    {
        // The store is opened through the symlink, so the save must write the target and leave the
        // link a link.
        rt::TIniFile ini(link);
        ini.WriteInteger("A", "k", 2);
        ini.UpdateFile();
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Get(path_), "[A]\nk=2\n");
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

}  // namespace

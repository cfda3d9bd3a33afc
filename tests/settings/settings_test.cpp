// The settings file "Vardelo.ini": the read pass at start, the write pass at
// close, and what survives between them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/inifile.h"
#include "tests/support/fresh_folder.h"
#include "ui/colors.h"
#include "workstation/fontstyles.h"
#include "workstation/form1state.h"
#include "workstation/settings.h"

namespace {

using FONTSTYLESTOBYTES::BYTETOFONTSTYLES;
using FONTSTYLESTOBYTES::FONTSTYLESTOBYTE;

// The main window's own font, the default of both fonts.
const ui::TFont kWindowFont{"MS Sans Serif", 8, ui::clWindowText, {}};

// Every key with its default, in the order the file gets them when it did not
// exist: "Options" rows 1-14, then 27-40 after them, then "Disign".
const char* const kDefaultFile = R"([Options]
TimerWorkInterval=10
Diff1Flag=0
Diff2Flag=0
FullCH=1
ar=20
NPoints=1000
LabelsFlag=1
GridFlag=1
aV0=0
bV0=1
aV1=0
bV1=1
aV2=0
bV2=1
aV3=0
bV3=1
aV4=0
bV4=1
aV5=0
bV5=1
aV6=0
bV6=1
aV7=0
bV7=1
aV8=0
bV8=1
aV9=0
bV9=1
Min1=0
Max1=1024
Chan1=0
aCH1=0
bCH1=1
RoCH1=1E-6
NulFilter1=0
Smooth1=0
AxXCH1=t, mm:ss
AxYCH1=AD, mm
ChType1=1
Min2=0
Max2=1024
Chan2=1
aCH2=0
bCH2=1
RoCH2=1E-6
NulFilter2=0
Smooth2=0
AxXCH2=t, mm:ss
AxYCH2=AD, mm
ChType2=1
Min3=0
Max3=1024
Chan3=2
aCH3=0
bCH3=1
RoCH3=1E-6
NulFilter3=0
Smooth3=0
AxXCH3=t, mm:ss
AxYCH3=AD, mm
ChType3=1
Min4=0
Max4=1024
Chan4=3
aCH4=0
bCH4=1
RoCH4=1E-6
NulFilter4=0
Smooth4=0
AxXCH4=t, mm:ss
AxYCH4=AD, mm
ChType4=1
Min5=0
Max5=1024
AxFullX=t, mm:ss
AxFullY=AD, mm
TouchPanelFlag=0
ShowInfoFlag=0
ShowSignalFlag=0
BrushGraphColor=0
PenGraphColor=65280
AxisGraphColor=65535
TextFontName=MS Sans Serif
TextFontColor=-2147483640
TextFontSize=8
TextFontStyle=0
GraphFontName=MS Sans Serif
GraphFontColor=-2147483640
GraphFontSize=8
GraphFontStyle=0
[Disign]
MainWndTop=0
MainWndLeft=204
TouchWndTop=0
TouchWndLeft=0
XYWinCh1Top=100
XYWinCh1Left=830
XYWinCh2Top=280
XYWinCh2Left=830
XYWinCh4Top=100
XYWinCh4Left=830
XYWinCh5Top=280
XYWinCh5Left=830
)";

// Splits at each newline and keeps only the non-empty lines, so comparisons of file contents
// ignore any blank line the writer may put between sections.
std::vector<std::string> NonEmptyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// Each test gets its own new folder with "Vardelo.ini" as the path inside it. SetUp does not
// create the file, so every test starts as a first run with no settings file until it writes one.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::FreshFolder("vardelo-set");
        // A fatal failure here keeps gtest from running the test body, so no test touches a path
        // outside its own folder.
        ASSERT_FALSE(dir_.empty());
        file_ = (dir_ / "Vardelo.ini").string();
    }
    void TearDown() override {
        std::error_code ec;
        // Permissions are restored before removal because some tests strip write rights from the
        // folder, and remove_all would then fail. The error code is set and ignored, so teardown
        // never throws.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    void WriteText(const std::string& text) {
        // Binary and trunc replace the whole file with exactly the given bytes, with no newline
        // translation, so each test controls every line the reader sees.
        std::ofstream f(file_, std::ios::binary | std::ios::trunc);
        f << text;
    }
    std::string ReadText() const {
        std::ifstream f(file_, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

    // A fresh main-window state read from the file.
    std::unique_ptr<TForm1State> Read(std::vector<std::string>* errors = nullptr) {
        // A new state for every read, so nothing from an earlier read or write in the same test
        // leaks into the fields being checked.
        auto s = std::make_unique<TForm1State>();
        // ReadSettings returns one message per problem it met. kWindowFont is the default for both
        // fonts when their keys are absent.
        std::vector<std::string> e = ReadSettings(*s, file_, kWindowFont);
        // With an out-parameter the messages are handed back unchecked. Otherwise any message
        // fails the test. The streamed e.front() is only evaluated when the expectation fails, so
        // it is never called on an empty vector.
        if (errors) {
            *errors = e;
        } else {
            EXPECT_TRUE(e.empty()) << e.front();
        }
        return s;
    }
    // Writes the positions SavedWindowPositions derives from the state; WriteSettings returns ""
    // on success or a message. ASSERT_EQ inside a helper ends only the helper, not the calling
    // test.
    void Write(TForm1State& s) { ASSERT_EQ(WriteSettings(s, file_, SavedWindowPositions(s)), ""); }

    // Reads one value through a separate TIniFile opened on the path, so it checks what the write
    // left on disk. The "<missing>" default tells an absent key from one that is present and
    // empty.
    std::string Key(const char* section, const char* key, const char* def = "<missing>") const {
        return rt::TIniFile(file_).ReadString(section, key, def);
    }

    std::filesystem::path dir_;
    std::string file_;
};

// Bit i of the byte is the i-th style in the order Bold, Italic, Underline, StrikeOut. For
// example, 3 has bits 0 and 1 set and maps to Bold and Italic, and the reverse call gives 3 again.
TEST(FontStyles, ByteMapsBitIToStyleI) {
    struct Case {
        uint8_t byte;
        ui::TFontStyles styles;
    };
    const Case cases[] = {
        {0, {}},
        {1, {ui::fsBold}},
        {2, {ui::fsItalic}},
        {3, {ui::fsBold, ui::fsItalic}},
        {4, {ui::fsUnderline}},
        {8, {ui::fsStrikeOut}},
        {15, {ui::fsBold, ui::fsItalic, ui::fsUnderline, ui::fsStrikeOut}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BYTETOFONTSTYLES(c.byte), c.styles) << int(c.byte);
        EXPECT_EQ(FONTSTYLESTOBYTE(c.styles), c.byte) << int(c.byte);
    }
    // All 256 bytes are checked. For example, 147 (bits 7, 4, 1, 0) maps to Bold and Italic and
    // comes back as 3.
    for (int b = 0; b <= 255; ++b) {
        // Bits 4..7 carry no style, so a byte reads back as its low four bits.
        EXPECT_EQ(FONTSTYLESTOBYTE(BYTETOFONTSTYLES(uint8_t(b))), b & 15) << b;
    }
}

// The file name replaces the last path component. A bare program name with no folder gives just
// "Vardelo.ini".
TEST(SettingsFileName, LiesBesideTheExecutable) {
    EXPECT_EQ(SettingsFileName("/opt/lab/bin/vardelo"), "/opt/lab/bin/Vardelo.ini");
    EXPECT_EQ(SettingsFileName("vardelo"), "Vardelo.ini");
}

// With no file every field takes its default. IniFile stays null, so the state keeps no ini object
// after the read pass.
TEST_F(SettingsTest, NoFileReadsEveryDefault) {
    auto s = Read();
    EXPECT_EQ(s->IniFile, nullptr);
    EXPECT_EQ(s->TimerWorkInterval, 10);
    EXPECT_FALSE(s->Diff1Flag);
    EXPECT_FALSE(s->Diff2Flag);
    EXPECT_EQ(s->FullCH, 1);
    EXPECT_EQ(s->ar, 20.0);
    EXPECT_EQ(s->NPoints, 1000);
    EXPECT_TRUE(s->LabelsFlag);
    EXPECT_TRUE(s->GridFlag);
    for (int i = 0; i <= 9; ++i) {
        EXPECT_EQ(s->aV[i], 0.0);
        EXPECT_EQ(s->bV[i], 1.0);
    }
    // Min, Max, AxX and AxY are indexed 1 to 5. Index 5 holds the keys without a channel number
    // (Min5, Max5, AxFullX, AxFullY).
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(s->Min[i], 0);
        EXPECT_EQ(s->Max[i], 1024);
        EXPECT_EQ(s->AxX[i], "t, mm:ss");
        EXPECT_EQ(s->AxY[i], "AD, mm");
    }
    for (int i = 1; i <= 4; ++i) {
        // Chan and NulFilter are indexed from 0: key Chan1 goes to Chan[0]. The other per-channel
        // arrays use the key's own number 1 to 4.
        EXPECT_EQ(s->Chan[i - 1], i - 1);
        EXPECT_EQ(s->aCH[i], 0.0);
        EXPECT_EQ(s->bCH[i], 1.0);
        EXPECT_EQ(s->RoCH[i], 0.000001);
        EXPECT_EQ(s->NulFilter[i - 1], 0);
        EXPECT_FALSE(s->Smooth[i]);
        EXPECT_EQ(s->ChType[i], 1);
    }
    EXPECT_EQ(s->MainWndLeft, 204);
    EXPECT_EQ(s->XYWinCh5Top, 280);
    EXPECT_EQ(s->BrushGraphColor, ui::clBlack);
    EXPECT_EQ(s->PenGraphColor, ui::clLime);
    EXPECT_EQ(s->AxisGraphColor, ui::clYellow);
    for (const ui::TFont* f : {&s->TextFont, &s->GraphFont}) {
        EXPECT_EQ(f->Name, "MS Sans Serif");
        EXPECT_EQ(f->Size, 8);
        EXPECT_EQ(f->Color, ui::clWindowText);
        EXPECT_TRUE(f->Style.Empty());
    }
}

// Reading with no file and then writing gives every key in kDefaultFile's order. IniFile is still
// null after the write, so the write pass does not leave its file object in the state.
TEST_F(SettingsTest, StartWithoutFileAndCloseWritesEveryKeyInOrder) {
    auto s = Read();
    Write(*s);
    EXPECT_EQ(s->IniFile, nullptr);
    const std::vector<std::string> expected = NonEmptyLines(kDefaultFile);
    // Options has 8 scalar keys, 20 aV/bV, 4 channels of 11 keys, 4 for row 5, 3 flags, 3 colours
    // and 8 font keys: 90. Disign adds 12.
    ASSERT_EQ(expected.size(), 104u);  // 102 keys and 2 section headers
    EXPECT_EQ(NonEmptyLines(ReadText()), expected);
}

// WriteSettings stores the window positions from its argument, not from the state. Members of p
// left unset are written as 0, and the state's own MainWndLeft keeps its value 204.
TEST_F(SettingsTest, PositionsWrittenAreThoseGivenNotTheFields) {
    auto s = Read();
    TWindowPositions p;
    p.MainWndTop = 12;
    p.MainWndLeft = -40;
    p.XYWinCh5Left = 1500;
    ASSERT_EQ(WriteSettings(*s, file_, p), "");
    EXPECT_EQ(Key("Disign", "MainWndTop"), "12");
    EXPECT_EQ(Key("Disign", "MainWndLeft"), "-40");
    EXPECT_EQ(Key("Disign", "XYWinCh1Top"), "0");
    EXPECT_EQ(Key("Disign", "XYWinCh5Left"), "1500");
    EXPECT_EQ(s->MainWndLeft, 204);
}

// The values cover negatives, tiny and huge exponents, UTF-8 titles, system colours and combined
// font styles, so each key's formatting and parsing meet in one write and one read.
TEST_F(SettingsTest, EverySettingSurvivesARoundTrip) {
    auto s = Read();
    s->TimerWorkInterval = 25;
    s->Diff1Flag = s->Diff2Flag = true;
    s->FullCH = 3;
    s->ar = -0.1;
    s->NPoints = 2500;
    s->LabelsFlag = s->GridFlag = false;
    for (int i = 0; i <= 9; ++i) {
        s->aV[i] = -0.25 * i;
        s->bV[i] = (i + 1) * 1e-7;
    }
    for (int i = 1; i <= 4; ++i) {
        s->Min[i] = -i * 100;
        s->Max[i] = i * 1000;
        s->Chan[i - 1] = 4 - i;
        s->aCH[i] = -12.5 * i;
        s->bCH[i] = 1.0 / 3.0 * i;
        s->RoCH[i] = 1e20 * i;
        s->NulFilter[i - 1] = i - 1;
        s->Smooth[i] = i % 2 == 1;
        s->AxX[i] = "x" + std::to_string(i);
        // "Канал 1" is 12 bytes. Assigning it to a TAxisTitle cuts it to the 10 bytes of "Канал",
        // which is why the check below compares with s's stored str() and not the literal.
        s->AxY[i] = "Канал " + std::to_string(i);
        s->ChType[i] = uint8_t(i + 3);
    }
    s->Min[5] = 7;
    s->Max[5] = 77;
    s->AxX[5] = "t, s";
    s->AxY[5] = "mmHg";
    s->TouchPanelFlag = s->ShowInfoFlag = s->ShowSignalFlag = true;
    s->BrushGraphColor = ui::clWhite;
    s->PenGraphColor = ui::clBtnFace;
    s->AxisGraphColor = ui::clNavy;
    s->TextFont = {"Courier New", 12, ui::clRed, {ui::fsUnderline}};
    s->GraphFont = {"Arial", 6, ui::clHighlightText, {ui::fsBold, ui::fsStrikeOut}};
    TWindowPositions p;
    p.MainWndTop = 1;
    p.MainWndLeft = 2;
    p.TouchWndTop = 3;
    p.TouchWndLeft = 4;
    p.XYWinCh1Top = 5;
    p.XYWinCh1Left = 6;
    p.XYWinCh2Top = 7;
    p.XYWinCh2Left = 8;
    p.XYWinCh4Top = 9;
    p.XYWinCh4Left = 10;
    p.XYWinCh5Top = 11;
    p.XYWinCh5Left = 12;
    // Positions 1 to 12 are set in the same member order that the positions array below reads
    // back, so the k-th entry must be k + 1.
    ASSERT_EQ(WriteSettings(*s, file_, p), "");

    auto r = Read();
    EXPECT_EQ(r->TimerWorkInterval, 25);
    EXPECT_TRUE(r->Diff1Flag && r->Diff2Flag);
    EXPECT_EQ(r->FullCH, 3);
    EXPECT_EQ(r->ar, -0.1);
    EXPECT_EQ(r->NPoints, 2500);
    EXPECT_FALSE(r->LabelsFlag || r->GridFlag);
    EXPECT_EQ(r->aV, s->aV);
    EXPECT_EQ(r->bV, s->bV);
    EXPECT_EQ(r->Min, s->Min);
    EXPECT_EQ(r->Max, s->Max);
    EXPECT_EQ(r->Chan, s->Chan);
    EXPECT_EQ(r->aCH, s->aCH);
    EXPECT_EQ(r->NulFilter, s->NulFilter);
    EXPECT_EQ(r->Smooth, s->Smooth);
    EXPECT_EQ(r->ChType, s->ChType);
    for (int i = 1; i <= 4; ++i) {
        // Fifteen significant digits: a third comes back within its last digit.
        EXPECT_NEAR(r->bCH[i], s->bCH[i], 1e-14 * i);
        // RoCH values such as 2e20 have few significant digits, so unlike bCH they come back
        // exactly.
        EXPECT_EQ(r->RoCH[i], s->RoCH[i]);
    }
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(r->AxX[i], s->AxX[i].str());
        EXPECT_EQ(r->AxY[i], s->AxY[i].str());
    }
    EXPECT_TRUE(r->TouchPanelFlag && r->ShowInfoFlag && r->ShowSignalFlag);
    EXPECT_EQ(r->BrushGraphColor, ui::clWhite);
    EXPECT_EQ(r->PenGraphColor, ui::clBtnFace);
    EXPECT_EQ(r->AxisGraphColor, ui::clNavy);
    EXPECT_EQ(r->TextFont.Name, "Courier New");
    EXPECT_EQ(r->TextFont.Size, 12);
    EXPECT_EQ(r->TextFont.Color, ui::clRed);
    EXPECT_EQ(r->TextFont.Style, ui::TFontStyles({ui::fsUnderline}));
    EXPECT_EQ(r->GraphFont.Name, "Arial");
    EXPECT_EQ(r->GraphFont.Size, 6);
    EXPECT_EQ(r->GraphFont.Color, ui::clHighlightText);
    EXPECT_EQ(r->GraphFont.Style, ui::TFontStyles({ui::fsBold, ui::fsStrikeOut}));
    // Style bits Bold (1) and StrikeOut (8) give the stored byte 9.
    EXPECT_EQ(Key("Options", "GraphFontStyle"), "9");
    // This system colour is stored as a signed 32-bit integer, which is negative here.
    EXPECT_EQ(Key("Options", "PenGraphColor"), "-2147483633");
    const int32_t positions[] = {r->MainWndTop,  r->MainWndLeft,  r->TouchWndTop,  r->TouchWndLeft,
                                 r->XYWinCh1Top, r->XYWinCh1Left, r->XYWinCh2Top, r->XYWinCh2Left,
                                 r->XYWinCh4Top, r->XYWinCh4Left, r->XYWinCh5Top, r->XYWinCh5Left};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(positions[k], k + 1);
}

TEST_F(SettingsTest, BooleansReadTheirFirstCharacter) {
    WriteText(
        "[Options]\n"
        "LabelsFlag=true\n"
        "GridFlag=\n"
        "Diff1Flag=1x\n"
        "Diff2Flag=yes\n"
        "Smooth1=0\n"
        "Smooth2=10\n");
    // Only the first character is compared with '1': "1x" and "10" read true, and "true" and "yes"
    // read false. An empty value falls back to the default rather than reading false.
    auto s = Read();
    EXPECT_FALSE(s->LabelsFlag);  // "t" is not "1"
    EXPECT_TRUE(s->GridFlag);     // empty reads the default
    EXPECT_TRUE(s->Diff1Flag);
    EXPECT_FALSE(s->Diff2Flag);
    EXPECT_FALSE(s->Smooth[1]);
    EXPECT_TRUE(s->Smooth[2]);
}

TEST_F(SettingsTest, UnreadableIntegersReadTheirDefault) {
    WriteText(
        "[Options]\n"
        "NPoints=abc\n"
        "Min1=\n"
        "Max1=12.5\n"
        "Min2=$10\n"
        "TextFontSize=big\n"
        "[Disign]\n"
        "MainWndLeft=left\n");
    // An integer that does not parse, including an empty value or "12.5", silently takes its
    // default and adds no message. The strict Read() helper confirms this.
    auto s = Read();
    EXPECT_EQ(s->NPoints, 1000);
    EXPECT_EQ(s->Min[1], 0);
    EXPECT_EQ(s->Max[1], 1024);
    // A leading "$" is read as hexadecimal, so "$10" gives 16.
    EXPECT_EQ(s->Min[2], 16);
    EXPECT_EQ(s->TextFont.Size, 8);
    EXPECT_EQ(s->MainWndLeft, 204);
}

TEST_F(SettingsTest, FontStyleKeepsTheLowByteAndIsWrittenAsItsStyles) {
    WriteText(
        "[Options]\n"
        "TextFontStyle=259\n"
        "GraphFontStyle=-1\n");
    // Only the low byte of the stored number counts. 259 is 256 + 3, giving Bold and Italic. -1
    // has low byte 255, whose low four bits 15 give all four styles.
    auto s = Read();
    EXPECT_EQ(s->TextFont.Style, ui::TFontStyles({ui::fsBold, ui::fsItalic}));
    EXPECT_EQ(s->GraphFont.Style, ui::TFontStyles({ui::fsBold, ui::fsItalic, ui::fsUnderline, ui::fsStrikeOut}));
    // The write stores the byte of the styles, not the number read, so 259 becomes 3 and -1
    // becomes 15.
    Write(*s);
    EXPECT_EQ(Key("Options", "TextFontStyle"), "3");
    EXPECT_EQ(Key("Options", "GraphFontStyle"), "15");
}

TEST_F(SettingsTest, TitlesAreCutToTenBytes) {
    WriteText(
        "[Options]\n"
        "AxXCH1=Давление, мм\n"
        "AxYCH1=0123456789AB\n"
        "AxXCH2=AДавление\n"
        "AxFullY=\n");
    // Cuts stop at 10 bytes without splitting a two-byte letter. "AДавление" keeps "A" plus four
    // letters (9 bytes), because the fifth letter would end at byte 11.
    auto s = Read();
    EXPECT_EQ(s->AxX[1], "Давле");  // five letters, ten bytes
    EXPECT_EQ(s->AxY[1], "0123456789");
    // Ten bytes would end inside the fifth letter; the title keeps whole letters.
    EXPECT_EQ(s->AxX[2], "AДавл");
    // An empty value differs from an absent key: it is kept as an empty title.
    EXPECT_EQ(s->AxY[5], "");  // present and empty: no default
    Write(*s);
    EXPECT_EQ(Key("Options", "AxXCH1"), "Давле");
    EXPECT_EQ(Key("Options", "AxYCH1"), "0123456789");
}

// Writing an empty title deletes its key. That leaves 102 non-empty lines, and the next read,
// finding no key, gives the default title.
TEST_F(SettingsTest, EmptyTitleRemovesItsKeyAndComesBackAsTheDefault) {
    auto s = Read();
    s->AxY[3] = "";
    s->AxX[5] = "";
    Write(*s);
    EXPECT_EQ(Key("Options", "AxYCH3"), "<missing>");
    EXPECT_EQ(Key("Options", "AxFullX"), "<missing>");
    EXPECT_EQ(NonEmptyLines(ReadText()).size(), 102u);
    auto r = Read();
    EXPECT_EQ(r->AxY[3], "AD, mm");
    EXPECT_EQ(r->AxX[5], "t, mm:ss");
}

// The write keeps sections other than Options and Disign, unknown keys and leading comment lines.
// It also picks up changes other code saved to the file after the read pass.
TEST_F(SettingsTest, DaqAndUnknownKeysSurviveTheWrite) {
    WriteText(
        "; lab bench 3\n"
        "[DAQ]\n"
        "Port=1\n"
        "[Options]\n"
        "NPoints=500\n"
        "Operator=Ivanov\n"
        "[Printer]\n"
        "Paper=A4\n");
    auto s = Read();
    // The device setup dialog rewrites "DAQ" while the program runs.
    {
        // The block ends the TIniFile before Write runs. UpdateFile puts the three DAQ values on
        // disk first.
        rt::TIniFile daq(file_);
        daq.WriteInteger("DAQ", "Port", 3);
        daq.WriteInteger("DAQ", "BaudRate", 57600);
        daq.WriteInteger("DAQ", "ChannelsQuantityReal", 8);
        daq.UpdateFile();
    }
    Write(*s);
    EXPECT_EQ(Key("DAQ", "Port"), "3");
    EXPECT_EQ(Key("DAQ", "BaudRate"), "57600");
    EXPECT_EQ(Key("DAQ", "ChannelsQuantityReal"), "8");
    EXPECT_EQ(Key("Options", "Operator"), "Ivanov");
    // Options keys the program knows are overwritten with the state's values; here that is the 500
    // read at start.
    EXPECT_EQ(Key("Options", "NPoints"), "500");
    EXPECT_EQ(Key("Printer", "Paper"), "A4");
    EXPECT_NE(ReadText().find("; lab bench 3\n"), std::string::npos);
}

// A key deleted by hand reads as its default (Chan3 is 2), and the next write adds it back,
// restoring all 104 lines.
TEST_F(SettingsTest, KeyRemovedByHandComesBack) {
    auto s = Read();
    Write(*s);
    std::string text = ReadText();
    const std::string line = "Chan3=2\n";
    text.erase(text.find(line), line.size());
    WriteText(text);
    auto r = Read();
    EXPECT_EQ(r->Chan[2], 2);
    Write(*r);
    EXPECT_EQ(Key("Options", "Chan3"), "2");
    EXPECT_EQ(NonEmptyLines(ReadText()).size(), 104u);
}

TEST_F(SettingsTest, BadRealIsReportedAndTheRestIsRead) {
    // "nan" and "inf" are no quantity the settings dialog could take back:
    // they are bad reals like the others. The largest double, as it is
    // written, reads back.
    WriteText(
        "[Options]\n"
        "ar=\n"
        "aV3=1.79769313486232E308\n"
        "aCH2=1,5\n"
        "bCH2=2.5\n"
        "aCH3=nan\n"
        "bCH3=-Inf\n"
        "RoCH2=inf\n"
        "ChType4=5\n"
        "AxFullY=mmHg\n"
        "PenGraphColor=255\n"
        "GraphFontName=Arial\n"
        "GraphFontSize=14\n"
        "[Disign]\n"
        "MainWndLeft=300\n");
    std::vector<std::string> errors;
    auto s = Read(&errors);
    // Messages follow the order in which the read pass visits the keys, which is kDefaultFile's
    // order and not the order of lines in the file. That is why RoCH2 comes before aCH3.
    EXPECT_EQ(errors, (std::vector<std::string>{"\"\" is an invalid float", "\"1,5\" is an invalid float",
                                                "\"inf\" is an invalid float", "\"nan\" is an invalid float",
                                                "\"-Inf\" is an invalid float"}));
    // An empty real is reported as an error, unlike an empty integer, and then takes its default.
    EXPECT_EQ(s->ar, 20.0);
    EXPECT_EQ(s->aV[3], std::numeric_limits<double>::max());
    EXPECT_EQ(s->aCH[2], 0.0);
    EXPECT_EQ(s->bCH[2], 2.5);
    EXPECT_EQ(s->aCH[3], 0.0);
    EXPECT_EQ(s->bCH[3], 1.0);
    EXPECT_EQ(s->RoCH[2], 0.000001);
    EXPECT_EQ(s->ChType[4], 5);
    EXPECT_EQ(s->AxY[5], "mmHg");
    EXPECT_EQ(s->MainWndLeft, 300);
    EXPECT_EQ(s->PenGraphColor, ui::clRed);
    EXPECT_EQ(s->TextFont.Name, "MS Sans Serif");
    EXPECT_EQ(s->GraphFont.Name, "Arial");
    EXPECT_EQ(s->GraphFont.Size, 14);
    EXPECT_EQ(s->IniFile, nullptr);
    // The bad values are replaced by their defaults at the next close.
    Write(*s);
    // Values that failed to read are written as their defaults: ar becomes "20" and RoCH2 the same
    // "1E-6" form as a first-run file.
    EXPECT_EQ(Key("Options", "ar"), "20");
    EXPECT_EQ(Key("Options", "aCH2"), "0");
    EXPECT_EQ(Key("Options", "RoCH2"), "1E-6");
    // The largest double is written in the same 15-significant-digit form it was read from.
    EXPECT_EQ(Key("Options", "aV3"), "1.79769313486232E308");
}

// NPoints is kept in 10..10000, TimerWorkInterval in 1..10000000 and FullCH in 1..4. Out-of-range
// values become the nearer bound without any message.
TEST_F(SettingsTest, ValuesThatBuffersAndDivisionsRelyOnAreBroughtIntoRange) {
    struct Case {
        const char* key;
        const char* stored;
        int32_t read;
    };
    const Case cases[] = {
        {"NPoints", "9", 10},
        {"NPoints", "0", 10},
        {"NPoints", "-5", 10},
        {"NPoints", "10", 10},
        {"NPoints", "10000", 10000},
        {"NPoints", "10001", 10000},
        {"NPoints", "2147483647", 10000},
        {"TimerWorkInterval", "0", 1},
        {"TimerWorkInterval", "-10", 1},
        {"TimerWorkInterval", "1", 1},
        {"TimerWorkInterval", "10000000", 10000000},
        {"TimerWorkInterval", "10000001", 10000000},
        {"FullCH", "0", 1},
        {"FullCH", "-1", 1},
        {"FullCH", "4", 4},
        {"FullCH", "5", 4},
    };
    for (const Case& c : cases) {
        // Each case writes a file with just that key, so every other field reads its default.
        WriteText(std::string("[Options]\n") + c.key + "=" + c.stored + "\n");
        auto s = Read();
        const int32_t got = std::string(c.key) == "NPoints"             ? s->NPoints
                            : std::string(c.key) == "TimerWorkInterval" ? s->TimerWorkInterval
                                                                        : s->FullCH;
        EXPECT_EQ(got, c.read) << c.key << "=" << c.stored;
    }
}

// NulFilter, ChType and Chan are not range-checked. Out-of-range and negative values are read and
// written back unchanged.
TEST_F(SettingsTest, FilterKindSignalKindAndChannelMapKeepWhatIsStored) {
    WriteText(
        "[Options]\n"
        "NulFilter1=7\n"
        "NulFilter2=-1\n"
        "ChType1=9\n"
        "ChType2=300\n"
        "Chan1=12\n"
        "Chan2=-3\n");
    auto s = Read();
    EXPECT_EQ(s->NulFilter[0], 7);
    EXPECT_EQ(s->NulFilter[1], -1);
    EXPECT_EQ(s->ChType[1], 9);
    // ChType holds 8 bits: 300 is stored as 300 - 256 = 44.
    EXPECT_EQ(s->ChType[2], 300 & 0xFF);  // kept in 8 bits
    EXPECT_EQ(s->Chan[0], 12);
    EXPECT_EQ(s->Chan[1], -3);
    Write(*s);
    EXPECT_EQ(Key("Options", "NulFilter1"), "7");
    EXPECT_EQ(Key("Options", "Chan2"), "-3");
}

// Each refused write returns a message and leaves IniFile null.
TEST_F(SettingsTest, UnwritableFileIsReportedAndKeptAsItWas) {
    auto s = Read();
    EXPECT_NE(WriteSettings(*s, (dir_ / "missing" / "Vardelo.ini").string(), SavedWindowPositions(*s)), "");
    EXPECT_EQ(s->IniFile, nullptr);

    // A folder with the settings file's name makes the path impossible to write as a file.
    std::filesystem::create_directory(dir_ / "Vardelo.ini");
    EXPECT_NE(WriteSettings(*s, file_, SavedWindowPositions(*s)), "");
    std::filesystem::remove(dir_ / "Vardelo.ini");

    // A folder no one may create files in, root included.
    EXPECT_NE(WriteSettings(*s, "/proc/Vardelo.ini", SavedWindowPositions(*s)), "");

    // A folder without write permission; root writes anyway, so only checked
    // for other users.
    if (geteuid() != 0) {
        WriteText("[DAQ]\nPort=2\n");
        // The folder is left read and search only and the file mode is 0444, so neither the file
        // nor a new file beside it can be written.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        ::chmod(file_.c_str(), 0444);
        EXPECT_NE(WriteSettings(*s, file_, SavedWindowPositions(*s)), "");
        // Owner rights are restored before the content check and teardown.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
        EXPECT_EQ(ReadText(), "[DAQ]\nPort=2\n");
    }
}

TEST_F(SettingsTest, ProtectedOrOddFilesAreReportedAndLeftAsTheyAre) {
    // A file the user made read-only, in a folder that takes new files: the
    // write is refused (root included), the file kept.
    WriteText("[DAQ]\nPort=2\n");
    ::chmod(file_.c_str(), 0444);
    // The refused write must name the read-only state. The unchanged mode shows the file was
    // neither rewritten nor replaced.
    auto s = Read();
    const std::string error = WriteSettings(*s, file_, SavedWindowPositions(*s));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(ReadText(), "[DAQ]\nPort=2\n");
    EXPECT_EQ(std::filesystem::status(file_).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                  std::filesystem::perms::others_read);
    // Removed so a FIFO can take the same name.
    std::filesystem::remove(file_);

    // A named pipe of that name is not waited on: reported at start as
    // unreadable, defaults read, and refused again at close.
    ASSERT_EQ(::mkfifo(file_.c_str(), 0666), 0);
    // ReadSettings is called directly because the Read helper would fail the test on the expected
    // message.
    auto fresh = std::make_unique<TForm1State>();
    const std::vector<std::string> errors = ReadSettings(*fresh, file_, kWindowFont);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file_), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("not a regular file"), std::string::npos) << errors[0];
    EXPECT_EQ(fresh->NPoints, 1000);
    EXPECT_NE(WriteSettings(*fresh, file_, SavedWindowPositions(*fresh)), "");
    EXPECT_TRUE(std::filesystem::is_fifo(file_));
}

// Assigning to TAxisTitle cuts like the read pass. "Temperature" is 11 bytes and loses its last
// letter; "Температура" is 22 bytes and keeps five two-byte letters.
TEST(AxisTitle, AssignmentCutsLikeTheReadPass) {
    TAxisTitle t;
    t = std::string("Temperature");
    EXPECT_EQ(t, "Temperatur");
    t = "Температура";
    EXPECT_EQ(t, "Темпе");
    EXPECT_EQ(t.size(), 10u);
    t = "";
    EXPECT_TRUE(t.empty());
}

}  // namespace

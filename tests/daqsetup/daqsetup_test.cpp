// The device setup dialog: its window, the values it shows and the section
// "DAQ" it writes when it closes.

#include <fcntl.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "device/conect.h"
#include "device/conectlink.h"
#include "device/daqsetup.h"
#include "runtime/inifile.h"
#include "tests/support/file_contents.h"
#include "tests/support/fresh_folder.h"
#include "ui/testing.h"

namespace {

class DaqSetupTest : public ui::testing::UiTest {
protected:
    // Each test gets its own empty folder and fixed link values, so a later check shows whether
    // the code under test changed them.
    void SetUp() override {
        UiTest::SetUp();
        dir_ = testsupport::FreshFolder("vardelo-daq");
        ASSERT_FALSE(dir_.empty());
        // The tests expect the settings file Vardelo.ini in the folder of this program name, which
        // is the path Ini() returns.
        CONECT::EXENAME = (dir_ / "vardelo").string();
        CONECT::PORT = 9;
        CONECT::BAUDRATE = 9;
        CONECT::CHANNELSQUANTITYREAL = 9;
    }
    void TearDown() override {
        // Closes any link a test left open, such as the descriptor
        // OpenLinkKeepsTheValuesItWasOpenedWith puts in HCOM, before the folder goes; the error
        // code keeps a failed removal from throwing.
        CONECT::DONECONECT();
        CONECT::EXENAME.clear();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        UiTest::TearDown();
    }

    std::string Ini() const { return (dir_ / "Vardelo.ini").string(); }
    std::string ReadIni() const { return testsupport::FileText(Ini()); }
    // Written in binary so the file holds exactly the given bytes that ReadIni later compares.
    void WriteIni(const std::string& text) const { std::ofstream(Ini(), std::ios::binary) << text; }

    // Runs the setup with the person's edits and the way the dialog is closed.
    // An error the setup raises is expected in the error box as `error`.
    void Setup(int port, const std::string& baud, int channels, bool closeBox = false,
               const std::string& error = "") {
        // The dialog is expected to end with mrOk when OK is pressed and with mrNone when its
        // window is closed by the box; the tests run both paths.
        script_.ExpectModal(
            "SetupDlg",
            [=](ui::TForm& f) {
                f.Component<ui::TSpinEdit>("SpinEdit1")->SetValue(port);
                f.Component<ui::TComboBox>("ComboBox1")->TypeText(baud);
                f.Component<ui::TSpinEdit>("SpinEdit2")->SetValue(channels);
                if (closeBox) f.Close();
            },
            closeBox ? ui::mrNone : ui::mrOk);
        // Registered before the setup runs so the script is ready when the error box opens.
        if (!error.empty()) script_.ExpectError(error);
        // Run inside Application.Guard, where an error raised by the setup is expected to show up
        // as the error box that ExpectError waits for.
        ui::Application.Guard([] { CONECT::DAQSETUP(); });
        // Zero remaining means every expected dialog and error box actually appeared.
        EXPECT_EQ(script_.Remaining(), 0);
    }

    std::filesystem::path dir_;
    ui::testing::Script script_;
};

}  // namespace

TEST_F(DaqSetupTest, WindowDescription) {
    // Built with no owner and never shown, so only its designed properties are read.
    TSetupDlg dlg(nullptr);
    EXPECT_EQ(dlg.Name(), "SetupDlg");
    EXPECT_EQ(dlg.Caption(), "DAQ Setup");
    EXPECT_EQ(dlg.BorderStyle(), ui::bsToolWindow);
    EXPECT_EQ(dlg.BorderIcons(), ui::TBorderIcons{ui::biSystemMenu});
    EXPECT_EQ(dlg.Position(), ui::poScreenCenter);
    EXPECT_EQ(dlg.Width(), 192);
    EXPECT_EQ(dlg.Height(), 133);
    EXPECT_EQ(dlg.GroupBox1->Caption(), "Parameters");
    EXPECT_EQ(dlg.GroupBox1->Height(), 97);
    EXPECT_EQ(dlg.Label1->Caption(), "Port");
    EXPECT_EQ(dlg.Label2->Caption(), "BaudRate");
    EXPECT_EQ(dlg.Label3->Caption(), "ChannelsQuantity");
    EXPECT_EQ(dlg.SpinEdit1->MinValue(), 0);
    EXPECT_EQ(dlg.SpinEdit1->MaxValue(), 1000);
    EXPECT_EQ(dlg.SpinEdit2->MinValue(), 1);
    EXPECT_EQ(dlg.SpinEdit2->MaxValue(), 8);
    // csDropDown lets a speed outside the list be typed, which
    // TypedSpeedIsStoredAsTypedAndPortKeepsItsLowByte relies on.
    EXPECT_EQ(dlg.ComboBox1->Style(), ui::csDropDown);
    EXPECT_EQ(dlg.ComboBox1->Items().Lines(),
              (std::vector<std::string>{"100", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200",
                                        "38400", "56000", "57600", "115200", "128000", "256000"}));
    // The caption is compared exactly as written, the accelerator ampersand included.
    EXPECT_EQ(dlg.BitBtn1->Caption(), "&ОК");
    EXPECT_TRUE(dlg.BitBtn1->Default());
    EXPECT_EQ(dlg.BitBtn1->ModalResult(), ui::mrOk);
}

TEST_F(DaqSetupTest, WithoutSectionShowsTheLinksDefaultsAndStoresThemOnClose) {
    // A person who only looks: the link reads the same 4 inputs afterwards.
    script_.ExpectModal(
        "SetupDlg",
        [](ui::TForm& f) {
            // With no settings file the link's defaults appear: port 1, 38400 selected as item 9
            // of the speed list (100 is item 0), and 4 inputs.
            EXPECT_EQ(f.Component<ui::TSpinEdit>("SpinEdit1")->Value(), 1);
            EXPECT_EQ(f.Component<ui::TComboBox>("ComboBox1")->Text(), "38400");
            EXPECT_EQ(f.Component<ui::TComboBox>("ComboBox1")->ItemIndex(), 9);
            EXPECT_EQ(f.Component<ui::TSpinEdit>("SpinEdit2")->Value(), 4);
            f.Close();
        },
        ui::mrNone);
    CONECT::DAQSETUP();
    // Closing by the window's box still writes the whole section, creating the file.
    EXPECT_EQ(ReadIni(), "[DAQ]\nPort=1\nBaudRate=38400\nChannelsQuantityReal=4\n");
    EXPECT_EQ(CONECT::CHANNELSQUANTITYREAL, 4);
    // Spoiling the count in memory and reading again proves that the 4 comes from the file.
    CONECT::CHANNELSQUANTITYREAL = 9;
    CONECT::READDAQSETTINGS();
    EXPECT_EQ(CONECT::CHANNELSQUANTITYREAL, 4);
}

TEST_F(DaqSetupTest, AStoredInputCountIsKeptAsItIsUnlessChanged) {
    // Counts the spin edit cannot show (1..8) are shown as the nearest limit;
    // closing without a change writes back what was stored.
    const struct {
        // stored is the file text, shown the spin edit's value, typed an optional edit, and
        // written the file text afterwards.
        const char* stored;
        int shown;
        std::optional<int> typed;
        const char* written;
    } cases[] = {
        {"3", 3, std::nullopt, "3"}, {"12", 8, std::nullopt, "12"}, {"0", 1, std::nullopt, "0"},
        {"12", 8, 6, "6"},           {"0", 1, 8, "8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " typed " + (c.typed ? std::to_string(*c.typed) : "nothing"));
        // Each case rewrites the file, so no case sees another's result.
        WriteIni(std::string("[DAQ]\nPort=2\nBaudRate=9600\nChannelsQuantityReal=") + c.stored + "\n");
        script_.ExpectModal("SetupDlg", [&](ui::TForm& f) {
            auto* spin = f.Component<ui::TSpinEdit>("SpinEdit2");
            // 12 is above SpinEdit2's maximum of 8 and 0 below its minimum of 1, so they appear as
            // 8 and 1; left untouched, 12 and 0 go back to the file, while a typed 6 or 8 replaces
            // them.
            EXPECT_EQ(spin->Value(), c.shown);
            if (c.typed) spin->SetValue(*c.typed);
        });
        CONECT::DAQSETUP();
        // Read as text so that 12 and 0 are compared as the exact stored strings.
        EXPECT_EQ(rt::TIniFile(Ini()).ReadString("DAQ", "ChannelsQuantityReal", ""), c.written);
    }
}

TEST_F(DaqSetupTest, StoredValuesAreShownAndTheEditedOnesWrittenKeepingTheRest) {
    // The section and one key are in lower case, another section comes first, and Extra is a key
    // the setup does not show.
    WriteIni("[Options]\nNPoints=500\n[daq]\nbaudrate=9600\nPort=2\nChannelsQuantityReal=5\nExtra=x\n");
    script_.ExpectModal("SetupDlg", [](ui::TForm& f) {
        EXPECT_EQ(f.Component<ui::TSpinEdit>("SpinEdit1")->Value(), 2);
        EXPECT_EQ(f.Component<ui::TComboBox>("ComboBox1")->Text(), "9600");
        EXPECT_EQ(f.Component<ui::TSpinEdit>("SpinEdit2")->Value(), 5);
        // Item 12 of the speed list is 115200.
        f.Component<ui::TComboBox>("ComboBox1")->Select(12);
    });
    CONECT::DAQSETUP();
    // Only the changed value is rewritten, in place and under the key's own spelling; key order,
    // case, the other section and Extra all stay.
    EXPECT_EQ(ReadIni(), "[Options]\nNPoints=500\n[daq]\nbaudrate=115200\nPort=2\nChannelsQuantityReal=5\nExtra=x\n");
    // With no link open, the new values are taken into memory at once.
    EXPECT_EQ(CONECT::PORT, 2);
    EXPECT_EQ(CONECT::BAUDRATE, 115200);
    EXPECT_EQ(CONECT::CHANNELSQUANTITYREAL, 5);
}

TEST_F(DaqSetupTest, TypedSpeedIsStoredAsTypedAndPortKeepsItsLowByte) {
    // 300 is more than 8 bits hold and 12345 is not in the speed list; the window is closed with
    // its box, not with OK.
    Setup(300, "12345", 8, /*closeBox=*/true);
    rt::TIniFile ini(Ini());
    EXPECT_EQ(ini.ReadString("DAQ", "Port", ""), "44");  // 300 in 8 bits
    EXPECT_EQ(ini.ReadString("DAQ", "BaudRate", ""), "12345");
    EXPECT_EQ(ini.ReadString("DAQ", "ChannelsQuantityReal", ""), "8");
    // 300 - 256 = 44, the same low byte in memory as in the file.
    EXPECT_EQ(CONECT::PORT, 44);
}

TEST_F(DaqSetupTest, SpeedThatIsNoWholeNumberIsReportedAndNothingChanges) {
    WriteIni("[DAQ]\nPort=2\nBaudRate=9600\nChannelsQuantityReal=4\n");
    // Loads the stored values into memory so they are the ones that must survive the failed setup.
    CONECT::READDAQSETTINGS();
    // The port 5 and the 1 input given along with the bad speed are not written either.
    Setup(5, "fast", 1, false, "\"fast\" is an invalid integer");
    EXPECT_EQ(ReadIni(), "[DAQ]\nPort=2\nBaudRate=9600\nChannelsQuantityReal=4\n");
    EXPECT_EQ(CONECT::PORT, 2);
    EXPECT_EQ(CONECT::BAUDRATE, 9600);
    EXPECT_EQ(CONECT::CHANNELSQUANTITYREAL, 4);
}

TEST_F(DaqSetupTest, OpenLinkKeepsTheValuesItWasOpenedWith) {
    // A link opened with 4 inputs; the person sets 2 while it is open.
    CONECT::PORT = 1;
    CONECT::BAUDRATE = 38400;
    CONECT::CHANNELSQUANTITYREAL = 4;
    // A descriptor in HCOM makes the link count as open; /dev/null provides one without a device.
    CONECT::HCOM = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ASSERT_GE(CONECT::HCOM, 0);
    Setup(3, "9600", 2);
    // While the link is open the setup writes the file but keeps the values in memory as they
    // were.
    EXPECT_EQ(CONECT::CHANNELSQUANTITYREAL, 4);
    EXPECT_EQ(CONECT::BAUDRATE, 38400);
    EXPECT_EQ(CONECT::PORT, 1);
    EXPECT_EQ(ReadIni(), "[DAQ]\nPort=3\nBaudRate=9600\nChannelsQuantityReal=2\n");
    // Closing the link lets the next read take the new port and count from the file.
    CONECT::DONECONECT();
    // The next opening reads the new values.
    CONECT::READDAQSETTINGS();
    EXPECT_EQ(CONECT::CHANNELSQUANTITYREAL, 2);
    EXPECT_EQ(CONECT::PORT, 3);
}

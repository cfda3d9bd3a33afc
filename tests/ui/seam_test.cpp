// The seam for everything that waits for a person, with the scripted
// responder, nested modal loops and the error box.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "ui/testing.h"
#include "ui/ui.h"

using namespace ui;
using ui::testing::Script;
using ui::testing::ScriptError;

namespace {

class Seam : public ui::testing::UiTest {};

// A parameter dialog as the analysis tools have it: OK (default, result 1)
// and Cancel (cancel, result 2).
struct ParamDlg {
    // Members are initialized in declaration order, so the form must stay first: each control
    // below takes its address as owner.
    TForm form{nullptr};
    TEdit* edit = new TEdit(&form);
    TButton* ok = new TButton(&form);
    TButton* cancel = new TButton(&form);
    explicit ParamDlg(const std::string& name) {
        form.SetName(name);
        edit->SetName("Edit2");
        // Owning and parenting are separate steps here; without SetParent the controls would not
        // be children of the form that the keys and the script search.
        for (TControl* c : std::initializer_list<TControl*>{edit, ok, cancel}) c->SetParent(&form);
        ok->SetCaption("&ОК");
        ok->SetDefault(true);
        // Enter on the form presses this default button and Escape the cancel one, giving the
        // results that KeysAndCloseBoxEndAModalForm checks.
        ok->SetModalResult(mrOk);
        cancel->SetCaption("Отмена");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
    }
};

TEST_F(Seam, ModalFormIsFilledInAndAnswered) {
    ParamDlg dlg("DlgHistParam");
    std::vector<std::string> events;
    dlg.form.OnShow = [&](TObject*) { events.push_back("show"); };
    // The close action is logged as a number so the test can check that OnClose ran last, after
    // the click.
    dlg.form.OnClose = [&](TObject*, TCloseAction& a) {
        events.push_back("close " + std::to_string(a));
    };
    dlg.ok->OnClick = [&](TObject*) { events.push_back("ok clicked"); };
    Script script;
    // No answer is given here, and the expected events show the showing ends through the OK
    // button's click, after the action has filled in the edit.
    script.ExpectModal("DlgHistParam", [](TForm& f) { f.Component<TEdit>("Edit2")->SetText("abc"); });
    EXPECT_EQ(dlg.form.ShowModal(), mrOk);
    EXPECT_EQ(dlg.edit->Text(), "abc");
    EXPECT_FALSE(dlg.form.Visible());
    EXPECT_FALSE(dlg.form.Modal());
    EXPECT_EQ(events, (std::vector<std::string>{"show", "ok clicked", "close 1"}));
    EXPECT_EQ(script.Seen(), std::vector<std::string>{"modal DlgHistParam"});
}

TEST_F(Seam, KeysAndCloseBoxEndAModalForm) {
    struct Case {
        const char* how;
        std::function<void(TForm&)> act;
        TModalResult want;
    } cases[] = {
        {"Enter presses the default button", [](TForm& f) { char k = VK_RETURN; f.KeyPress(k); }, mrOk},
        {"Escape presses the cancel button", [](TForm& f) { char k = VK_ESCAPE; f.KeyPress(k); }, mrCancel},
        {"the close box cancels", [](TForm& f) { f.Close(); }, mrCancel},
        {"a scripted answer uses the button", {}, mrCancel},
    };
    for (const Case& c : cases) {
        ParamDlg dlg("DlgFurieParam");
        Script script;
        // Each case that acts passes mrNone so that only its key press or Close can end the form;
        // the empty case lets the script answer mrCancel instead.
        script.ExpectModal("DlgFurieParam", c.act, c.act ? mrNone : mrCancel);
        EXPECT_EQ(dlg.form.ShowModal(), c.want) << c.how;
    }
    // A modal form without a cancel button still cancels on Escape.
    TForm bare(nullptr);
    bare.SetName("DlgAbout");
    Script script;
    // The bare form has no buttons, so Escape itself must give mrCancel.
    script.ExpectModal("DlgAbout", [](TForm& f) { char k = VK_ESCAPE; f.KeyPress(k); }, mrNone);
    EXPECT_EQ(bare.ShowModal(), mrCancel);
}

TEST_F(Seam, OnKeyPressCanCloseTheFormAndCloseActionNoneKeepsItOpen) {
    TForm about(nullptr);
    about.SetName("DlgAbout");
    about.OnKeyPress = [&](TObject*, char&) { about.Close(); };
    // The first OnClose sees 1 and refuses with caNone, leaving the form open for the script's
    // second step; the second sees 0 and lets the close go through.
    int refusals = 1;
    about.OnClose = [&](TObject*, TCloseAction& a) {
        if (refusals-- > 0) a = caNone;
    };
    Script script;
    // Both steps are against the same showing: the 'x' press is refused and the 'y' press closes
    // the form.
    script.ExpectModal("DlgAbout", [](TForm& f) { char k = 'x'; f.KeyPress(k); }, mrNone)
        .ExpectModal("DlgAbout", [](TForm& f) { char k = 'y'; f.KeyPress(k); }, mrNone);
    EXPECT_EQ(about.ShowModal(), mrCancel);
    // Zero remaining proves the refusal kept the form open long enough for the second step to run.
    EXPECT_EQ(script.Remaining(), 0);
}

TEST_F(Seam, MessageBoxesAreAnswered) {
    Script script;
    // A message with no answer given takes the box's only button; the second one answers mrNo.
    script.ExpectMessage("Invalid parameter!")
        .ExpectMessage("Удалить событие?", mrNo)
        .ExpectMessage("Do not work in this version!");
    ShowMessage("Invalid parameter!");
    EXPECT_EQ(MessageDlg("Удалить событие?", mtWarning, {mbYes, mbNo}), mrNo);
    EXPECT_EQ(Application.MessageBox("Do not work in this version!", "Vardelo", MB_OK), IDOK);
}

TEST_F(Seam, NestedModalInsideALoopThatPumpsMessages) {
    // A command runs a loop inside its handler that pumps messages after
    // every step; a click arriving meanwhile shows a dialog, which is
    // answered; another click stops the loop.
    ParamDlg dlg("ParamDlg");
    TForm main(nullptr);
    main.SetName("Form1");
    TButton start(&main), param(&main), stop(&main);
    bool stopped = false;
    int steps = 0;
    std::vector<std::string> order;
    stop.OnClick = [&](TObject*) { stopped = true; order.push_back("stop"); };
    param.OnClick = [&](TObject*) {
        // The dialog's result is part of the log, so "param 1" records what ShowModal returned.
        order.push_back("param " + std::to_string(dlg.form.ShowModal()));
        // The person's next click.
        Application.QueueAsyncCall([&] { stop.Click(); });
    };
    start.OnClick = [&](TObject*) {
        stopped = false;
        // The cap of 1000 steps keeps a broken stop from hanging the test; the final check shows
        // the loop ended through stop instead.
        while (!stopped && steps < 1000) {
            ++steps;
            Application.ProcessMessages();
        }
        order.push_back("loop ended");
    };
    Script script;
    script.ExpectModal("ParamDlg", [&](TForm& f) {
        // The dialog's own loop pumps messages without ending the outer one.
        Application.QueueAsyncCall([&] { order.push_back("queued inside"); });
        // This pump runs inside the dialog, which runs inside param's click, which runs inside
        // start's loop; "queued inside" therefore comes first in the order.
        Application.ProcessMessages();
        f.Component<TEdit>("Edit2")->SetText("12");
    });
    // start is queued first so its loop is already running when param's click is taken from the
    // queue by that loop's ProcessMessages.
    Application.QueueAsyncCall([&] { start.Click(); });
    Application.QueueAsyncCall([&] { param.Click(); });
    Application.ProcessMessages();
    EXPECT_EQ(order, (std::vector<std::string>{"queued inside", "param 1", "stop", "loop ended"}));
    EXPECT_EQ(dlg.edit->Text(), "12");
    EXPECT_LT(steps, 1000);
}

TEST_F(Seam, ModalInsideAModal) {
    ParamDlg outer("ParamDlg");
    TForm setup(nullptr);
    setup.SetName("SetupDlg");
    // Setting the text from the outer dialog's script fires OnChange, which opens the second modal
    // while the first is still showing.
    outer.edit->OnChange = [&](TObject*) { setup.ShowModal(); };
    Script script;
    script.ExpectModal("ParamDlg", [&](TForm&) { outer.edit->SetText("DAQ"); })
        .ExpectModal("SetupDlg", {}, mrOk);
    EXPECT_EQ(outer.form.ShowModal(), mrOk);
    EXPECT_EQ(script.Seen(), (std::vector<std::string>{"modal ParamDlg", "modal SetupDlg"}));
}

TEST_F(Seam, UnexpectedRequestsFailTheTest) {
    ParamDlg dlg("DlgRitmParam");
    // The script reports the unexpected request as a gtest failure and also throws; the macro
    // captures the failure and matches its text as a substring.
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            EXPECT_THROW(dlg.form.ShowModal(), ScriptError);
        },
        "Unexpected request: modal DlgRitmParam");
    // Even after the throw, the form must not be left shown or marked modal.
    EXPECT_FALSE(dlg.form.Visible()) << "a failed modal showing leaves the form hidden";
    EXPECT_FALSE(dlg.form.Modal());

    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            script.ExpectMessage("Invalid parameter!");
            EXPECT_THROW(ShowMessage("Cannot Open Port!"), ScriptError);
        },
        "the script expects message Invalid parameter!");

    // The expectation is never met, so the failure is reported when the script is destroyed at the
    // end of the block.
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            script.ExpectSaveDialog("/tmp/x/a.dat");
        },
        "Expected request never came: save");
}

TEST_F(Seam, ScriptFailureIsNotSwallowedByTheErrorBox) {
    // A handler run through the message loop that makes an unexpected
    // request: the failure leaves the loop instead of becoming an error box.
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            Application.QueueAsyncCall([] { ShowMessage("surprise"); });
            EXPECT_THROW(Application.ProcessMessages(), ScriptError);
        },
        "message surprise");
}

TEST_F(Seam, WithoutDisplayOrScriptEveryRequestIsAHardError) {
    // Interaction() is null here, so no script is installed and there is no display to ask.
    ASSERT_EQ(Interaction(), nullptr);
    TForm f(nullptr);
    f.SetName("DlgCase");
    EXPECT_THROW(f.ShowModal(), ENoDisplay);
    EXPECT_FALSE(f.Visible());
    EXPECT_THROW(ShowMessage("x"), ENoDisplay);
    TOpenDialog d(nullptr);
    EXPECT_THROW(d.Execute(), ENoDisplay);
    // An error escaping a handler cannot be shown either: it must not be lost.
    Application.QueueAsyncCall([] { throw std::runtime_error("boom"); });
    // The error box cannot be shown, so ProcessMessages throws ENoDisplay, and its message must
    // still carry the handler's error text.
    try {
        Application.ProcessMessages();
        ADD_FAILURE() << "no error";
    } catch (const ENoDisplay& e) {
        EXPECT_NE(std::string(e.what()).find("boom"), std::string::npos);
    }
}

TEST_F(Seam, ErrorEscapingAHandlerIsShownAndTheLoopGoesOn) {
    Script script;
    script.ExpectError("\"abc\" is an invalid integer");
    int after = 0;
    Application.QueueAsyncCall([] { throw std::runtime_error("\"abc\" is an invalid integer"); });
    Application.QueueAsyncCall([&] { ++after; });
    // The first call's error is taken by the scripted error box, and the loop still runs the
    // second call.
    Application.ProcessMessages();
    EXPECT_EQ(after, 1);

    // The same through Guard, as the peers deliver events.
    script.ExpectError("Division by zero");
    TButton b(nullptr);
    b.OnClick = [](TObject*) { throw std::domain_error("Division by zero"); };
    // Guard routes the click's exception to the same error box, which consumes the second
    // expectation.
    Application.Guard([&] { b.Click(); });
    EXPECT_EQ(script.Remaining(), 0);
}

TEST_F(Seam, CreationErrorsGoToTheErrorBox) {
    struct TDlg : TForm {
        explicit TDlg(TComponent* o) : TForm(o) {
            OnCreate = [](TObject*) { throw std::runtime_error("\"x\" is an invalid float"); };
        }
    };
    Script script;
    script.ExpectError("\"x\" is an invalid float");
    TDlg* dlg = nullptr;
    // CreateForm fills in the null pointer, and the form becomes the main form even though its
    // OnCreate threw.
    Application.CreateForm(dlg);
    EXPECT_EQ(Application.MainForm(), dlg);
    // Deleting the main form clears Application's pointer to it.
    delete dlg;
    EXPECT_EQ(Application.MainForm(), nullptr);
}

TEST_F(Seam, FormThatFreesItselfOnClose) {
    auto* xy = new TForm(&Application);
    xy->SetName("XYWINDOWCH1");
    xy->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
    TForm* global = xy;
    // The notification runs when the form is destroyed, so global being null proves the form was
    // freed, not only hidden.
    xy->AddFreeNotification([&](TComponent*) { global = nullptr; });
    xy->Show();
    Application.QueueAsyncCall([xy] { xy->Close(); });
    Application.ProcessMessages();  // closes; the form goes on the next round
    Application.ProcessMessages();
    EXPECT_EQ(global, nullptr);
}

TEST_F(Seam, ClosingTheMainFormEndsRun) {
    TForm main(nullptr);
    std::string log;
    main.OnShow = [&](TObject*) { log += "show "; };
    main.OnClose = [&](TObject*, TCloseAction&) { log += "close "; };
    Application.SetMainForm(&main);
    Application.QueueAsyncCall([&] { main.Close(); });
    TTimer never(nullptr);
    // A timer that stays pending means Run cannot return for lack of work, so only the main form's
    // close can end it.
    never.SetInterval(100000);
    never.OnTimer = [](TObject*) {};
    Application.Run();
    EXPECT_TRUE(Application.Terminated());
    EXPECT_EQ(log, "show close ");
}

}  // namespace

#pragma once
// For tests only (it needs GoogleTest): the scripted person of
// ui/script.h with its failures reported as GoogleTest failures, and a
// fixture that gives every test a fresh application.
//
//   ui::testing::Script script;
//   script.ExpectModal("DlgHistParam", [](ui::TForm& f) {
//             f.Component<ui::TEdit>("Edit2")->SetText("abc");
//         })
//         .ExpectMessage("Invalid parameter!");
//   Form1->HistClick(nullptr);
//
// An unexpected request adds a failure and throws ScriptError; expectations
// left over add a failure when the script goes out of scope.

#include <gtest/gtest.h>

#include "ui/forms.h"
#include "ui/script.h"

namespace ui::testing {

class Script : public TScript {
public:
    Script() {
        SetReporter([](const std::string& msg) { ADD_FAILURE() << msg; });
    }
    ~Script() override { Verify(); }
};

// Resets the application before and after each test.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { Application.ResetForTesting(); }
    void TearDown() override { Application.ResetForTesting(); }
};

}  // namespace ui::testing

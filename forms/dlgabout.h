// Window description of DlgAbout, the about box.
#pragma once

#include "ui/binding.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgAboutComponents {
    ui::TImage* ProgramIcon = nullptr;  // 32 x 32
    ui::TLabel* ProductName = nullptr;  // "Vardelo Sorvanti", blue bold italic
    ui::TLabel* Copyright = nullptr;    // the maker's notice
    ui::TLabel* WebAddress = nullptr;   // the maker's web address, blue
    ui::TButton* OKButton = nullptr;    // "&ОК", default, modal result OK
};

// The texts of the two small lines.
inline constexpr const char* kAboutNotice = "(c) Vardelo Sorvanti developers";
inline constexpr const char* kAboutWebAddress = "vardelo.example.org";

// Caption "О программе"; client area 301 x 113; fixed single border with only
// the system menu; centred on the screen. A key pressed in it goes to
// "FormKeyPress".
void BuildDlgAbout(ui::TForm& form, const ui::THandlers& handlers, TDlgAboutComponents& c);

}  // namespace forms

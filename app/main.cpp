// The program: opens the display, creates every window in its order and runs
// the message loop until the main window is closed.

#include <exception>

#include "app/program.h"
#include "ui/gtk/gtkwidgetset.h"
#include "ui/ui.h"
#include "workstation/unit1.h"

int main(int argc, char** argv) {
    if (!ui::gtk::Install(&argc, &argv)) {
        TellOnStandardError("cannot open the display " + DisplayText(ui::gtk::DisplayName()));
        return 1;
    }
    int status = 0;
    try {
        CreateProgramWindows();
        ui::Application.Run();
        status = ProgramExitStatus();
    } catch (const std::exception& e) {
        TellOnStandardError(e.what());
        status = 1;
    }
    ui::Application.DestroyForms();
    ui::gtk::Uninstall();
    return status;
}

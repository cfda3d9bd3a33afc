// CONECT: the serial link to the acquisition device.
#pragma once

#include <string>

namespace CONECT {

// Full path of the running executable. The main window stores it while it is
// created; the settings file "Vardelo.ini" lies in its folder, and the link
// reads its section "DAQ" from there.
extern std::string EXENAME;

}  // namespace CONECT

// Name helpers of the recording files.
#pragma once

#include <string>

#include "runtime/datetime.h"

namespace PHYSFUNCS {

// Name without its last four bytes, whatever they are: the companions of
// "run.dat" are "run.evt"/"run.txt", those of "run.data" "run..evt"/"run..txt".
// Names of any length are handled; a name shorter than four bytes has nothing
// to cut and is refused with std::invalid_argument.
std::string EXTRACTMEXT(const std::string& Name);

// Proposed name of a new recording or page export: date text, "_", time text,
// ".dat", every ":" turned into "." ("13-8-11_09.05.03.dat"). The clock is read
// once (rt::Now), so date and time always belong to the same instant.
std::string GETDATAFILENAME();
std::string GETDATAFILENAME(rt::TDateTime now);

}  // namespace PHYSFUNCS

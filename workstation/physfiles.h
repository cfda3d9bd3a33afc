// Name helpers of the recording files.
#pragma once

#include <cstdint>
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

// Whole seconds of a time written as minutes, ":" and seconds: the text before
// the last ":" is the minutes, the text after it the seconds (empty: 0), each
// a decimal 32-bit whole number with an optional sign and leading blanks.
// "1:30" is 90, "0:75" is 75, "5:" is 300. Text without a ":", or whose last
// ":" is its first character, text that is no whole number, and a total that
// does not fit in 32 bits give 0; nothing is thrown. Texts of any length are
// read whole.
int32_t CONVERTDOWNTIME(const std::string& S);

}  // namespace PHYSFUNCS

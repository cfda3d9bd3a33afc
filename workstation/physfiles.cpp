#include "workstation/physfiles.h"

#include <algorithm>
#include <stdexcept>

namespace PHYSFUNCS {

std::string EXTRACTMEXT(const std::string& Name) {
  if (Name.size() < 4)
    throw std::invalid_argument("File name too short to hold an extension: \"" + Name + "\"");
  return Name.substr(0, Name.size() - 4);
}

std::string GETDATAFILENAME() { return GETDATAFILENAME(rt::Now()); }

std::string GETDATAFILENAME(rt::TDateTime now) {
  std::string name = rt::DateText(now) + "_" + rt::TimeText(now) + ".dat";
  std::replace(name.begin(), name.end(), ':', '.');
  return name;
}

}  // namespace PHYSFUNCS

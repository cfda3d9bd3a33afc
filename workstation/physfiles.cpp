/*
 * Turns recording names and typed minute:second times into companion stems, dated file names and
 * whole seconds.
 */
#include "workstation/physfiles.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "runtime/textconv.h"

namespace PHYSFUNCS {

std::string EXTRACTMEXT(const std::string& Name) {
  if (Name.size() < 4)
    throw std::invalid_argument("File name too short to hold an extension: \"" + Name + "\"");
  return Name.substr(0, Name.size() - 4);
}

std::string GETDATAFILENAME() { return GETDATAFILENAME(rt::Now()); }

std::string GETDATAFILENAME(rt::TDateTime now) {
  std::string name = rt::DateText(now) + "_" + rt::TimeText(now) + ".dat";
  // The time text's colons become dots, since ':' is refused in file names on some systems.
  std::replace(name.begin(), name.end(), ':', '.');
  return name;
}

namespace {

// Decimal only: the hexadecimal, octal and binary prefixes that the runtime's
// StrToInt also takes are no minutes or seconds.
bool ReadDecimal(std::string_view s, int32_t& value) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // Rejects an empty field and a lone sign: " -" skips its blank and sign and reaches the end.
  if (i == s.size()) return false;
  for (std::size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  // After the digit scan, only range remains to check here: "99999999999" passes the scan and is
  // rejected here when it is out of 32-bit range.
  return rt::TryStrToInt(s, value);
}

}  // namespace

int32_t CONVERTDOWNTIME(const std::string& S) {
  const std::size_t colon = S.rfind(':');
  if (colon == std::string::npos || colon == 0) return 0;
  int32_t minutes = 0, seconds = 0;
  if (!ReadDecimal(std::string_view(S).substr(0, colon), minutes)) return 0;
  const std::string_view secondsText = std::string_view(S).substr(colon + 1);
  if (!secondsText.empty() && !ReadDecimal(secondsText, seconds)) return 0;
  // int64_t holds minutes·60 + seconds for any two 32-bit inputs: "35791395:0" gives 2147483700,
  // over INT32_MAX, so 0.
  const int64_t total = int64_t{minutes} * 60 + seconds;
  if (total < INT32_MIN || total > INT32_MAX) return 0;
  return int32_t(total);
}

}  // namespace PHYSFUNCS

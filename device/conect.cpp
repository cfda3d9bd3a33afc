#include "device/conect.h"

namespace CONECT {

std::string EXENAME;

}  // namespace CONECT

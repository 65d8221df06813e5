// PSDBANDS_VERSION is set for this file alone (CMakeLists.txt), so that a new
// version rebuilds one file.
#include "text/version.h"

namespace psdbands {

const char PROGRAM_VERSION[] = PSDBANDS_VERSION;

}  // namespace psdbands

// The version of the programs beside psdbands, from the project's version in
// CMake: --version prints "<program> <PROGRAM_VERSION>".
#pragma once

namespace psdbands {

extern const char PROGRAM_VERSION[];  // "1.0.0"

}  // namespace psdbands

// The checks the fuzz target makes of the measured-file reader on every input.
#pragma once

#include <string>

namespace psdbands::fuzz {

// Aborts, naming the check, when one fails for bytes read as a measured file.
void check_measured(const std::string& bytes);

}  // namespace psdbands::fuzz

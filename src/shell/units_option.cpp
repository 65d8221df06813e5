// --units read by the one rule of the programs and the module.
#include "shell/units_option.h"

#include "shell/program_io.h"
#include "core/messages.h"
#include "core/psd_units.h"

namespace psdbands {

std::string run_units(const char* program, const std::string& given) {
    if (given.empty()) return given;
    const PsdUnits units = understood_units(given);
    if (units.reread) say(program, units_understood_text("--units", given, units.amplitude));
    return units.amplitude;
}

}  // namespace psdbands

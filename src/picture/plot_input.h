// What psdbands-plot draws of one measured file, as psdbands-check draws it too.
#pragma once

#include <optional>
#include <string>

#include "measured/measured_file.h"
#include "picture/plot_picture.h"

namespace psdbands {

// The picture's input for file, named name (as a message shows it), with units and
// title as given. Points into its arguments, which must outlive it.
PlotInput plot_input(const std::string& name, const MeasuredFile& file, const std::string& units,
                     const std::optional<std::string>& title);

}  // namespace psdbands

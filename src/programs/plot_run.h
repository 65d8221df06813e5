// psdbands-plot's run: each file drawn into a picture beside it, or every file into
// one overlay picture; PNG and PDF beside each SVG when asked.
#pragma once

#include <cstdint>

#include "measured/point_limits.h"
#include "programs/plot_options.h"

namespace psdbands {

// Draws what options ask for, says each output written on standard output
// ("Wrote run1.svg") and each problem on standard error; returns the run's status.
int run_plot(const PlotOptions& options);

}  // namespace psdbands

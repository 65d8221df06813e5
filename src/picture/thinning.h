// A line of many points drawn as few: at the picture's width, the points that fall
// within one narrow column of log frequency draw the same as their first, lowest,
// highest and last, so a million-point spectrum is drawn from some thousands.
#pragma once

#include <cstddef>
#include <vector>

#include "picture/picture_layers.h"

namespace psdbands {

// Polylines with more points than this together are thinned; fewer are drawn whole.
inline constexpr std::size_t THINNING_THRESHOLD = 20000;
// Columns to a decade of frequency: the frame shows some 300 to 400 pixels to a
// decade, so a column is narrower than a pixel.
inline constexpr double THINNING_COLUMNS_PER_DECADE = 500;

// polylines as they are, or thinned when they hold more than THINNING_THRESHOLD
// points: each stretch of drawable points (the polylines taken one after another)
// within one column keeps its first, lowest, highest and last point, in order; a
// polyline is broken where points of two meet in a column; points a log axis cannot
// show are kept where they stand.
std::vector<std::vector<DataPoint>> thinned_polylines(std::vector<std::vector<DataPoint>> polylines);

}  // namespace psdbands

// A line of many points condensed to what the picture's pixels can show: within
// each column of the frequency axis, of the points that follow one another there,
// the first, the lowest, the highest and the last, in their order. Drawn, the
// condensed line covers the same pixels as the whole one: no peak or dip is lost,
// and a million points become a few thousand.
#pragma once

#include <cstddef>
#include <vector>

#include "picture/picture_layers.h"
#include "picture/plot_axes.h"

namespace psdbands {

// Columns per pixel of the frame: a picture drawn at twice its size (a PNG for
// documents) still shows every column's extremes.
inline constexpr int COLUMNS_PER_PIXEL = 2;

// The drawable runs of line (picture_layers.h: point_drawable; a point left out
// breaks the line), each condensed over `columns` equal columns of axis (the
// frequency axis, covering every drawable point). Kept points are the line's own,
// in file order: at most four per stretch of points in one column.
std::vector<std::vector<DataPoint>> condensed_runs(const LineValues& line, const LogAxis& axis, int columns);

}  // namespace psdbands

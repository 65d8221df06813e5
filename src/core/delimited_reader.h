// Reads the data of a delimited text: from its first data line, a point from each
// line whose frequency and PSD columns hold numbers, blank and comment lines
// skipped, until the input ends, a footer begins (lines after which no line holds
// data), or a line that is not data comes before more data.
#pragma once

#include <cstdint>

#include "core/column_choice.h"
#include "core/line_source.h"
#include "core/measured_spectrum.h"

namespace psdbands {

// Reads from lines, whose ahead() window holds layout.data_offset, into
// spectrum.values and spectrum.stop, up to max_points points. The plain way
// (number_by_number) splits every line; the other repeats learned line layouts.
void read_delimited(LineSource& lines, const TextLayout& layout, const ResolvedColumns& columns,
                    std::int32_t max_points, ReadWay way, MeasuredSpectrum& spectrum);

}  // namespace psdbands

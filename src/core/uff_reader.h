// Reads a universal file: each dataset 58, ASCII or binary, that holds a spectral
// density becomes a spectrum named path#record; other function records and other
// datasets are skipped and counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/input_locator.h"
#include "core/line_source.h"
#include "core/measured_spectrum.h"

namespace psdbands {

// Reads the datasets from lines into read.spectra[count..], count moving on: every
// spectral record, or only the one numbered record (1-based, counting every
// dataset 58 in file order) when record is not 0; at most max_points points each.
// Records not read and other datasets are told in read.notes; a record that
// cannot be read, and a file that gives no spectrum, have a refusal.
void read_universal(LineSource& lines, const std::string& path, std::int32_t record, std::int32_t max_points,
                    const InputLocator& locator, MeasuredRead& read, std::size_t& count);

}  // namespace psdbands

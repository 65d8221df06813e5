// An envelope's bands as the columns of a Python result: shared by
// psdbands.envelope and EnvelopePartial.envelope.
#pragma once

#include <vector>

#include <pybind11/pybind11.h>

#include "envelope/band_envelope.h"

namespace psdbands::python {

// band (int64), centre, lower, upper (float64, Hz), files (int64), minimum, mean,
// maximum (float64), one entry per band, in the order given.
pybind11::tuple statistic_columns(const std::vector<BandEnvelope>& bands);

// k and p95_50 (float64, NaN where the note says why not) and note (list of str,
// '' where P95/50 is given).
pybind11::tuple limit_columns(const std::vector<BandEnvelope>& bands);

}  // namespace psdbands::python

// The columns of an envelope's bands, as NumPy arrays and a list of notes.
#include "envelope_columns.h"

#include <cstdint>
#include <limits>
#include <string>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "array_output.h"
#include "envelope/envelope_outputs.h"

namespace py = pybind11;

namespace psdbands::python {

// Eight columns, one entry per band in the order given: band and files as int64, and the centre,
// edges, minimum, mean and maximum as float64.
py::tuple statistic_columns(const std::vector<BandEnvelope>& bands) {
    return py::make_tuple(column_of<std::int64_t>(bands, [](const BandEnvelope& b) { return b.band; }),
                          column_of<double>(bands, [](const BandEnvelope& b) { return b.centre; }),
                          column_of<double>(bands, [](const BandEnvelope& b) { return b.lower_edge; }),
                          column_of<double>(bands, [](const BandEnvelope& b) { return b.upper_edge; }),
                          column_of<std::int64_t>(bands, [](const BandEnvelope& b) { return b.files; }),
                          column_of<double>(bands, [](const BandEnvelope& b) { return b.minimum; }),
                          column_of<double>(bands, [](const BandEnvelope& b) { return b.mean; }),
                          column_of<double>(bands, [](const BandEnvelope& b) { return b.maximum; }));
}

// Every band gets a note, but k and p95_50 hold a value only where limit_gap is none.
py::tuple limit_columns(const std::vector<BandEnvelope>& bands) {
    // NaN fills the k and p95_50 of every band whose limit_gap is not none, so both arrays stay as
    // long as bands.
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    const auto given = [](const BandEnvelope& b) { return b.limit_gap == LimitGap::none; };
    std::vector<std::string> notes;
    for (const BandEnvelope& b : bands) notes.push_back(limit_note(b));
    return py::make_tuple(
        column_of<double>(bands, [&](const BandEnvelope& b) { return given(b) ? b.tolerance_factor : none; }),
        column_of<double>(bands, [&](const BandEnvelope& b) { return given(b) ? b.p95_50 : none; }), notes);
}

}  // namespace psdbands::python

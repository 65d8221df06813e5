// Measured files read in the tests: every read is made from bytes in memory, from a
// stream and the plain way as well, and the three are held against each other.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/measured_reader.h"

namespace psdbands::test {

// A point as written in the tests' tables.
using Pair = std::pair<double, double>;

// The read of bytes named path, after checking that a stream holding them and the
// plain way (number by number, line by line) give the same spectra, bit for bit,
// with the same stops, positions, notes and refusals.
MeasuredRead read_every_way(const std::string& bytes, MeasuredOptions options, const std::string& path = "run.txt");

std::vector<Pair> points_of(const MeasuredSpectrum& spectrum);

// Equal in length and bit for bit, so that -0.0 and 0.0 differ and NaNs match.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b);

// The stop's line once the spectrum is condensed as the programs condense it.
std::string stop_text(const MeasuredSpectrum& spectrum, std::int32_t limit);

}  // namespace psdbands::test

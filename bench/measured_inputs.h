// The benchmark's spectrum (20,000 points, 5 Hz up at 0.1 Hz) in every layout the
// measured-file reader takes, for its timings and its instruction counts.
#pragma once

#include <string>
#include <vector>

namespace psdbands::bench {

struct MeasuredInput {
    const char* name;  // bare_pairs, csv, csv_aligned, semicolon_decimal_comma, ...
    std::string bytes;
};

inline constexpr int INPUT_POINTS = 20000;

// The layouts, bare pairs ("%12.4f  %.6e", the usual input) first.
const std::vector<MeasuredInput>& measured_inputs();

// The input named name; the bare pairs for a name that is none.
const std::string& measured_input(const char* name);

}  // namespace psdbands::bench

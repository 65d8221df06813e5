// The names of the programs beside psdbands: the start of each of their lines, the
// name their --version gives, and the maker an output of theirs is known by.
#pragma once

namespace psdbands {

inline constexpr char PLOT_PROGRAM_NAME[] = "psdbands-plot";
inline constexpr char CHECK_PROGRAM_NAME[] = "psdbands-check";
inline constexpr char ENVELOPE_PROGRAM_NAME[] = "psdbands-envelope";
inline constexpr char PSD_PROGRAM_NAME[] = "psdbands-psd";

}  // namespace psdbands

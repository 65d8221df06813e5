// Notes where a spectrum's numbers are plainly in another unit than Hz and
// EU^2/Hz: PSD values all zero or below, or some below zero and all within the
// range of levels in dB, are most likely dB; frequencies all below the first band
// in a dense file are most likely kHz. Told, never changed.
#pragma once

#include "core/measured_spectrum.h"

namespace psdbands {

// Levels of vibration and acoustic PSDs in dB, against any usual reference, lie
// within this many dB of 0.
inline constexpr double DECIBEL_RANGE = 200.0;
// A file is dense when it holds at least this many points, on average at most
// KILOHERTZ_SPACING apart: 0.01 kHz is 10 Hz, the resolution of a coarse analyser.
inline constexpr int KILOHERTZ_MIN_POINTS = 16;
inline constexpr double KILOHERTZ_SPACING = 0.01;

// Adds to spectrum.notes what its points plainly show.
void add_unit_hints(MeasuredSpectrum& spectrum);

}  // namespace psdbands

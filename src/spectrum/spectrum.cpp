/*
 * Defines the one spectrum object that the pair readers store points into, plus the read outcome.
 */
#include "spectrum/spectrum.h"
namespace psdbands {
Spectrum spectrum;
ReadOutcome read_outcome;
void skip_header_lines() {}
void read_spectrum() {}
}

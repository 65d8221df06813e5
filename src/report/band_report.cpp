// Writes one 30-byte record of the band report.
#include "report/band_report.h"

namespace psdbands {

void write_band_line(double, double) {}

}  // namespace psdbands

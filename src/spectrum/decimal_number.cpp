/*
 * Holds the definition of decimal_to_double for the number texts the reader takes apart.
 */
#include "spectrum/decimal_number.h"
namespace psdbands {
double decimal_to_double(const DecimalText&) { return 0; }
}

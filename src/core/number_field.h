// Numbers in texts other than a spectrum: a field of a profile line, an option's
// value. The spectrum's scanner finds them, so every number the programs read has
// the one syntax; the field's caller decides what may follow a number.
#pragma once

#include <cstddef>
#include <string_view>

namespace psdbands {

struct NumberField {
    std::size_t length = 0;  // bytes taken from the text's start; 0 when no number starts there
    // Taken by the scanner, which counts "1e" and "2.5E-" as 1 and 2.5, but refused
    // in a field: a number someone wrote by hand with its exponent lost.
    bool exponent_without_digits = false;
    bool at_length_cap = false;  // the scanner stopped at its cap on characters
    // The value's magnitude lies beyond a double's range, or the text has a digit
    // other than 0 and the value is zero all the same (below the least subnormal).
    bool out_of_range = false;
    double value = 0.0;  // the nearest double; an infinity or zero out of range
};

// The number that opens text, scanned as a spectrum's number is (an optional sign,
// digits with an optional '.', one digit at least, then an optional exponent),
// greedily, up to the scanner's cap. Reads no byte past the text.
NumberField scan_number_field(std::string_view text);

// True, with value set, when the whole of text is one number, with no exponent
// marker left without digits, within the range of a double. "", "0x10", "inf",
// "1e", " 1" and "1e999" are not.
bool read_whole_number(std::string_view text, double& value);

}  // namespace psdbands

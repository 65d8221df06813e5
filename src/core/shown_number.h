// Numbers as people read them, in messages, summaries and pictures (and the
// pictures' pixel coordinates): through std::to_chars, so the same bytes whatever
// the regional settings. Every number text meant for a reader goes through here.
#pragma once

#include <string>

namespace psdbands {

// Appends value with exactly `decimals` (0 to 20) digits after the point ("12.50").
void append_fixed(std::string& text, double value, int decimals);

// Appends value with at most `significant` (1 to 20) significant digits, trailing
// zeros dropped, in the fixed form unless the exponent is below -4 or at least
// `significant`, as "%g" does ("5", "2000", "0.8521", "1.5e-07", "1e+05").
void append_general(std::string& text, double value, int significant);

// Appends value rounded to `digits` (1 to 17) significant digits, every one of
// them shown: in the fixed form ("14.1", "0.0123", "10.0", "2.00") when the
// rounded value lies from 1e-4 up to below 1e6, where all of its integer digits
// are kept ("1234"); otherwise in the exponent form ("1.40e-152", "2.00e+99").
void append_significant(std::string& text, double value, int digits);

// Appends a value in dB with one decimal and a sign: "+4.1", "-0.3", "+0.0".
void append_decibels(std::string& text, double value);

// Each of the above as a string of its own.
std::string shown_fixed(double value, int decimals);
std::string shown_general(double value, int significant);
std::string shown_significant(double value, int digits);
std::string shown_decibels(double value);

// For all of them: a value that is not a number is "nan", whatever its sign bit,
// the infinities "inf" and "-inf" ("+inf" and "-inf" in dB), and a value that
// rounds to zero is written without a sign ("-0.00" would read as a sign error).

}  // namespace psdbands

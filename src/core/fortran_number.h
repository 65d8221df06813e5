// Numbers as universal files write them: Fortran's E and D exponents, an exponent
// whose letter was dropped for want of room (1.23456-100), and fields that run
// together where a sign opens the next one ("1.5E+00-2.5E+00").
#pragma once

namespace psdbands {

struct FortranNumber {
    bool found;                // a number with digits, ending at a blank, the line's end or a sign
    double value;              // the double nearest to it
    const unsigned char* end;  // past it; where found is false, past the text that is none
};

// The number that starts at first (no blank), read up to end. A text that is no
// number ends at the next blank.
FortranNumber read_fortran_number(const unsigned char* first, const unsigned char* end);

// Moves past blanks (spaces, tabs) from p, up to end.
const unsigned char* skip_blanks(const unsigned char* p, const unsigned char* end);

}  // namespace psdbands

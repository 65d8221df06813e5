// The unit of a spectrum's values as engineers write it. A PSD is in the square of
// an amplitude unit per hertz: the amplitude "g" gives "g²/Hz" and "g rms", the
// compound "m/s²" gives "(m/s²)²/Hz" and "m/s² rms". A unit given as the PSD's own
// ("g^2/Hz", "EU2/Hz") is read back to its amplitude. Every program and the module
// take their units through here.
#pragma once

#include <string>
#include <string_view>

namespace psdbands {

// What a unit given by a user (or a file's label) is understood as.
struct PsdUnits {
    std::string amplitude;  // "g", "m/s²": what an rms value is in; never empty
    bool reread = false;    // the text named the PSD's unit (squared, per hertz) or an rms
};

// The amplitude unit a text names, spaces at either end aside:
//   - per hertz ("/Hz", "/hz", spaces around the slash allowed): the rest is the
//     PSD's unit; a square of a whole unit in it is taken off ("g^2", "g**2", "g²",
//     "EU2" with a bare 2 after letters, "(m/s²)²"), and what remains, or the rest
//     as it stands when it is no such square ("g/Hz" gives "g"), is the amplitude;
//   - a square of a whole unit without per hertz ("g^2", "g²", "(m/s²)^2") is taken
//     off as well, but a square inside a compound unit stays its own ("m/s^2" is an
//     acceleration);
//   - " rms" at the end ("g rms") is taken off.
// Any of these sets reread. Anything else, or a text that would leave nothing
// ("/Hz", "^2"), is the amplitude as given.
PsdUnits understood_units(std::string_view given);

// The amplitude squared: "g²", "EU²", and in brackets when it is compound (anything
// but letters, or already bracketed whole): "(m/s²)²", "(N m)²", "(m/s²)²".
std::string squared_unit(std::string_view amplitude);

// "g²/Hz", "(m/s²)²/Hz": the unit of the PSD's values.
std::string psd_unit(std::string_view amplitude);

// The same in ASCII for plain-text files: "g^2/Hz", "(m/s²)^2/Hz".
std::string psd_unit_ascii(std::string_view amplitude);

// "g rms", "m/s² rms".
std::string rms_unit(std::string_view amplitude);

}  // namespace psdbands

// One table row per band: number, the centre as the report writes it, the edges to
// four decimals, the width in octaves, and a mark on bands well over a twelfth of an
// octave wide.
#include "band_table_markdown.h"

#include <cmath>
#include <numeric>
#include <utility>

#include "core/band_table.h"
#include "core/shown_number.h"
#include "core/number_text.h"

namespace psdbands::test {

namespace {

constexpr int EDGE_DECIMALS = 4;
constexpr int WIDTH_DECIMALS = 4;
constexpr int TWELFTHS_PER_OCTAVE = 12;
constexpr int WIDER_FROM_TWELFTHS = 2;  // marked from this width, rounded to twelfths

constexpr int EXACT_DIGITS = 10;  // significant digits of the outer edges "to the last bit"

// The text before the table, with the outer edges of the table filled in.
std::string head() {
    const double first = twelfth_octave_bands().lower_edge[1];
    const double last = twelfth_octave_bands().upper_edge[BAND_COUNT];
    std::string text = "# The " + std::to_string(BAND_COUNT) + " one-twelfth-octave bands\n\n";
    text += "psdbands condenses a spectrum into these bands. A point lies in a band when its\n"
            "frequency is at or above the lower edge and below the upper edge. The bands join\n"
            "without a gap from ";
    append_fixed(text, first, EDGE_DECIMALS);
    text += " Hz to ";
    append_fixed(text, last, EDGE_DECIMALS);
    text += " Hz\n(";
    append_general(text, first, EXACT_DIGITS);
    text += " Hz to ";
    append_general(text, last, EXACT_DIGITS);
    text += " Hz to ten digits). Data below the first band or\n"
            "above the last one lies in no band and is in no report.\n\n";
    text += "The centre is the text psdbands writes into `a.out`. The edges are shown to four\n"
            "decimals; the program compares frequencies with them to the last bit. Most bands are\n"
            "close to a twelfth of an octave (0.0833) wide, but the band set's centres are not\n"
            "evenly spaced, so some bands are two or three times as wide: those are marked.\n\n";
    text += "This file is made from the program's own table, and a test fails when the two\n"
            "differ. To make it anew: `cmake --build build/gcc --target docs`.\n\n";
    text += "| Band | Centre (Hz) | Lower edge (Hz) | Upper edge (Hz) | Width (octaves) | Note |\n"
            "|---:|---:|---:|---:|---:|---|\n";
    return text;
}

// "about 1/4 octave" for 3 twelfths.
std::string about_twelfths(int twelfths) {
    const int common = std::gcd(twelfths, TWELFTHS_PER_OCTAVE);
    return "wider: about " + std::to_string(twelfths / common) + "/" + std::to_string(TWELFTHS_PER_OCTAVE / common) +
           " octave";
}

}  // namespace

std::string band_table_markdown() {
    std::string text = head();
    for (int band = 1; band <= BAND_COUNT; ++band) {
        const double lower = twelfth_octave_bands().lower_edge[band];
        const double upper = twelfth_octave_bands().upper_edge[band];
        const double octaves = std::log2(upper / lower);
        char centre[NUMBER_TEXT_ROOM];
        fixed_text(twelfth_octave_bands().centre[band], centre);
        text += "| " + std::to_string(band) + " | " + centre + " | ";
        for (const auto& [value, decimals] :
             {std::pair{lower, EDGE_DECIMALS}, std::pair{upper, EDGE_DECIMALS}, std::pair{octaves, WIDTH_DECIMALS}}) {
            append_fixed(text, value, decimals);
            text += " | ";
        }
        const int twelfths = static_cast<int>(std::lround(octaves * TWELFTHS_PER_OCTAVE));
        if (twelfths >= WIDER_FROM_TWELFTHS) text += about_twelfths(twelfths);
        text += " |\n";
    }
    return text;
}

}  // namespace psdbands::test

// The band table: the edge factor from the platform's pow, the centres and edges
// as printed in the band list, the joins between bands, bit-identical builds, and
// the centre texts the report prints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/band_table.h"
#include "core/number_text.h"

namespace psdbands {
namespace {

// Copies the double's bytes into a 64-bit integer, so tests compare exact bit patterns rather than
// values. Unlike ==, this tells 0.0 from -0.0, and it treats a NaN as equal to a NaN with the same
// bits. memcpy is used instead of a pointer cast, which would break the aliasing rules.
std::uint64_t bits(double value) {
    std::uint64_t pattern;
    std::memcpy(&pattern, &value, sizeof pattern);
    return pattern;
}

// "%a" prints the exact binary value in hexadecimal. A failure message therefore shows the
// difference down to the last bit, where a decimal print could show two different doubles as the
// same. 64 characters is far more than a double needs in this form.
std::string hex(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// The program's own shared table. Most checks read it. EveryBuildGivesTheSameBits also compares it
// byte for byte with a table built fresh here.
const BandTable& band_table = twelfth_octave_bands();

// The table built again from nothing, by its two steps.
BandTable built_table() {
    // The braces zero every slot. Slots the two steps never write stay 0.0, which the unused-slot
    // checks and the byte comparison of two builds rely on.
    BandTable table{};
    // This must run first: the edges are derived from the centres. The factor test checks this as
    // lower edge = centre / factor and last upper edge = factor * last centre.
    fill_centre_frequencies(table);
    compute_band_edges(table);
    return table;
}

// value printed with as many decimals as text has: within half a unit of its last digit.
::testing::AssertionResult shows_as(double value, const char* text) {
    // Takes the number of decimals from the digits after the point. For "9.7153" that is 4, so the
    // half unit is 0.00005: 9.71534 passes, but 9.71536 fails (0.00006 away). A text with no point
    // gives 0 decimals and a half unit of 0.5.
    const char* point = std::strchr(text, '.');
    const int decimals = point == nullptr ? 0 : static_cast<int>(std::strlen(point + 1));
    const double half_unit = 0.5 * std::pow(10.0, -decimals);
    // The bound is inclusive, so a value exactly on a rounding tie passes whichever way the text
    // rounded it. The exact rounding of centres is pinned separately by
    // CentreTextsAsTheReportPrintsThem.
    if (std::fabs(value - std::strtod(text, nullptr)) <= half_unit) {
        return ::testing::AssertionSuccess();
    }
    char shown[64];
    // Prints the value with four more decimals than the text, so the message shows how far it
    // strays from what was expected.
    std::snprintf(shown, sizeof shown, "%.*f", decimals + 4, value);
    return ::testing::AssertionFailure() << shown << " does not show as " << text;
}

// The literal factor is what the edges were computed with before it was one,
// pow(2.0, 1.0/24.0) from the platform's C library; the exact reference is held
// against it in reference_math_test.
TEST(BandTableFactor, LiteralIsWhatPowGives) {
    // Pins the exponent as the compiler rounds 1/24. The test then knows exactly which double
    // reaches pow, and a mismatch can only come from pow itself.
    static_assert(1.0 / 24.0 == 0x1.5555555555555p-5, "1/24 rounded to double");
    // volatile, so that the platform's pow runs here rather than the compiler's folding.
    volatile double base = 2.0;
    // The exponent is volatile as well. If only the base were, the compiler could still fold a
    // known exponent.
    volatile double exponent = 1.0 / 24.0;
    const double factor = std::pow(base, exponent);
    // Compares bits, so even a one-ulp difference in the platform's pow fails and prints the value
    // it gave in hex.
    if (bits(factor) != bits(HALF_BAND_FACTOR)) {
        FAIL() << "pow(2.0, 1.0/24.0) on this platform gives " << hex(factor)
               << ", not the literal 0x1.078059f4155d1p+0 (1.029302236643492) the band "
                  "edges are computed with";
    }
    // The last band's upper edge is the one edge the factor multiplies.
    EXPECT_EQ(bits(band_table.upper_edge[BAND_COUNT]), bits(factor * band_table.centre[BAND_COUNT]));
    // Each lower edge must equal its centre divided by the factor, bit for bit.
    // BandsJoinWithoutGapAndHoldTheirCentres shows that the upper edges of bands 1 to 75 are the
    // next band's lower edge. So every edge is pinned to the factor.
    for (int band = 1; band <= BAND_COUNT; ++band)
        EXPECT_EQ(bits(band_table.lower_edge[band]), bits(band_table.centre[band] / factor)) << band;
}

// Checks against rounded text rather than bits. A centre or edge passes if it prints as the listed
// digits, so this test holds the table to the published list, not to one compiler's arithmetic.
TEST(BandTableTest, MatchesThePrintedBandList) {
    struct Row {
        int band;
        const char* centre;
        const char* lower;  // nullptr: the row checks only the centre
        const char* upper;
    };
    // Bands 2, 16 and 76 appear twice. Their second row checks the centre to four decimals, which
    // catches an interpolated centre that would still round right to two.
    const Row rows[] = {
        // band  centre      lower edge    upper edge
        // clang-format off
        {1,      "10.00",    "9.7153",     "11.5527"},
        {2,      "11.89",    "11.5527",    "13.7375"},
        {3,      "14.14",    "13.7375",    "14.6131"},
        {15,     "28.06",    "27.2612",    "30.6630"},
        {16,     "31.56",    "30.6630",    "34.4894"},
        {17,     "35.50",    "34.4894",    "36.6101"},
        {19,     "40.00",    "38.8613",    "43.4482"},
        {20,     "44.72",    "43.4482",    "48.5766"},
        {28,     "89.44",    "86.8965",    "97.1532"},
        {29,     "100.00",   "97.1532",    "108.6206"},
        {75,     "1788.85",  "1737.9249",  "1837.6341"},
        {76,     "1891.48",  "1837.6341",  "1946.9055"},
        // clang-format on
        // Interpolated centres to four decimals: sqrt(10 * 14.14), sqrt(28.06 * 35.5)
        // (31.56, not the rounder 31.5), sqrt(1788.85 * 2000).
        // clang-format off
        {2,      "11.8912",  nullptr,      nullptr},
        {16,     "31.5615",  nullptr,      nullptr},
        {76,     "1891.4809", nullptr,     nullptr},
        // clang-format on
    };
    // The trace puts the band number on every failure inside the loop. It is needed because
    // shows_as reports only the numbers.
    for (const Row& row : rows) {
        SCOPED_TRACE("band " + std::to_string(row.band));
        EXPECT_TRUE(shows_as(band_table.centre[row.band], row.centre));
        // A row that gives a lower edge must also give an upper one, since shows_as reads the
        // upper text unconditionally.
        if (row.lower != nullptr) {
            EXPECT_TRUE(shows_as(band_table.lower_edge[row.band], row.lower));
            EXPECT_TRUE(shows_as(band_table.upper_edge[row.band], row.upper));
        }
    }
}

// Together these show that every band is non-empty and holds its centre strictly inside. They also
// show that the centres rise, and that each band ends exactly where the next one starts.
TEST(BandTableTest, BandsJoinWithoutGapAndHoldTheirCentres) {
    for (int band = 1; band <= BAND_COUNT; ++band) {
        SCOPED_TRACE("band " + std::to_string(band));
        EXPECT_LT(band_table.lower_edge[band], band_table.centre[band]);
        EXPECT_LT(band_table.centre[band], band_table.upper_edge[band]);
        // At band 76 this reads slot 77, which holds 2000. So the last real centre must also lie
        // below that extra slot.
        EXPECT_LT(band_table.centre[band], band_table.centre[band + 1]);
        if (band < BAND_COUNT) {
            // The edges must be bit-identical, not merely close, so that no frequency falls
            // between two bands or into both. This follows the lower-inclusive, upper-exclusive
            // rule the published table states.
            EXPECT_EQ(bits(band_table.upper_edge[band]), bits(band_table.lower_edge[band + 1]));
        }
    }
    // The outer edges, to the four decimals docs/bands.md prints them with.
    EXPECT_TRUE(shows_as(band_table.lower_edge[1], "9.7153"));
    EXPECT_TRUE(shows_as(band_table.upper_edge[BAND_COUNT], "1946.9055"));
    // Slot 77 only derives band 76's centre: it gets no edges, and index 0 is never used.
    EXPECT_EQ(band_table.centre[CENTRE_SLOTS], 2000.0);
    // The bits of 0.0 rule out -0.0 as well as any stray value in slots no band uses.
    EXPECT_EQ(bits(band_table.lower_edge[CENTRE_SLOTS]), bits(0.0));
    EXPECT_EQ(bits(band_table.upper_edge[CENTRE_SLOTS]), bits(0.0));
    // The slot after 77 exists in the table and must stay untouched by both build steps.
    EXPECT_EQ(bits(band_table.centre[CENTRE_SLOTS + 1]), bits(0.0));
    EXPECT_EQ(bits(band_table.centre[0]), bits(0.0));
    EXPECT_EQ(bits(band_table.lower_edge[0]), bits(0.0));
    EXPECT_EQ(bits(band_table.upper_edge[0]), bits(0.0));
}

// Two fresh builds and the shared table must agree byte for byte. Building in the same way must
// always give the same doubles.
TEST(BandTableTest, EveryBuildGivesTheSameBits) {
    const BandTable first = built_table();
    const BandTable second = built_table();
    // memcmp compares the whole object, so a difference in any slot fails here, used or not.
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
    EXPECT_EQ(std::memcmp(&first, &band_table, sizeof first), 0);

    // Computed outside the program with IEEE doubles (each product, quotient and
    // square root correctly rounded, factor 0x1.078059f4155d1p+0). A compiler that
    // fuses, reorders or folds differently, at any optimisation level, fails here.
    struct Row {
        int band;
        double centre;
        double lower;
        double upper;
    };
    // One row per band, held against values worked out independently. Consecutive rows repeat the
    // join: each upper edge reappears as the next lower edge.
    const Row rows[] = {
        // band  centre                  lower edge              upper edge
        // clang-format off
        { 1,     0x1.4000000000000p+3,   0x1.36e3e588d7b90p+3,   0x1.71af58a7a6b7ep+3},
        { 2,     0x1.7c847da6ffe6dp+3,   0x1.71af58a7a6b7ep+3,   0x1.b799492b7ac29p+3},
        { 3,     0x1.c47ae147ae148p+3,   0x1.b799492b7ac29p+3,   0x1.d39e5b32a104ap+3},
        { 4,     0x1.e152232e8465cp+3,   0x1.d39e5b32a104ap+3,   0x1.f16ca2748c5b4p+3},
        { 5,     0x1.0000000000000p+4,   0x1.f16ca2748c5b4p+3,   0x1.06fde7687e8d3p+4},
        { 6,     0x1.0eb2b41913a8ap+4,   0x1.06fde7687e8d3p+4,   0x1.16175f9f65d40p+4},
        { 7,     0x1.1e3d70a3d70a4p+4,   0x1.16175f9f65d40p+4,   0x1.2608a62007760p+4},
        { 8,     0x1.2ea64e4f52370p+4,   0x1.2608a62007760p+4,   0x1.36e3e588d7b90p+4},
        { 9,     0x1.4000000000000p+4,   0x1.36e3e588d7b90p+4,   0x1.48b8acf653b4dp+4},
        {10,     0x1.525a89892abdcp+4,   0x1.48b8acf653b4dp+4,   0x1.5b9344b732b6cp+4},
        {11,     0x1.65c28f5c28f5cp+4,   0x1.5b9344b732b6cp+4,   0x1.6f858d35d518bp+4},
        {12,     0x1.7a4a77fcc0e4cp+4,   0x1.6f858d35d518bp+4,   0x1.849cdeeb0da74p+4},
        {13,     0x1.9000000000000p+4,   0x1.849cdeeb0da74p+4,   0x1.9bb5a2c2e3241p+4},
        {14,     0x1.a7c605b249dc1p+4,   0x1.9bb5a2c2e3241p+4,   0x1.b42dd1a72883dp+4},
        {15,     0x1.c0f5c28f5c28fp+4,   0x1.b42dd1a72883dp+4,   0x1.ea9bc73b3df24p+4},
        {16,     0x1.f8fc03f567f17p+4,   0x1.ea9bc73b3df24p+4,   0x1.13ea421ca5daap+5},
        {17,     0x1.1c00000000000p+5,   0x1.13ea421ca5daap+5,   0x1.24e18b28f5c80p+5},
        {18,     0x1.2d768da651c63p+5,   0x1.24e18b28f5c80p+5,   0x1.36e3e588d7b90p+5},
        {19,     0x1.4000000000000p+5,   0x1.36e3e588d7b90p+5,   0x1.5b95f9382e2b2p+5},
        {20,     0x1.65c55827df1d2p+5,   0x1.5b95f9382e2b2p+5,   0x1.849cdeeb0da74p+5},
        {21,     0x1.9000000000000p+5,   0x1.849cdeeb0da74p+5,   0x1.b4377d902e676p+5},
        {22,     0x1.c0ffb7051bb55p+5,   0x1.b4377d902e676p+5,   0x1.e9a6efeaba29dp+5},
        {23,     0x1.f800000000000p+5,   0x1.e9a6efeaba29dp+5,   0x1.03e3489f39608p+6},
        {24,     0x1.0b80cc91b21f8p+6,   0x1.03e3489f39608p+6,   0x1.13e04f4c99487p+6},
        {25,     0x1.1bf5c28f5c28fp+6,   0x1.13e04f4c99487p+6,   0x1.24dc436792203p+6},
        {26,     0x1.2d711e48e8b7fp+6,   0x1.24dc436792203p+6,   0x1.36e3e588d7b90p+6},
        {27,     0x1.4000000000000p+6,   0x1.36e3e588d7b90p+6,   0x1.5b95f9382e2b2p+6},
        {28,     0x1.65c55827df1d2p+6,   0x1.5b95f9382e2b2p+6,   0x1.849cdeeb0da74p+6},
        {29,     0x1.9000000000000p+6,   0x1.849cdeeb0da74p+6,   0x1.b27b778639b5ep+6},
        {30,     0x1.bf36ae31d6e46p+6,   0x1.b27b778639b5ep+6,   0x1.e5c416a5d1111p+6},
        {31,     0x1.f400000000000p+6,   0x1.e5c416a5d1111p+6,   0x1.12ca6d3f7a7b3p+7},
        {32,     0x1.1ad7bc01366b8p+7,   0x1.12ca6d3f7a7b3p+7,   0x1.36e3e588d7b90p+7},
        {33,     0x1.4000000000000p+7,   0x1.36e3e588d7b90p+7,   0x1.48bb071ea0702p+7},
        {34,     0x1.525cf556794ebp+7,   0x1.48bb071ea0702p+7,   0x1.5b983e1f38ffdp+7},
        {35,     0x1.65c7ae147ae14p+7,   0x1.5b983e1f38ffdp+7,   0x1.6f882e7157cbcp+7},
        {36,     0x1.7a4d2cf26e7bbp+7,   0x1.6f882e7157cbcp+7,   0x1.849cdeeb0da74p+7},
        {37,     0x1.9000000000000p+7,   0x1.849cdeeb0da74p+7,   0x1.9ae9325ca3aaap+7},
        {38,     0x1.a6f397b93586dp+7,   0x1.9ae9325ca3aaap+7,   0x1.b27d0f4d05adap+7},
        {39,     0x1.bf3851eb851ecp+7,   0x1.b27d0f4d05adap+7,   0x1.cb6991bf48643p+7},
        {40,     0x1.d8dfcaf21da43p+7,   0x1.cb6991bf48643p+7,   0x1.e5c416a5d1111p+7},
        {41,     0x1.f400000000000p+7,   0x1.e5c416a5d1111p+7,   0x1.0153deb3108cdp+8},
        {42,     0x1.08de2e24d15eep+8,   0x1.0153deb3108cdp+8,   0x1.10a19c707f9b8p+8},
        {43,     0x1.189eb851eb852p+8,   0x1.10a19c707f9b8p+8,   0x1.20d97b07dc2b1p+8},
        {44,     0x1.29503fa19a483p+8,   0x1.20d97b07dc2b1p+8,   0x1.320855f2b45a2p+8},
        {45,     0x1.3b00000000000p+8,   0x1.320855f2b45a2p+8,   0x1.44dd46ad49094p+8},
        {46,     0x1.4e6234660842ep+8,   0x1.44dd46ad49094p+8,   0x1.58dadfd3c2bf1p+8},
        {47,     0x1.62f5c28f5c28fp+8,   0x1.58dadfd3c2bf1p+8,   0x1.6e14a6343f7dfp+8},
        {48,     0x1.78cec1b4ff5d8p+8,   0x1.6e14a6343f7dfp+8,   0x1.849cdeeb0da74p+8},
        {49,     0x1.9000000000000p+8,   0x1.849cdeeb0da74p+8,   0x1.9ae80548b4740p+8},
        {50,     0x1.a6f261d2c7032p+8,   0x1.9ae80548b4740p+8,   0x1.b27a929902890p+8},
        {51,     0x1.bf35c28f5c28fp+8,   0x1.b27a929902890p+8,   0x1.cb684121c4b43p+8},
        {52,     0x1.d8de70778650ep+8,   0x1.cb684121c4b43p+8,   0x1.e5c416a5d1111p+8},
        {53,     0x1.f400000000000p+8,   0x1.e5c416a5d1111p+8,   0x1.015474f085e55p+9},
        {54,     0x1.08dec8c948721p+9,   0x1.015474f085e55p+9,   0x1.10a2daca812dcp+9},
        {55,     0x1.18a0000000000p+9,   0x1.10a2daca812dcp+9,   0x1.20da23acbd6ffp+9},
        {56,     0x1.2950ed378b68bp+9,   0x1.20da23acbd6ffp+9,   0x1.320855f2b45a2p+9},
        {57,     0x1.3b00000000000p+9,   0x1.320855f2b45a2p+9,   0x1.44dddca001dfep+9},
        {58,     0x1.4e62cebd92342p+9,   0x1.44dddca001dfep+9,   0x1.58dc1e2dc4515p+9},
        {59,     0x1.62f70a3d70a3dp+9,   0x1.58dc1e2dc4515p+9,   0x1.6e154f2d2eeb2p+9},
        {60,     0x1.78cf6fa1752e0p+9,   0x1.6e154f2d2eeb2p+9,   0x1.849cdeeb0da74p+9},
        {61,     0x1.9000000000000p+9,   0x1.849cdeeb0da74p+9,   0x1.9ae89bd2c7a2ap+9},
        {62,     0x1.a6f2fcc61aa72p+9,   0x1.9ae89bd2c7a2ap+9,   0x1.b27bd0f3041b4p+9},
        {63,     0x1.bf370a3d70a3dp+9,   0x1.b27bd0f3041b4p+9,   0x1.cb68e970a560cp+9},
        {64,     0x1.d8df1db4f1b66p+9,   0x1.cb68e970a560cp+9,   0x1.e5c416a5d1111p+9},
        {65,     0x1.f400000000000p+9,   0x1.e5c416a5d1111p+9,   0x1.00d128eff9b71p+10},
        {66,     0x1.0857a3e0958cep+10,  0x1.00d128eff9b71p+10,  0x1.0f8ceb3621fa3p+10},
        {67,     0x1.1781eb851eb85p+10,  0x1.0f8ceb3621fa3p+10,  0x1.1f2152c8d7bbbp+10},
        {68,     0x1.278b319a138e8p+10,  0x1.1f2152c8d7bbbp+10,  0x1.2f9a8e27a2aabp+10},
        {69,     0x1.3880000000000p+10,  0x1.2f9a8e27a2aabp+10,  0x1.42ee348be7e47p+10},
        {70,     0x1.4c64a08eb7715p+10,  0x1.42ee348be7e47p+10,  0x1.577ccfdb0867dp+10},
        {71,     0x1.618d70a3d70a4p+10,  0x1.577ccfdb0867dp+10,  0x1.6d5aa90f0f791p+10},
        {72,     0x1.780f5163de19cp+10,  0x1.6d5aa90f0f791p+10,  0x1.849cdeeb0da74p+10},
        {73,     0x1.9000000000000p+10,  0x1.849cdeeb0da74p+10,  0x1.9ae8508dc4f02p+10},
        {74,     0x1.a6f2af4c77edbp+10,  0x1.9ae8508dc4f02p+10,  0x1.b27b31c603522p+10},
        {75,     0x1.bf36666666666p+10,  0x1.b27b31c603522p+10,  0x1.cb6895493cbfap+10},
        {76,     0x1.d8dec71643f29p+10,  0x1.cb6895493cbfap+10,  0x1.e6b9f413b9f2dp+10},
        // clang-format on
    };
    // Fails to compile if a band row is added or dropped. It does not check that the band numbers
    // are distinct.
    static_assert(sizeof rows / sizeof rows[0] == BAND_COUNT, "one row per band");
    for (const Row& row : rows) {
        SCOPED_TRACE("band " + std::to_string(row.band));
        // Compares %a texts. These are exact, so equal texts mean equal values, and a failure
        // prints both doubles in full.
        EXPECT_EQ(hex(band_table.centre[row.band]), hex(row.centre));
        EXPECT_EQ(hex(band_table.lower_edge[row.band]), hex(row.lower));
        EXPECT_EQ(hex(band_table.upper_edge[row.band]), hex(row.upper));
    }
}

// The expected centre texts are in band order. The array is indexed from 0 while bands are
// numbered from 1, hence texts[band - 1] below.
TEST(BandTableTest, CentreTextsAsTheReportPrintsThem) {
    // Worked out independently from the exact centres. Bands 22 (56.124861) and 68
    // (1182.174902) lie within 0.0002 of a tie and round down: "56.12", "1182.17".
    const char* const texts[BAND_COUNT] = {
        // band
        // clang-format off
        /*  1 */ "10.00",   "11.89",   "14.14",   "15.04",   "16.00",   "16.92",
        /*  7 */ "17.89",   "18.92",   "20.00",   "21.15",   "22.36",   "23.64",
        /* 13 */ "25.00",   "26.49",   "28.06",   "31.56",   "35.50",   "37.68",
        /* 19 */ "40.00",   "44.72",   "50.00",   "56.12",   "63.00",   "66.88",
        /* 25 */ "70.99",   "75.36",   "80.00",   "89.44",   "100.00",  "111.80",
        /* 31 */ "125.00",  "141.42",  "160.00",  "169.18",  "178.89",  "189.15",
        /* 37 */ "200.00",  "211.48",  "223.61",  "236.44",  "250.00",  "264.87",
        /* 43 */ "280.62",  "297.31",  "315.00",  "334.38",  "354.96",  "376.81",
        /* 49 */ "400.00",  "422.95",  "447.21",  "472.87",  "500.00",  "529.74",
        /* 55 */ "561.25",  "594.63",  "630.00",  "668.77",  "709.93",  "753.62",
        /* 61 */ "800.00",  "845.90",  "894.43",  "945.74",  "1000.00", "1057.37",
        // clang-format on
        /* 67 */ "1118.03",
        "1182.17",
        "1250.00",
        "1329.57",
        "1414.21",
        "1504.24",
        /* 73 */ "1600.00",
        "1691.79",
        "1788.85",
        "1891.48",
    };
    for (int band = 1; band <= BAND_COUNT; ++band) {
        char text[NUMBER_TEXT_ROOM];
        // This is the same formatter band_table_markdown uses for the centre column. A change to
        // fixed_text therefore shows up here and in the published table alike.
        fixed_text(band_table.centre[band], text);
        EXPECT_STREQ(text, texts[band - 1]) << "band " << band;
    }
}

}  // namespace
}  // namespace psdbands

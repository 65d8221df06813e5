// The levels an envelope's profiles are made of (statistic, margin, the maximum
// standing in for a missing P95/50), the comments and notes on bands the profiles
// cannot take as they are, the refusals, and the band lists of the messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "profile/profile.h"
#include "profile/reference.h"
#include "core/band_table.h"
#include "core/messages.h"
#include "envelope/envelope_levels.h"
#include "envelope/envelope_profiles.h"
#include "text/version.h"

namespace psdbands {
namespace {

// Infinity serves as a band maximum or mean that no profile can meet, both in bands that are left
// out and in the refusal cases.
constexpr double INF = std::numeric_limits<double>::infinity();
// A NaN maximum is expected to print as "nan" and to be bridged like a zero level, because it
// fails every comparison.
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Band `number` of the table with these statistics; P95/50 given unless gap says not.
BandEnvelope band(int number, double maximum, double mean, double p95_50, LimitGap gap = LimitGap::none) {
    // Centre and edges come from the one-twelfth-octave table, so texts such as
    // "111.80339887498948 Hz" for band 30 follow from the table. The number must be a valid index
    // into it.
    const BandTable& table = twelfth_octave_bands();
    BandEnvelope b{};
    b.band = number;
    b.centre = table.centre[number];
    b.lower_edge = table.lower_edge[number];
    b.upper_edge = table.upper_edge[number];
    // Two files only for too_few_files, which yields the "2 files with data in this band; it needs
    // 3" comment for band 31 in TestProfileFile; every other band counts three files.
    b.files = gap == LimitGap::too_few_files ? 2 : 3;
    b.minimum = mean / 2;
    b.mean = mean;
    b.maximum = maximum;
    b.maximum_file = "a.txt";
    b.limit_gap = gap;
    // One such file only for the not_above_zero gap, which gives band 30's comment "1 file with a
    // band mean of zero or below or not finite".
    b.not_above_zero_files = gap == LimitGap::not_above_zero ? 1 : 0;
    // The value is stored even when the gap says P95/50 is missing. The callers pass 0.0 there,
    // and the expected levels show the maximum used instead, as band 11 gives 8.0.
    b.p95_50 = p95_50;
    return b;
}

// Band order is kept, and a band without a level stays in place as nullopt, so gaps between bands
// can be compared against the expected lists.
std::vector<std::optional<double>> levels_of(const EnvelopeLevels& levels) {
    std::vector<std::optional<double>> out;
    for (const LevelBand& b : levels.bands) out.push_back(b.level);
    return out;
}

TEST(EnvelopeLevels, StatisticMarginAndStandIns) {
    // A margin of d dB scales a level by 10^(d/10). So +3 dB turns 4.0 into 4·10^0.3 ≈ 7.98, and
    // −3 dB divides by 10^0.3.
    const double three_db = std::pow(10.0, 0.3);
    // Bands 10, 11 and 13 have data, so band 12 is the gap the levels must fill.
    const std::vector<BandEnvelope> bands = {
        band(10, 4.0, 2.0, 5.0),
        band(11, 8.0, 3.0, 0.0, LimitGap::too_few_files),
        // Band 12 holds no data: a place between the others, with no level.
        band(13, 1.0, 0.5, 1.5),
    };
    // The choice's third field is left empty in every case here, so no test profile is asked for;
    // margin_db is the second field.
    const struct Case {
        const char* name;
        ProfileChoice choice;
        std::vector<std::optional<double>> levels;
        // Numbers of the bands whose missing P95/50 was replaced by the maximum.
        std::vector<int> stand_ins;
    } cases[] = {
        // clang-format off
        {"maximum",         {EnvelopeStatistic::maximum, 0.0, {}}, {4.0, 8.0, std::nullopt, 1.0}, {}},
        {"mean",            {EnvelopeStatistic::mean, 0.0, {}},    {2.0, 3.0, std::nullopt, 0.5}, {}},
        // Band 11 has no P95/50: its maximum stands in.
        {"P95/50",          {EnvelopeStatistic::p95_50, 0.0, {}},  {5.0, 8.0, std::nullopt, 1.5}, {11}},
        {"maximum + 3 dB",  {EnvelopeStatistic::maximum, 3.0, {}},
         // clang-format on
         {4.0 * three_db, 8.0 * three_db, std::nullopt, three_db},
         {}},
        {"mean - 3 dB",
         {EnvelopeStatistic::mean, -3.0, {}},
         {2.0 / three_db, 3.0 / three_db, std::nullopt, 0.5 / three_db},
         {}},
    };
    for (const Case& c : cases) {
        const EnvelopeLevels levels = envelope_levels(bands, c.choice);
        // Three bands in, four out: band 12 is inserted, so the list runs through every band from
        // the lowest with data to the highest.
        ASSERT_EQ(levels.bands.size(), 4u) << c.name;
        EXPECT_EQ(levels.bands[2].band, 12) << c.name;
        // Exact equality holds because neighbouring table bands share an edge, so the gap band
        // starts where band 11 (bands[1]) ends.
        EXPECT_EQ(levels.bands[2].lower, bands[1].upper_edge) << c.name << ": the bands join";
        const std::vector<std::optional<double>> got = levels_of(levels);
        for (std::size_t k = 0; k < got.size(); ++k) {
            ASSERT_EQ(got[k].has_value(), c.levels[k].has_value()) << c.name << " " << k;
            if (!got[k]) continue;
            // With no margin the level must be the statistic's own value bit for bit, so a
            // multiplication by 10^0 must not round it. With a margin, a 1e-15 relative tolerance
            // absorbs the rounding of pow.
            if (c.choice.margin_db == 0.0) {
                EXPECT_EQ(*got[k], *c.levels[k]) << c.name << " " << k << ": the statistic's own bits";
            } else {
                EXPECT_NEAR(*got[k] / *c.levels[k], 1.0, 1e-15) << c.name << " " << k;
            }
        }
        // Only the P95/50 case expects band 11 here, even though band 11 lacks P95/50 in every
        // case.
        EXPECT_EQ(levels.stand_ins, c.stand_ins) << c.name;
    }
    // Empty input with a default choice gives an empty list, not a single gap entry.
    EXPECT_TRUE(envelope_levels({}, {}).bands.empty());
}

// Lines of text that open with prefix, in order.
std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    // A last line without '\n' is still taken, because end falls back to the text's size. Then at
    // passes the size and the loop stops.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        // rfind with position 0 only tries a match at the start, so this is a starts-with test.
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// Bands with a level no profile meets: bridged between bands it meets, left out
// beyond them, each with its comment, and said; a band without data between is
// bridged with its comment alone. The profile written reads back, flat at each
// band's level.
TEST(EnvelopeProfiles, BandsItCannotTakeAsTheyAre) {
    // Comments are the profile's "# band" lines; notes are the messages envelope_profiles returns
    // beside the text.
    const struct Case {
        const char* name;
        std::vector<BandEnvelope> bands;
        std::vector<std::string> comments;  // "# band " lines of the profile
        std::vector<std::string> notes;
    } cases[] = {
        {"every level met", {band(29, 1, 1, 1), band(30, 2, 1, 2)}, {}, {}},
        {"a band without data between",
         {band(29, 1, 1, 1), band(31, 2, 1, 2)},
         {"# band 30 bridged: no file has data in it"},
         {}},
        {"bands without data between",
         {band(29, 1, 1, 1), band(31, 2, 1, 2), band(35, 2, 1, 2)},
         {"# bands 30 and 32 to 34 bridged: no file has data in them"},
         {}},
        {"zero between, infinite and negative at the ends",
         {band(28, INF, 1, 1), band(29, 1, 1, 1), band(30, 0, 0, 0), band(31, 2, 1, 2), band(32, -1, -1, -1)},
         {"# band 28 at 89.44271909999159 Hz left out: its level is inf",
          "# band 30 at 111.80339887498948 Hz bridged: its level is 0",
          "# band 32 at 141.4213562373095 Hz left out: its level is -1"},
         {"band 30: a level of 0 or below, or not finite, which no profile meets; the profile bridges it",
          "bands 28 and 32: a level of 0 or below, or not finite, which no profile meets; the profile leaves "
          "them out"}},
        {"not a number between",
         {band(29, 1, 1, 1), band(30, NOT_A_NUMBER, 1, 1), band(31, 2, 1, 2)},
         {"# band 30 at 111.80339887498948 Hz bridged: its level is nan"},
         {"band 30: a level of 0 or below, or not finite, which no profile meets; the profile bridges it"}},
    };
    for (const Case& c : cases) {
        // The arguments after the file names are units and title, both empty, then a default
        // choice. Per levels_legend({}), that choice is the maximum statistic.
        const EnvelopeProfiles made = envelope_profiles(c.bands, {"a.txt"}, "", "", {});
        ASSERT_EQ(made.refusal, "") << c.name;
        EXPECT_EQ(lines_starting(made.profile, "# band"), c.comments) << c.name;
        EXPECT_EQ(made.notes, c.notes) << c.name;
        // The written profile must parse back; if it does not, the message shows the whole text.
        const std::variant<Profile, ProfileFault> read = parse_profile(made.profile);
        ASSERT_TRUE(std::holds_alternative<Profile>(read)) << c.name << ":\n" << made.profile;
        for (const BandEnvelope& b : c.bands) {
            // Bands with a maximum of zero or below, infinite or NaN are skipped, since they are
            // bridged or left out. NaN fails both comparisons, so the negated test drops it.
            if (!(b.maximum > 0.0 && b.maximum < INF)) continue;
            // Averaging the parsed profile over the band's own edges must give back the band
            // maximum. This holds only if the profile is flat across the band.
            const std::optional<double> mean = reference_band_mean(std::get<Profile>(read), b.lower_edge, b.upper_edge);
            ASSERT_TRUE(mean) << c.name << " band " << b.band;
            EXPECT_NEAR(*mean / b.maximum, 1.0, 1e-15) << c.name << " band " << b.band;
        }
    }
}

// When no sound profile can be made, the reason is given and no text is made.
TEST(EnvelopeProfiles, Refusals) {
    const struct Case {
        const char* name;
        std::vector<BandEnvelope> bands;
        ProfileChoice choice;
        const char* refusal;
    } cases[] = {
        {"no band", {}, {}, "no file has data in any band: no profile can be made"},
        {"every maximum zero or below",
         {band(29, 0, 0, 0), band(30, -1, -1, -1)},
         {},
         "no band has a level above 0 and finite (the largest band mean): no profile can be made"},
        {"the only mean infinite",
         {band(29, 1, INF, 1)},
         {EnvelopeStatistic::mean, 0.0, {}},
         "no band has a level above 0 and finite (the mean of the band means): no profile can be made"},
        {"a test profile over an infinite band",
         {band(29, 1, 1, 1), band(30, INF, 1, 1)},
         {EnvelopeStatistic::maximum, 0.0, 4},
         "no test profile of 4 breakpoints: band 30's level is infinite; no profile covers it"},
        // One band has two edges.
        {"more breakpoints than edges",
         {band(29, 1, 1, 1)},
         {EnvelopeStatistic::maximum, 0.0, 3},
         "no test profile of 3 breakpoints: 3 breakpoints need as many band edges from the lowest band with "
         "data to the highest; there are 2"},
    };
    // Each refusal must leave both profile texts empty. In the infinite-mean case the maximum is
    // finite, so the chosen statistic, not the maximum, decides the refusal.
    for (const Case& c : cases) {
        const EnvelopeProfiles made = envelope_profiles(c.bands, {"a.txt"}, "", "", c.choice);
        EXPECT_EQ(made.refusal, c.refusal) << c.name;
        EXPECT_EQ(made.profile, "") << c.name;
        EXPECT_EQ(made.test_profile, "") << c.name;
    }
}

// The test profile's file: its comments, then the breakpoint lines that read back
// covering every band; P95/50's stand-ins and bands that ask nothing are named.
TEST(EnvelopeProfiles, TestProfileFile) {
    // Band 30 has a zero level with the not_above_zero gap, and band 31 has too few files; both
    // lack P95/50. Bands 29 and 32 give P95/50 values of 1.5 and 1.2.
    const std::vector<BandEnvelope> bands = {band(29, 1, 0.5, 1.5), band(30, 0, 0, 0, LimitGap::not_above_zero),
                                             band(31, 2, 1, 0, LimitGap::too_few_files), band(32, 1, 1, 1.2)};
    // The P95/50 statistic, +3 dB, and a test profile of 3 breakpoints.
    const ProfileChoice choice = {EnvelopeStatistic::p95_50, 3.0, 3};
    // Units "g" and title "Run 7" follow the file names. The newline in "b\nc.txt" must become a
    // space in its comment line, or the name would break the profile's line structure.
    const EnvelopeProfiles made = envelope_profiles(bands, {"a.txt", "b\nc.txt"}, "g", "Run 7", choice);
    ASSERT_EQ(made.refusal, "");
    ASSERT_TRUE(made.test);
    const std::vector<std::string> comments = lines_starting(made.test_profile, "#");
    // Ten '#' lines in all; comments[3] is not checked here.
    ASSERT_EQ(comments.size(), 10u) << made.test_profile;
    EXPECT_EQ(comments[0], "# test profile of 3 breakpoints covering the P95/50 envelope of 2 files over 4 "
                           "one-twelfth-octave bands, by psdbands-envelope " +
                               std::string(PROGRAM_VERSION));
    EXPECT_EQ(comments[1], "# title: Run 7");
    EXPECT_EQ(comments[2], "# each band's level: P95/50 of the band means (the largest where it is not "
                           "given), +3 dB (g^2/Hz)");
    EXPECT_EQ(comments[4], "# file: a.txt");
    EXPECT_EQ(comments[5], "# file: b c.txt");
    // Only fragments of this line are checked, since its g rms and dB figures depend on the fitted
    // breakpoints.
    EXPECT_EQ(comments[6].rfind("# test profile of 3 breakpoints: ", 0), 0u) << comments[6];
    EXPECT_NE(comments[6].find(" g rms, +"), std::string::npos) << comments[6];
    EXPECT_NE(comments[6].find(" dB over the P95/50 +3 dB ("), std::string::npos) << comments[6];
    EXPECT_EQ(comments[7], "# band 30 at 111.80339887498948 Hz: no P95/50: 1 file with a band mean of zero or "
                           "below or not finite; it needs log10; the maximum stands in");
    EXPECT_EQ(comments[8], "# band 31 at 125 Hz: no P95/50: 2 files with data in this band; it needs 3; the "
                           "maximum stands in");
    // A zero level sets no lower bound, so band 30 asks nothing of the test profile.
    EXPECT_EQ(comments[9], "# band 30 at 111.80339887498948 Hz asks nothing: its level is 0");
    EXPECT_EQ(made.notes,
              (std::vector<std::string>{
                  "no P95/50 in bands 30 and 31: the maximum stands in for it in the profiles",
                  "band 30: a level of 0 or below, or not finite, which no profile meets; the profile bridges it"}));

    const std::variant<Profile, ProfileFault> read = parse_profile(made.test_profile);
    ASSERT_TRUE(std::holds_alternative<Profile>(read));
    EXPECT_EQ(std::get<Profile>(read).breakpoints.size(), 3u);
    // Every positive level must be met or exceeded by the test profile's mean over that band.
    // Bands without a level, and band 30 at zero, are skipped.
    for (const LevelBand& b : made.levels.bands) {
        if (!b.level || !(*b.level > 0.0)) continue;
        EXPECT_GE(*reference_band_mean(std::get<Profile>(read), b.lower, b.upper), *b.level) << b.band;
    }
    EXPECT_EQ(levels_legend(choice), "P95/50 +3 dB");
    EXPECT_EQ(levels_legend({}), "Maximum");
}

// Runs of three or more consecutive bands collapse to "a to b", a pair stays listed ("5, 6"), and
// the last item is joined by "and".
TEST(Messages, BandLists) {
    const struct Case {
        std::vector<int> bands;
        const char* text;
    } cases[] = {
        // clang-format off
        {{40},                    "band 40"},
        {{40, 41},                "bands 40 and 41"},
        {{40, 42},                "bands 40 and 42"},
        {{1, 2, 3, 4},            "bands 1 to 4"},
        {{1, 2, 3, 4, 40, 76},    "bands 1 to 4, 40 and 76"},
        {{5, 6, 9, 10, 11},       "bands 5, 6 and 9 to 11"},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(band_list_text(c.bands), c.text);
}

}  // namespace
}  // namespace psdbands

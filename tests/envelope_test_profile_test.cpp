// An envelope's profiles: the exact profile's band means against the levels, and the
// test profile against brute-force searches (the lattice search against every
// lattice profile, the finished profile against a fine search of free breakpoints),
// its text read back as psdbands-check reads it, and the refusals.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "profile/profile.h"
#include "profile/reference.h"
#include "core/band_table.h"
#include "test_profile/covering_search.h"
#include "test_profile/exact_profile.h"
#include "test_profile/test_profile.h"
#include "test_profile/test_profile_text.h"
#include "portable_random.h"

namespace psdbands {
namespace {

constexpr double NAN_LEVEL = std::numeric_limits<double>::quiet_NaN();
constexpr double INF_LEVEL = std::numeric_limits<double>::infinity();

// Bands first..first + count - 1 of the band table, levels a random walk of at most
// step_db from band to band around 0.01; a band becomes a band without data with
// chance gap_share (never the first or last).
std::vector<LevelBand> random_envelope(std::uint64_t seed, int first, int count, double step_db,
                                       double gap_share = 0.0) {
    const BandTable& table = twelfth_octave_bands();
    test::PortableRandom random(seed);
    std::vector<LevelBand> bands;
    double db = 0.0;
    for (int band = first; band < first + count; ++band) {
        db += (2.0 * random.uniform() - 1.0) * step_db;
        const bool gap = band > first && band + 1 < first + count && random.uniform() < gap_share;
        bands.push_back({band, table.lower_edge[band], table.upper_edge[band],
                         gap ? std::nullopt : std::optional<double>(0.01 * std::pow(10.0, db / 10.0))});
    }
    return bands;
}

// Band b of the band table with a level, or none.
LevelBand band(int b, std::optional<double> level) {
    const BandTable& t = twelfth_octave_bands();
    return LevelBand{b, t.lower_edge[b], t.upper_edge[b], level};
}

std::string describe(const std::vector<LevelBand>& bands) {
    std::string text;
    for (const LevelBand& b : bands) {
        text += std::to_string(b.band) + ":" + (b.level ? std::to_string(*b.level) : "-") + " ";
    }
    return text;
}

double decibels(double ratio) { return 10.0 * std::log10(ratio); }

double number(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double span_integral(const Profile& p) {
    return *reference_integral(p, p.breakpoints.front().frequency, p.breakpoints.back().frequency);
}

// ---------------------------------------------------------------- exact profile

// The profile as written and read back gives each band's level as its band mean.
TEST(ExactProfile, BandMeansAreTheLevels) {
    const struct Case {
        const char* name;
        std::uint64_t seed;
        int first, count;
        double step_db, gap_share;
    } cases[] = {
        // clang-format off
        {"all 76 bands",                      1, 1,  76, 3.0,  0.0},
        {"all 76 bands, steep",               2, 1,  76, 20.0, 0.0},
        {"bands without data between",        3, 1,  76, 3.0,  0.3},
        {"a few bands",                       4, 30, 5,  6.0,  0.0},
        {"one band",                          5, 40, 1,  0.0,  0.0},
        // A walk of 0 dB steps: every band the same level, one flat segment.
        {"equal levels",                      6, 10, 20, 0.0,  0.0},
        // Steps of up to 40 dB: levels from far below to far above 1.
        {"levels over hundreds of decibels",  7, 1,  76, 40.0, 0.1},
        // clang-format on
    };
    for (const Case& c : cases) {
        const std::vector<LevelBand> bands = random_envelope(c.seed, c.first, c.count, c.step_db, c.gap_share);
        const std::optional<ExactProfile> exact = exact_profile(bands);
        ASSERT_TRUE(exact.has_value()) << c.name;
        const std::variant<Profile, ProfileFault> read = parse_profile(breakpoint_lines(exact->profile));
        ASSERT_TRUE(std::holds_alternative<Profile>(read)) << c.name << ": " << breakpoint_lines(exact->profile);
        const Profile& profile = std::get<Profile>(read);
        EXPECT_EQ(profile.breakpoints.front().frequency, bands.front().lower) << c.name;
        EXPECT_EQ(profile.breakpoints.back().frequency, bands.back().upper) << c.name;
        for (const LevelBand& b : bands) {
            if (!b.level) continue;
            const std::optional<double> mean = reference_band_mean(profile, b.lower, b.upper);
            ASSERT_TRUE(mean.has_value()) << c.name << " band " << b.band;
            EXPECT_LE(std::fabs(decibels(*mean / *b.level)), 1e-9) << c.name << " band " << b.band;
            EXPECT_GE(*mean, *b.level) << c.name << " band " << b.band;  // a file's band: never above
        }
        if (c.step_db == 0.0) {
            EXPECT_EQ(profile.breakpoints.size(), 2u) << c.name;
        }
    }
}

// What the exact profile cannot meet is bridged inside the span and left out at its
// ends.
TEST(ExactProfile, LevelsItCannotMeet) {
    const struct Case {
        const char* name;
        std::vector<LevelBand> bands;
        std::vector<int> bridged, left_out;
        std::size_t breakpoints;
    } cases[] = {
        // 30 and 32 are flat at 1 and 4; the line from 30's upper edge to 32's lower
        // edge crosses 31: four breakpoints, no step.
        // clang-format off
        {"no data between",       {band(30, 1), band(31, std::nullopt), band(32, 4)}, {31}, {}, 4},
        {"a zero between",        {band(30, 1), band(31, 0.0), band(32, 4)},          {31}, {}, 4},
        {"not a number between",  {band(30, 1), band(31, NAN_LEVEL), band(32, 4)},    {31}, {}, 4},
        {"a negative at the end", {band(30, -1), band(31, 1), band(32, 4)},           {},   {30}, 4},
        {"infinite at the end",   {band(30, 1), band(31, 4), band(32, INF_LEVEL)},    {},   {32}, 4},
        // Two bands that join with different levels: a step at the shared edge.
        {"joined bands step",     {band(30, 1), band(31, 4)},                         {},   {}, 4},
        // A band apart from the next (33 and 36): the line bridges the bands between.
        {"bands apart",           {band(33, 1), band(36, 2)},                         {},   {}, 4},
        // clang-format on
    };
    for (const Case& c : cases) {
        const std::optional<ExactProfile> exact = exact_profile(c.bands);
        ASSERT_TRUE(exact.has_value()) << c.name;
        EXPECT_EQ(exact->bridged, c.bridged) << c.name;
        EXPECT_EQ(exact->left_out, c.left_out) << c.name;
        EXPECT_EQ(exact->profile.breakpoints.size(), c.breakpoints) << c.name;
        for (const LevelBand& b : c.bands) {
            if (!b.level || !is_profile_level(*b.level)) continue;
            EXPECT_NEAR(*reference_band_mean(exact->profile, b.lower, b.upper), *b.level, 1e-14 * *b.level)
                << c.name << " band " << b.band;
        }
    }
    EXPECT_FALSE(exact_profile({band(30, 0.0), band(31, NAN_LEVEL)}).has_value());
    EXPECT_FALSE(exact_profile({}).has_value());
    EXPECT_THROW(exact_profile({band(31, 1), band(30, 1)}), std::invalid_argument);
}

// ---------------------------------------------------------------- the lattice search

// Every profile with breakpoints at edges and levels on the lattice, searched one by
// one: the least integral among those meeting the search's condition.
double least_on_lattice_by_enumeration(const CoveringProblem& problem, int breakpoints, const Lattice& lattice) {
    const double floor = lattice_floor(problem, lattice);
    double top = 0.0;
    for (const Demand& d : problem.demands) top = std::max(top, d.level);
    top *= std::pow(10.0, lattice.top_db / 10.0);
    std::vector<double> levels;
    for (int g = 0; floor * std::pow(10.0, g * lattice.step_db / 10.0) <= top * (1 + 1e-9); ++g) {
        levels.push_back(floor * std::pow(10.0, g * lattice.step_db / 10.0));
    }
    const int edges = static_cast<int>(problem.edges.size());
    double least = INF_LEVEL;
    Profile profile;
    profile.breakpoints.resize(static_cast<std::size_t>(breakpoints));
    std::function<void(int, int)> place = [&](int k, int edge) {  // breakpoint k at edges >= edge
        if (k == breakpoints) {
            if (edge - 1 != edges - 1) return;  // the last breakpoint sits on the last edge
            std::function<void(std::size_t)> level = [&](std::size_t n) {
                if (n == profile.breakpoints.size()) {
                    if (meets_at_log_mean(profile, problem.demands)) least = std::min(least, span_integral(profile));
                    return;
                }
                for (double l : levels) {
                    profile.breakpoints[n].level = l;
                    level(n + 1);
                }
            };
            level(0);
            return;
        }
        for (int e = edge; e < edges; ++e) {
            if (k == 0 && e != 0) break;  // the first sits on the first edge
            profile.breakpoints[static_cast<std::size_t>(k)].frequency = problem.edges[static_cast<std::size_t>(e)];
            place(k + 1, e + 1);
        }
    };
    place(0, 0);
    return least;
}

TEST(TestProfileSearch, LatticeSearchFindsTheLeastOfEveryLatticeProfile) {
    // 12 levels 1.5 dB apart: small enough to try every profile.
    const Lattice lattice{12, 1.5, 3.0, 3.0};
    const struct Case {
        const char* name;
        std::uint64_t seed;
        int first, count, breakpoints;
        double step_db;
    } cases[] = {
        {"3 bands, 2 breakpoints", 11, 30, 3, 2, 4.0},
        {"3 bands, 4 breakpoints: every edge", 12, 30, 3, 4, 4.0},
        // clang-format off
        {"4 bands, 3 breakpoints",             13, 40, 4, 3, 6.0},
        {"5 bands, 3 breakpoints",             14, 50, 5, 3, 3.0},
        {"5 bands, 4 breakpoints",             15, 60, 5, 4, 5.0},
        {"quarter-octave bands",               16, 1,  4, 3, 6.0},
        {"a peak",                             17, 30, 5, 4, 12.0},
        // clang-format on
    };
    for (const Case& c : cases) {
        const std::vector<LevelBand> bands = random_envelope(c.seed, c.first, c.count, c.step_db);
        const CoveringProblem problem = covering_problem(bands);
        const Profile found = least_rms_on_lattice(problem, c.breakpoints, lattice);
        ASSERT_EQ(found.breakpoints.size(), static_cast<std::size_t>(c.breakpoints)) << c.name;
        EXPECT_TRUE(meets_at_log_mean(found, problem.demands)) << c.name;
        EXPECT_GE(least_cover_ratio(found, problem.demands), 1.0 - 1e-12) << c.name;
        const double least = least_on_lattice_by_enumeration(problem, c.breakpoints, lattice);
        EXPECT_NEAR(span_integral(found), least, 1e-9 * least) << c.name << ": " << describe(bands);
    }
}

// ---------------------------------------------------------------- against free breakpoints

// The least level of the last breakpoint, the others as they are, at which the
// profile covers, by bisection between low and high (high covers).
double least_last_level(Profile profile, const std::vector<Demand>& demands, double low, double high) {
    for (int step = 0; step < 40; ++step) {
        const double middle = std::sqrt(low * high);
        profile.breakpoints.back().level = middle;
        (least_cover_ratio(profile, demands) >= 1.0 ? high : low) = middle;
    }
    return high;
}

// The least integral of a covering profile of 2 or 3 breakpoints found by trying:
// the inner breakpoint at every edge and at `per_band` - 1 places inside each band,
// the levels of the others but the last on a grid of 3 dB from the search's floor
// to 10 dB above the highest level, then of 0.3, 0.03 and 0.003 dB around the best,
// the last level the least that covers.
double least_by_trying(const CoveringProblem& problem, int breakpoints, int per_band) {
    double lowest = INF_LEVEL, highest = 0.0;
    for (const Demand& d : problem.demands) {
        lowest = std::min(lowest, d.level);
        highest = std::max(highest, d.level);
    }
    // No level below the search's floor: the search keeps above it by design.
    const double low = lattice_floor(problem), high = highest * 100.0;
    const double first = problem.edges.front(), last = problem.edges.back();
    // The bands the last segment meets: the only ones the last level moves.
    auto covering_cost = [&](Profile p) {
        p.breakpoints.back().level = high;
        if (least_cover_ratio(p, problem.demands) < 1.0) return INF_LEVEL;
        const double inner = p.breakpoints[p.breakpoints.size() - 2].frequency;
        std::vector<Demand> moved;
        for (const Demand& d : problem.demands) {
            if (d.upper > inner) moved.push_back(d);
        }
        p.breakpoints.back().level = least_last_level(p, moved, low, high);
        return span_integral(p);
    };
    // The least cost on a grid of the free levels, +-span_db around centre.
    auto grid = [&](const std::vector<double>& centre, double span_db, double step_db, auto&& profile_of) {
        double best = INF_LEVEL;
        std::vector<double> best_at = centre;
        const int steps = static_cast<int>(std::lround(span_db / step_db));
        std::vector<int> n(centre.size(), -steps);
        for (;;) {
            std::vector<double> at(centre.size());
            for (std::size_t k = 0; k < centre.size(); ++k) {
                at[k] = std::max(low, centre[k] * std::pow(10.0, n[k] * step_db / 10.0));
            }
            const double cost = covering_cost(profile_of(at));
            if (cost < best) {
                best = cost;
                best_at = at;
            }
            std::size_t k = 0;
            while (k < n.size() && ++n[k] > steps) n[k++] = -steps;
            if (k == n.size()) break;
        }
        return std::make_pair(best, best_at);
    };
    // From the floor to 10 dB above the highest level, as the search's lattice.
    const double top = highest * 10.0;
    const double middle = std::sqrt(low * top);
    auto zoomed = [&](std::size_t count, auto&& profile_of) {
        auto found = grid(std::vector<double>(count, middle), decibels(top / middle), 3.0, profile_of);
        for (double step_db : {0.3, 0.03, 0.003}) found = grid(found.second, 10.0 * step_db, step_db, profile_of);
        return found.first;
    };
    if (breakpoints == 2) {
        return zoomed(1, [&](const std::vector<double>& at) { return Profile{{{first, at[0]}, {last, high}}}; });
    }
    double best = INF_LEVEL;
    for (std::size_t e = 0; e + 1 < problem.edges.size(); ++e) {
        for (int part = e == 0 ? 1 : 0; part < per_band; ++part) {
            const double f = problem.edges[e] *
                             std::pow(problem.edges[e + 1] / problem.edges[e], static_cast<double>(part) / per_band);
            best = std::min(best, zoomed(2, [&](const std::vector<double>& at) {
                                return Profile{{{first, at[0]}, {f, at[1]}, {last, high}}};
                            }));
        }
    }
    return best;
}

// The finished profile (before rounding for people) against the best found by
// trying breakpoints at edges only, and anywhere; the written one as well. The
// bounds are what the method leaves on such envelopes, as measured: next to nothing
// at the edges it searches; where the levels change gently, hundredths of a dB
// against a breakpoint inside a band; on steep sides (10 to 20 dB from band to
// band), more, since a breakpoint inside a band there does better.
TEST(TestProfileSearch, NearTheLeastRmsOfFreeBreakpoints) {
    const struct Case {
        const char* name;
        std::uint64_t seed;
        int first, count, breakpoints;
        double step_db;
        double edges_db, anywhere_db;  // bounds on the rms above the best tried
        double rounding_db;            // bound on what the text for people adds
    } cases[] = {
        // clang-format off
        {"3 bands, a straight line",  21, 30, 3, 2, 3.0,  0.005, 0.005, 0.03},
        {"5 bands, a straight line",  22, 50, 5, 2, 3.0,  0.005, 0.005, 0.03},
        {"3 bands, 3 breakpoints",    23, 40, 3, 3, 3.0,  0.005, 0.005, 0.03},
        {"quarter-octave bands",      24, 1,  3, 3, 3.0,  0.005, 0.005, 0.03},
        // Measured: 0.072 dB above the best with the inner breakpoint inside a band.
        {"4 bands, gently",           63, 40, 4, 3, 3.0,  0.005, 0.1,   0.03},
        // clang-format on
        // Measured: 0.014 dB above the best at edges, 0.201 dB above the best
        // anywhere; the rounding adds 0.086 dB.
        {"steep, 10 dB a band", 50, 30, 3, 3, 10.0, 0.03, 0.25, 0.15},
        // Measured: 0.069 dB above the best at edges (the search chose the other
        // edge), 0.623 dB above the best anywhere.
        {"steep, 20 dB a band", 51, 30, 3, 3, 20.0, 0.1, 0.7, 0.15},
    };
    for (const Case& c : cases) {
        const std::vector<LevelBand> bands = random_envelope(c.seed, c.first, c.count, c.step_db);
        const CoveringProblem problem = covering_problem(bands);
        const std::variant<TestProfile, TestProfileRefusal> derived = derive_test_profile(bands, c.breakpoints);
        ASSERT_TRUE(std::holds_alternative<TestProfile>(derived)) << c.name;
        const TestProfile& test_profile = std::get<TestProfile>(derived);
        EXPECT_GE(least_cover_ratio(test_profile.derived, problem.demands), 1.0) << c.name;
        const double found = span_integral(test_profile.derived);
        const double at_edges = least_by_trying(problem, c.breakpoints, 1);
        const double anywhere = c.breakpoints == 2 ? at_edges : least_by_trying(problem, c.breakpoints, 4);
        EXPECT_LE(decibels(found / at_edges) / 2.0, c.edges_db) << c.name << ": " << describe(bands);
        EXPECT_LE(decibels(found / anywhere) / 2.0, c.anywhere_db) << c.name << ": " << describe(bands);
        const double written = *reference_integral(test_profile.written, problem.edges.front(), problem.edges.back());
        EXPECT_LE(decibels(written / found) / 2.0, c.rounding_db) << c.name << ": the rounding for people";
    }
}

// ---------------------------------------------------------------- the text for people

TEST(TestProfileText, SignificantDigitsRoundedAsAsked) {
    const struct Case {
        double value;
        int digits;
        Rounding rounding;
        const char* text;
    } cases[] = {
        // clang-format off
        {97.15319411536058,  3, Rounding::down,    "97.1"},
        {97.15319411536058,  3, Rounding::up,      "97.2"},
        {97.15319411536058,  3, Rounding::nearest, "97.2"},
        {1946.905522,        3, Rounding::up,      "1950"},
        {9.715319412,        3, Rounding::down,    "9.71"},
        {0.0412,             3, Rounding::up,      "0.0412"},  // already three digits: kept
        {0.0412,             3, Rounding::down,    "0.0412"},
        {999.6,              3, Rounding::up,      "1000"},    // a carry adds a digit
        {999.6,              3, Rounding::nearest, "1000"},
        {1000.4,             3, Rounding::down,    "1000"},
        {100.04,             3, Rounding::down,    "100"},
        {99.96,              3, Rounding::down,    "99.9"},
        {0.000123456,        3, Rounding::nearest, "0.000123"},
        {123456789.0,        3, Rounding::up,      "124000000"},
        {20.0,               3, Rounding::up,      "20"},
        {1.0000000000000002, 3, Rounding::up,      "1.01"},    // one ulp above 1
        {1.0000000000000002, 16, Rounding::down,   "1"},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(significant_text(c.value, c.digits, c.rounding), c.text) << c.value;
    }
}

// The file as written, read back by the profile reader, covers every band; the
// first level has three significant digits, the slopes two decimals.
TEST(TestProfileText, RoundingNeverUncovers) {
    const struct Case {
        const char* name;
        std::uint64_t seed;
        int first, count, breakpoints;
        double step_db, gap_share;
    } cases[] = {
        // clang-format off
        {"all bands, 12 breakpoints",          31, 1,  76, 12, 3.0,  0.0},
        {"all bands, 2 breakpoints",           32, 1,  76, 2,  3.0,  0.0},
        {"all bands, 20 breakpoints",          33, 1,  76, 20, 4.0,  0.0},
        {"bands without data, 6 breakpoints",  34, 1,  76, 6,  3.0,  0.3},
        {"steep, 8 breakpoints",               35, 20, 30, 8,  12.0, 0.0},
        // clang-format on
        // Every band at 0.01: the levels are three-digit numbers already, and the
        // best is the flat line on them, with nothing to spare.
        // clang-format off
        {"flat at a round level",              36, 10, 40, 4,  0.0,  0.0},
        {"two bands",                          37, 70, 2,  3,  5.0,  0.0},
        // clang-format on
    };
    for (const Case& c : cases) {
        const std::vector<LevelBand> bands = random_envelope(c.seed, c.first, c.count, c.step_db, c.gap_share);
        const std::variant<TestProfile, TestProfileRefusal> derived = derive_test_profile(bands, c.breakpoints);
        ASSERT_TRUE(std::holds_alternative<TestProfile>(derived)) << c.name;
        const TestProfile& t = std::get<TestProfile>(derived);
        const std::variant<Profile, ProfileFault> read = parse_profile(t.text);
        ASSERT_TRUE(std::holds_alternative<Profile>(read)) << c.name << "\n" << t.text;
        const Profile& profile = std::get<Profile>(read);
        ASSERT_EQ(profile.breakpoints.size(), static_cast<std::size_t>(c.breakpoints)) << c.name;
        EXPECT_LE(profile.breakpoints.front().frequency, bands.front().lower) << c.name;
        EXPECT_GE(profile.breakpoints.back().frequency, bands.back().upper) << c.name;
        for (const LevelBand& b : bands) {
            if (!b.level) continue;
            EXPECT_GE(*reference_band_mean(profile, b.lower, b.upper), *b.level) << c.name << " band " << b.band << "\n"
                                                                                 << t.text;
        }
        EXPECT_EQ(t.rms, reference_rms(profile)) << c.name;
        ASSERT_TRUE(t.excess_db.has_value()) << c.name;
        EXPECT_GE(*t.excess_db, 0.0) << c.name;
        // Line by line: "frequency level", then "frequency +d.dd dB/oct   # level".
        std::size_t start = 0;
        for (int line = 0; line < c.breakpoints; ++line) {
            const std::size_t end = t.text.find('\n', start);
            const std::string text = t.text.substr(start, end - start);
            start = end + 1;
            const std::size_t value = text.find_first_not_of(' ', text.find(' '));
            if (line == 0) {
                const std::string level = text.substr(value);
                EXPECT_EQ(level, significant_text(number(level), LEVEL_DIGITS, Rounding::nearest)) << c.name;
                continue;
            }
            const std::size_t point = text.find('.', value);
            EXPECT_TRUE(text[value] == '+' || text[value] == '-') << text;
            EXPECT_EQ(text.substr(point + 3, 7), " dB/oct") << text;
            EXPECT_NE(text.find("# "), std::string::npos) << text;
        }
    }
}

// ---------------------------------------------------------------- refusals

TEST(TestProfileSearch, RefusalsSayWhy) {
    const std::vector<LevelBand> three = {band(30, 1), band(31, 2), band(32, 1)};
    const struct Case {
        const char* name;
        std::vector<LevelBand> bands;
        int breakpoints;
        NoTestProfile reason;
        const char* why;
    } cases[] = {
        {"one breakpoint", three, 1, NoTestProfile::breakpoints_out_of_range,
         "1 breakpoints; a test profile has 2 to 20"},
        {"21 breakpoints", three, 21, NoTestProfile::breakpoints_out_of_range,
         "21 breakpoints; a test profile has 2 to 20"},
        {"no level above 0",
         {band(30, 0.0), band(31, -1), band(32, std::nullopt)},
         2,
         NoTestProfile::no_level,
         "no band has a level above 0; there is nothing to cover"},
        {"not a number",
         {band(30, 1), band(31, NAN_LEVEL), band(32, 1)},
         3,
         NoTestProfile::level_not_finite,
         "band 31's level is not a number; no profile covers it"},
        {"infinite",
         {band(30, 1), band(31, INF_LEVEL)},
         3,
         NoTestProfile::level_not_finite,
         "band 31's level is infinite; no profile covers it"},
        // Three bands have four edges: five breakpoints at distinct edges cannot be.
        {"more breakpoints than edges", three, 5, NoTestProfile::too_few_edges,
         "5 breakpoints need as many band edges from the lowest band with data to the "
         "highest; there are 4"},
        {"a level beyond a file",
         {band(30, 1e305), band(31, 1e306)},
         2,
         NoTestProfile::not_written,
         "the levels lie beyond the range in which a profile's integrals are worked out"},
    };
    for (const Case& c : cases) {
        const std::variant<TestProfile, TestProfileRefusal> derived = derive_test_profile(c.bands, c.breakpoints);
        ASSERT_TRUE(std::holds_alternative<TestProfileRefusal>(derived)) << c.name;
        const TestProfileRefusal& refusal = std::get<TestProfileRefusal>(derived);
        EXPECT_EQ(refusal.reason, c.reason) << c.name;
        EXPECT_EQ(refusal.why, c.why) << c.name;
    }
}

// A gap of bands without data, however wide, never stops a profile of two
// breakpoints from covering: a straight line at the highest level covers every
// band. The line bridges the gap and judges nothing there.
TEST(TestProfileSearch, AGapIsBridged) {
    std::vector<LevelBand> bands = {band(10, 0.04)};
    for (int b = 11; b < 60; ++b) bands.push_back(band(b, std::nullopt));
    bands.push_back(band(60, 0.001));
    for (int breakpoints : {2, 3, 4}) {
        const std::variant<TestProfile, TestProfileRefusal> derived = derive_test_profile(bands, breakpoints);
        ASSERT_TRUE(std::holds_alternative<TestProfile>(derived)) << breakpoints;
        const Profile& written = std::get<TestProfile>(derived).written;
        EXPECT_GE(*reference_band_mean(written, bands.front().lower, bands.front().upper), 0.04);
        EXPECT_GE(*reference_band_mean(written, bands.back().lower, bands.back().upper), 0.001);
    }
}

}  // namespace
}  // namespace psdbands

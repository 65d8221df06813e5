// Units as engineers write them: a PSD's own unit read back to its amplitude, a
// compound unit bracketed before it is squared, the line that says what was read,
// and the words an rms value is given in with its span.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/messages.h"
#include "core/psd_units.h"
#include "text/rms_text.h"

namespace psdbands {
namespace {

TEST(PsdUnits, ReadBackAndSquared) {
    const struct Case {
        const char* given;
        const char* amplitude;
        bool reread;
        const char* psd;
        const char* rms;
    } cases[] = {
        // Amplitude units, taken as given.
        // clang-format off
        {"g",               "g",            false, "g\u00b2/Hz",                 "g rms"},
        {"EU",              "EU",           false, "EU\u00b2/Hz",                "EU rms"},
        {"\u00b5m",         "\u00b5m",      false, "\u00b5m\u00b2/Hz",           "\u00b5m rms"},
        {"m/s\u00b2",       "m/s\u00b2",    false, "(m/s\u00b2)\u00b2/Hz",       "m/s\u00b2 rms"},
        {"m/s^2",           "m/s^2",        false, "(m/s^2)\u00b2/Hz",           "m/s^2 rms"},  // the square is the second's
        {"N m",             "N m",          false, "(N m)\u00b2/Hz",             "N m rms"},
        {"(m/s\u00b2)",     "(m/s\u00b2)",  false, "(m/s\u00b2)\u00b2/Hz",       "(m/s\u00b2) rms"},  // no second brackets
        {"g2",              "g2",           false, "(g2)\u00b2/Hz",              "g2 rms"},  // a bare 2 only on a PSD's unit
        {"Hz",              "Hz",           false, "Hz\u00b2/Hz",                "Hz rms"},
        // A PSD's own unit: per hertz, its square taken off.
        {"g^2/Hz",          "g",            true,  "g\u00b2/Hz",                 "g rms"},
        {"g\u00b2/Hz",      "g",            true,  "g\u00b2/Hz",                 "g rms"},
        {"g**2/Hz",         "g",            true,  "g\u00b2/Hz",                 "g rms"},
        {"EU2/Hz",          "EU",           true,  "EU\u00b2/Hz",                "EU rms"},
        {"G^2/hz",          "G",            true,  "G\u00b2/Hz",                 "G rms"},
        {" g^2 / Hz ",      "g",            true,  "g\u00b2/Hz",                 "g rms"},
        {"(m/s\u00b2)\u00b2/Hz", "m/s\u00b2", true, "(m/s\u00b2)\u00b2/Hz",     "m/s\u00b2 rms"},
        {"(m/s^2)^2/Hz",    "m/s^2",        true,  "(m/s^2)\u00b2/Hz",           "m/s^2 rms"},
        {"g/Hz",            "g",            true,  "g\u00b2/Hz",                 "g rms"},  // per hertz, not squared
        {"m/s2/Hz",         "m/s2",         true,  "(m/s2)\u00b2/Hz",            "m/s2 rms"},
        // A squared unit, or an rms one.
        {"g^2",             "g",            true,  "g\u00b2/Hz",                 "g rms"},
        {"g\u00b2",         "g",            true,  "g\u00b2/Hz",                 "g rms"},
        {"(m/s\u00b2)^2",   "m/s\u00b2",    true,  "(m/s\u00b2)\u00b2/Hz",       "m/s\u00b2 rms"},
        {"g rms",           "g",            true,  "g\u00b2/Hz",                 "g rms"},
        // Nothing would be left: the text as given.
        {"/Hz",             "/Hz",          false, "(/Hz)\u00b2/Hz",             "/Hz rms"},
        {"^2",              "^2",           false, "(^2)\u00b2/Hz",              "^2 rms"},
        // clang-format on
    };
    for (const Case& c : cases) {
        const PsdUnits units = understood_units(c.given);
        EXPECT_EQ(units.amplitude, c.amplitude) << c.given;
        EXPECT_EQ(units.reread, c.reread) << c.given;
        EXPECT_EQ(psd_unit(units.amplitude), c.psd) << c.given;
        EXPECT_EQ(rms_unit(units.amplitude), c.rms) << c.given;
    }
    EXPECT_EQ(psd_unit_ascii("g"), "g^2/Hz");
    EXPECT_EQ(psd_unit_ascii("m/s\u00b2"), "(m/s\u00b2)^2/Hz");
    EXPECT_EQ(units_understood_text("--units", "g^2/Hz", "g"),
              "--units 'g^2/Hz' is read as the amplitude unit g: PSD in g\u00b2/Hz, rms in g rms");
    EXPECT_EQ(units_understood_text("--units", "g\t^2/Hz", "g\t"),
              "--units 'g\\t^2/Hz' is read as the amplitude unit g\\t: PSD in (g\\t)\u00b2/Hz, "
              "rms in g\\t rms");
}

TEST(RmsWords, ValueUnitAndSpan) {
    const struct Case {
        std::string text;
        const char* expected;
    } cases[] = {
        // clang-format off
        {rms_over_text(8.107, "g", 5, 2000),              "8.11 g rms over 5\u20132000 Hz"},
        {rms_over_text(0.0, "EU", 100, 100),              "0 EU rms at 100 Hz"},
        {rms_over_text(std::nullopt, "g", 5, 2000),       "rms undefined over 5\u20132000 Hz"},
        // clang-format on
        {rms_over_text(1234.5, "m/s\u00b2", 9.7153194, 1946.9055), "1234 m/s\u00b2 rms over 9.715\u20131947 Hz"},
        // Four significant digits at the least, every integer digit kept.
        // clang-format off
        {over_span_text(0.05, 20000),                     " over 0.05\u201320000 Hz"},
        {over_span_text(12345.6, 123456.7),               " over 12346\u2013123457 Hz"},
        // clang-format on
        {rms_against_text("8.06", 6.8512, "g", 20, 1900), "8.06 against 6.85 g rms over 20\u20131900 Hz"},
        {rms_against_text("no points", 14.137, "g", 20, 2000), "no points against 14.1 g rms over 20\u20132000 Hz"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
}  // namespace psdbands

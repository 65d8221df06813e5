// The two profile files' comments and lines, and what a run says of them.
#include "envelope/envelope_profiles.h"

#include <algorithm>
#include <cctype>
#include <variant>

#include "text/csv_table.h"
#include "text/program_names.h"
#include "text/units_text.h"
#include "text/version.h"
#include "core/band_table.h"
#include "core/messages.h"
#include "core/psd_units.h"
#include "core/shown_number.h"
#include "envelope/envelope_outputs.h"
#include "test_profile/exact_profile.h"

namespace psdbands {
namespace {

constexpr int RMS_DIGITS = 3;       // significant
constexpr int EXCESS_DECIMALS = 2;  // dB

std::string one_line(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

bool holds(const std::vector<int>& bands, int band) {
    return std::find(bands.begin(), bands.end(), band) != bands.end();
}

// "maximum", "P95/50 +3 dB": the levels in words.
std::string levels_words(const ProfileChoice& choice) {
    std::string words = statistic_name(choice.statistic).shown;
    if (choice.margin_db != 0.0) words += ' ' + margin_text(choice.margin_db);
    return words;
}

// "maximum envelope of 3 files over 76 one-twelfth-octave bands, by psdbands-envelope 1.0.0"
std::string envelope_words(const ProfileChoice& choice, std::size_t files, std::size_t bands) {
    return std::string(statistic_name(choice.statistic).shown) + " envelope of " +
           files_text(static_cast<std::int64_t>(files)) + " over " + std::to_string(bands) +
           (bands == 1 ? " one-twelfth-octave band" : " one-twelfth-octave bands") + ", by " +
           std::string(ENVELOPE_PROGRAM_NAME) + ' ' + PROGRAM_VERSION;
}

// The comment lines after the first: the title, what each band's level is, how the
// lines below are made (method), and the files used.
std::string description(const ProfileChoice& choice, const std::vector<std::string>& used_files,
                        const std::string& units, const std::string& title, const std::string& method) {
    std::string text;
    if (!title.empty()) text += "# title: " + one_line(title) + '\n';
    text += std::string("# each band's level: ") + statistic_name(choice.statistic).level;
    if (choice.margin_db != 0.0) text += ", " + margin_text(choice.margin_db);
    text += units.empty() ? std::string("\n") : " (" + psd_unit_ascii(one_line(units)) + ")\n";
    text += "# " + method + '\n';
    for (const std::string& name : used_files) text += "# file: " + one_line(name) + '\n';
    return text;
}

// "# band 40 at 500 Hz"
std::string band_comment(int band) {
    return "# band " + std::to_string(band) + " at " + csv_number(twelfth_octave_bands().centre[band]) + " Hz";
}

// A comment for each band whose maximum stands in for its P95/50.
std::string stand_in_comments(const std::vector<BandEnvelope>& bands, const std::vector<int>& stand_ins) {
    std::string text;
    for (const BandEnvelope& b : bands) {
        if (holds(stand_ins, b.band)) text += band_comment(b.band) + ": " + limit_note(b) + "; the maximum stands in\n";
    }
    return text;
}

// NAME.profile.txt: its comments, one for each band it bridges or leaves out, and
// its lines; notes gets the bands with data it cannot meet.
std::string exact_profile_text(const ExactProfile& exact, const EnvelopeProfiles& made,
                               const std::vector<BandEnvelope>& bands, const std::vector<std::string>& used_files,
                               const std::string& units, const std::string& title, const ProfileChoice& choice,
                               std::vector<std::string>& notes) {
    std::string text = "# " + envelope_words(choice, used_files.size(), bands.size()) + '\n';
    text += description(choice, used_files, units, title,
                        "flat across each band at its level, a step where two bands join, straight across bands "
                        "without one: frequency (Hz), then level");
    text += stand_in_comments(bands, made.levels.stand_ins);
    std::vector<int> without_data;
    std::vector<int> unmet_bridged;
    std::vector<int> unmet_left_out;
    for (const LevelBand& b : made.levels.bands) {
        const bool bridged = holds(exact.bridged, b.band);
        if (!bridged && !holds(exact.left_out, b.band)) continue;
        if (!b.level) {
            without_data.push_back(b.band);
            continue;
        }
        text += band_comment(b.band) + (bridged ? " bridged" : " left out") + ": its level is " + csv_number(*b.level) +
                '\n';
        (bridged ? unmet_bridged : unmet_left_out).push_back(b.band);
    }
    if (!without_data.empty()) {
        text += "# " + band_list_text(without_data) + " bridged: no file has data in " +
                (without_data.size() == 1 ? "it\n" : "them\n");
    }
    if (!unmet_bridged.empty()) notes.push_back(unmet_levels_text(unmet_bridged, true));
    if (!unmet_left_out.empty()) notes.push_back(unmet_levels_text(unmet_left_out, false));
    return text + breakpoint_lines(exact.profile);
}

// NAME.test-profile.txt: its comments, one for each band with data that asks
// nothing of it, and its lines.
std::string test_profile_text(const TestProfile& test, int breakpoints, const EnvelopeProfiles& made,
                              const std::vector<BandEnvelope>& bands, const std::vector<std::string>& used_files,
                              const std::string& units, const std::string& title, const ProfileChoice& choice) {
    std::string text = "# test profile of " + std::to_string(breakpoints) + " breakpoints covering the " +
                       envelope_words(choice, used_files.size(), bands.size()) + '\n';
    text += description(choice, used_files, units, title,
                        "breakpoints at band edges joined by straight lines on log-log axes, covering each band's "
                        "level with its band mean at the least rms found: frequency (Hz), then the first level, "
                        "then slopes (dB/oct), each with the level it reaches");
    text += "# " + test_profile_summary(test, breakpoints, choice, units) + '\n';
    text += stand_in_comments(bands, made.levels.stand_ins);
    for (const LevelBand& b : made.levels.bands) {
        if (b.level && !(*b.level > 0.0)) {
            text += band_comment(b.band) + " asks nothing: its level is " + csv_number(*b.level) + '\n';
        }
    }
    return text + test.text;
}

}  // namespace

EnvelopeProfiles envelope_profiles(const std::vector<BandEnvelope>& bands, const std::vector<std::string>& used_files,
                                   const std::string& units, const std::string& title, const ProfileChoice& choice) {
    EnvelopeProfiles made;
    made.levels = envelope_levels(bands, choice);
    const std::optional<ExactProfile> exact = exact_profile(made.levels.bands);
    if (!exact) {
        made.refusal = bands.empty()
                           ? std::string("no file has data in any band: no profile can be made")
                           : "no band has a level above 0 and finite (" +
                                 std::string(statistic_name(choice.statistic).level) + "): no profile can be made";
        return made;
    }
    if (choice.breakpoints) {
        std::variant<TestProfile, TestProfileRefusal> derived =
            derive_test_profile(made.levels.bands, *choice.breakpoints);
        if (const TestProfileRefusal* refusal = std::get_if<TestProfileRefusal>(&derived)) {
            made.refusal =
                "no test profile of " + std::to_string(*choice.breakpoints) + " breakpoints: " + refusal->why;
            return made;
        }
        made.test = std::move(std::get<TestProfile>(derived));
        made.test_profile =
            test_profile_text(*made.test, *choice.breakpoints, made, bands, used_files, units, title, choice);
    }
    if (!made.levels.stand_ins.empty()) made.notes.push_back(stand_in_text(made.levels.stand_ins));
    made.profile = exact_profile_text(*exact, made, bands, used_files, units, title, choice, made.notes);
    return made;
}

std::string test_profile_summary(const TestProfile& test, int breakpoints, const ProfileChoice& choice,
                                 const std::string& units) {
    const std::string rms_units = one_line(units_or_default(units)) + " rms";
    std::string text = "test profile of " + std::to_string(breakpoints) +
                       " breakpoints: " + shown_significant(test.rms, RMS_DIGITS) + ' ' + rms_units;
    if (test.excess_db && test.envelope_rms) {
        text += ", " + std::string(*test.excess_db < 0.0 ? "" : "+") + shown_fixed(*test.excess_db, EXCESS_DECIMALS) +
                " dB over the " + levels_words(choice) + " (" + shown_significant(*test.envelope_rms, RMS_DIGITS) +
                ' ' + rms_units + ")";
    }
    return text;
}

std::string levels_legend(const ProfileChoice& choice) {
    std::string legend = levels_words(choice);
    legend[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(legend[0])));
    return legend;
}

}  // namespace psdbands

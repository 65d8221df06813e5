// psdbands.check: a measured spectrum against a reference profile, band by band,
// line by line and overall, as psdbands-check judges it, returned as arrays
// instead of its tables. The profile is a file, its text, or breakpoint arrays.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "array_input.h"
#include "array_output.h"
#include "bindings.h"
#include "check/band_check.h"
#include "check/measured_check.h"
#include "check/check_summary.h"
#include "profile/profile.h"
#include "profile/tolerance_text.h"
#include "measured/measured_file.h"
#include "measured/point_limits.h"
#include "measured/spectrum_run.h"
#include "core/psd_units.h"
#include "os_error.h"
#include "spectrum_item.h"

namespace py = pybind11;

namespace psdbands::python {

namespace {

// Names handed to given_fault and resolve_tolerance, so their messages name the keyword a caller
// passed; limits_argument also compares against rms to pick its wording.
constexpr ToleranceNames ARGUMENT_NAMES = {"alarm_db", "abort_db", "rms_tolerance_db"};
constexpr char TEXT_NAME[] = "<profile text>";  // the profile's name in a fault of its text

// An absent optional becomes NaN so it fits a float64 column; a band without a measured mean thus
// reads NaN.
double or_nan(const std::optional<double>& value) { return value ? *value : std::numeric_limits<double>::quiet_NaN(); }

// A line's distances: None, a number (both ways), an (above, below) pair, or text
// as the command line takes it ("2/1.5", "10%" where per cent is allowed).
std::optional<DecibelLimits> limits_argument(const py::object& value, const char* name, PercentUnit percent) {
    // None leaves the line unset in GivenTolerance, for resolve_tolerance to settle.
    if (value.is_none()) return std::nullopt;
    DecibelLimits limits{};
    // Text is tested before sequences because a str is itself a sequence: a two-character string
    // such as '10' would otherwise be split into a pair.
    if (py::isinstance<py::str>(value)) {
        // percent decides whether '10%' is taken; read_limits writes into limits and reports a
        // fault as text, prefixed here with the argument name.
        const LimitsRead read = read_limits(value.cast<std::string>(), percent, limits);
        if (!read.fault.empty()) throw py::value_error(std::string(name) + ": " + read.fault);
        return limits;
    }
    if (py::isinstance<py::sequence>(value) && py::len(value) == 2) {
        const auto pair = py::reinterpret_borrow<py::sequence>(value);
        // A pair is read as (above, below); each element must cast to a float.
        limits = {pair[0].cast<double>(), pair[1].cast<double>()};
    } else {
        // Anything else must cast to a float and stands for both sides: 2 gives 2 dB above and 2
        // dB below.
        const double both = value.cast<double>();
        limits = {both, both};
    }
    // Numbers and pairs only, since text has returned above: NaN, infinities and negatives are
    // refused, so (2, -1) fails on its below value.
    if (!std::isfinite(limits.above) || !std::isfinite(limits.below) || limits.above < 0 || limits.below < 0) {
        // A fault in alarm_db or abort_db names both line arguments, one in rms_tolerance_db names
        // only itself: abort_db=-1 gives 'alarm_db and abort_db must be finite and not below 0'.
        const bool line = std::string(name) != ARGUMENT_NAMES.rms;
        throw py::value_error(
            (line ? std::string(ARGUMENT_NAMES.alarm) + " and " + ARGUMENT_NAMES.abort : std::string(name)) +
            " must be finite and not below 0");
    }
    return limits;
}

// A fault becomes a ValueError worded by fault_text under name, as in 'profile.txt:2:4: level 0 is
// not above 0'; otherwise the parsed file is moved out of the variant.
ProfileFile parsed_or_raise(std::variant<ProfileFile, ProfileFault>&& read, const std::string& name) {
    if (const ProfileFault* fault = std::get_if<ProfileFault>(&read)) raise_value_error(fault_text(name, *fault));
    return std::move(std::get<ProfileFile>(read));
}

// The profile from exactly one of profile (a path, or a (frequency, level) pair of
// array-likes) and profile_text (str or bytes); its name in messages in shown.
ProfileFile profile_argument(const py::object& profile, const py::object& profile_text, std::string& shown) {
    // Both None or both given is refused, so exactly one source is read.
    if (profile.is_none() == profile_text.is_none())
        throw py::type_error("give a profile (a path, or frequency and level arrays) or profile_text, one of them");
    if (!profile_text.is_none()) {
        shown = TEXT_NAME;
        if (!py::isinstance<py::str>(profile_text) && !py::isinstance<py::bytes>(profile_text))
            throw py::type_error("profile_text is neither str nor bytes");
        // A str is cast to its UTF-8 bytes and a bytes object is taken as it stands; both then
        // parse alike.
        const std::string text = py::isinstance<py::str>(profile_text)
                                     ? profile_text.cast<std::string>()
                                     : std::string(py::reinterpret_borrow<py::bytes>(profile_text));
        // The size limit is held before parsing, so an oversized text is refused without being
        // parsed.
        if (text.size() > PROFILE_BYTE_LIMIT)
            throw py::value_error(std::string(TEXT_NAME) + ": " + profile_size_text());
        std::variant<ProfileFile, ProfileFault> read;
        {
            // The GIL is released around parsing only: text is a local string and read a local
            // variant, so no Python object is touched meanwhile.
            py::gil_scoped_release unlocked;
            read = parse_profile_file(text);
        }
        return parsed_or_raise(std::move(read), shown);
    }
    // A path is read from disk with the GIL released; its faults carry the path as their name.
    if (is_path(profile)) {
        const std::string path = file_system_path(profile);
        shown = path;
        std::variant<ProfileFile, ProfileFault> read;
        {
            py::gil_scoped_release unlocked;
            read = read_profile_file(path);
        }
        return parsed_or_raise(std::move(read), path);
    }
    // Any other value must be a two-element sequence of frequency and level.
    if (!py::isinstance<py::sequence>(profile) || py::len(profile) != 2)
        throw py::type_error("profile is neither a path nor a (frequency, level) pair");
    const auto pair = py::reinterpret_borrow<py::sequence>(profile);
    // Held to one dimension first: a 0-d array has one value and no index.
    const Float64Array frequency = float64_vector(number_array(pair[0], "the profile's frequency"), "frequency");
    const Float64Array level = float64_vector(number_array(pair[1], "the profile's level"), "level");
    // Lengths are held equal before pairing, so every frequency gets a level.
    if (frequency.size() != level.size())
        throw py::value_error("the profile's frequency and level must have the same length");
    ProfileFile file;
    for (py::ssize_t k = 0; k < frequency.size(); ++k)
        file.profile.breakpoints.push_back({frequency.at(k), level.at(k)});
    // breakpoints_fault gives text when the breakpoints are refused and an empty string otherwise;
    // arrays carry no tolerance lines, so file.tolerance stays default-constructed.
    const std::string fault = breakpoints_fault(file.profile.breakpoints);
    if (!fault.empty()) throw py::value_error("profile: " + fault);
    // shown is set only once the profile is taken; messages then call it 'the profile'.
    shown = "the profile";
    return file;
}

constexpr char CHECK_DOC[] =
    R"(check(spectrum, profile=None, alarm_db=None, abort_db=None, rms_tolerance_db=None, *, profile_text=None, units=None, columns=None, record=None, dof=None) -> Check | list[Check]

A measured spectrum against a reference profile and its tolerance, as
psdbands-check judges it. spectrum is a path (read as psdbands-check reads it,
up to 1,000,000 points, with columns and record as psdbands.read takes them), a
ReadResult or a (frequency, psd) pair of array-likes. The profile is one of: profile, the path of a profile file, or a
(frequency, level) pair of array-likes (its breakpoints); profile_text, the text
of a profile file (str or bytes), tolerance lines included.

alarm_db and abort_db are the alarm and abort lines (3 and 6 dB unless given):
a number of dB either side, an (above, below) pair, or text as on the command
line ('2/1.5'); rms_tolerance_db the tolerance on the overall rms, the same or
per cent ('10%'). A profile file that states its own tolerance takes none of
them (ValueError), as psdbands-check refuses both. dof, a number above 0, is the
measured lines' degrees of freedom, as --dof: over those the file states; none
given, the file's, else 120 (the lines' default allowance is then as without).

Returns Check: per band arrays of 76 (band i at index i - 1):
  band, centre, lower, upper, points (points the band holds, reported or not);
  covered_lower, covered_upper   the part of the band the profile covers (NaN
                where it covers none); covered_points, the points in it;
  // clang-format off
  measured      the mean of those points (NaN where there is none);
  reference     the reference's exact mean over the covered part;
  deviation_db  10 log10(measured / reference) (NaN where either is missing);
  // clang-format on
  state         list of 'within', 'beyond_alarm', 'beyond_abort' (a deviation
                that is not a number counts as beyond abort), 'no_data' or
                'not_checked';
the lines beyond an alarm line, as CheckLines of arrays (point, frequency,
bandwidth, measured, reference, deviation_db, state: 'allowed', 'beyond_alarm'
or 'beyond_abort'); lines_checked, line_spacing and worst_line (frequency,
deviation_db), None without lines; not_judged, the parts of the span judged by
nothing as (lower, upper) pairs; reference_rms, measured_rms and difference_db
over the span (None without points in it) and rms_verdict ('not_given',
'within', 'beyond' or 'not_judged'); status, psdbands-check's for this file
(0, 2, 3, 4 or 5); summary, its line on standard output after the name (units
name the PSD's unit there: the unit the file names unless given, else EU);
messages, its lines about the spectrum: what the reading says, where it
stopped, what the stop rule leaves out; name, the spectrum's name: the path,
'path#3' with its record's name, or 'spectrum' for arrays; degrees_of_freedom,
those the lines were judged with.

For a universal file read without a record, a list of Check, one per spectral
record, as psdbands-check checks each.

Raises OSError for a spectrum file that cannot be opened, ValueError with
psdbands-check's words for a spectrum or record that is refused (nothing is
checked then), a profile that cannot be read or is refused
("profile.txt:2:4: level 0 is not above 0"), for lines out of range, TypeError
and ValueError for arrays as band_means does.)";

// Names as rms_verdict reports them; a value outside the four cases gives an empty string.
const char* verdict_name(RmsVerdict verdict) {
    switch (verdict) {
    case RmsVerdict::not_given: return "not_given";
    case RmsVerdict::within: return "within";
    case RmsVerdict::beyond: return "beyond";
    case RmsVerdict::not_judged: return "not_judged";
    }
    return "";
}

// The tolerance given as arguments; a fault raises ValueError.
GivenTolerance given_argument(const py::object& alarm_db, const py::object& abort_db, const py::object& rms_db) {
    // Each argument is read alone, per cent being allowed only for the rms tolerance; given_fault
    // then judges the three together, and its text becomes a ValueError.
    GivenTolerance given;
    given.alarm = limits_argument(alarm_db, ARGUMENT_NAMES.alarm, PercentUnit::refused);
    given.abort = limits_argument(abort_db, ARGUMENT_NAMES.abort, PercentUnit::refused);
    given.rms = limits_argument(rms_db, ARGUMENT_NAMES.rms, PercentUnit::allowed);
    const std::string line_fault = given_fault(given, ARGUMENT_NAMES);
    if (!line_fault.empty()) throw py::value_error(line_fault);
    return given;
}

// given resolved against the profile's own tolerance lines; a conflict raises ValueError.
Tolerance resolved_argument(const ProfileFile& file, const GivenTolerance& given, const std::string& shown) {
    const std::vector<Breakpoint>& breakpoints = file.profile.breakpoints;
    // The tolerance is resolved over the profile's span, first to last breakpoint, under the name
    // shown; a conflict between given arguments and the profile's own lines is raised as a
    // ValueError here.
    std::variant<Tolerance, std::string> resolved = resolve_tolerance(
        file.tolerance, given, breakpoints.front().frequency, breakpoints.back().frequency, shown, ARGUMENT_NAMES);
    if (const std::string* conflict = std::get_if<std::string>(&resolved)) raise_value_error(*conflict);
    return std::get<Tolerance>(resolved);
}

// A check's lines beyond an alarm line as a CheckLines of arrays.
py::object lines_object(const py::object& lines_type, const std::vector<LineBeyond>& beyond) {
    // States become a Python list of strings; each numeric column is one walk over beyond, passed
    // in CheckLines' field order.
    std::vector<std::string> line_states;
    for (const LineBeyond& line : beyond) line_states.emplace_back(line_state_name(line.state));
    return lines_type(column_of<std::int64_t>(beyond, [](const LineBeyond& l) { return l.point; }),
                      column_of<double>(beyond, [](const LineBeyond& l) { return l.frequency; }),
                      column_of<double>(beyond, [](const LineBeyond& l) { return l.bandwidth; }),
                      column_of<double>(beyond, [](const LineBeyond& l) { return l.measured; }),
                      column_of<double>(beyond, [](const LineBeyond& l) { return l.reference; }),
                      column_of<double>(beyond, [](const LineBeyond& l) { return l.deviation_db; }), line_states);
}

// One spectrum's check as a Check: its bands as arrays, its lines, the rms, the
// status, the summary, the messages and the name.
py::object check_object(const py::object& check_type, const py::object& lines_type, const FileCheck& checked,
                        const std::string& summary, const std::vector<std::string>& messages, const py::str& name) {
    const std::vector<BandCheck>& bands = checked.bands;
    const OverallCheck& overall = checked.overall;
    std::vector<std::string> states;
    for (const BandCheck& b : bands) states.emplace_back(state_name(b.state));
    // Overall values without a figure become None rather than NaN, unlike the per band columns.
    const auto optional_value = [](const std::optional<double>& v) -> py::object {
        return v ? py::object(py::float_(*v)) : py::object(py::none());
    };
    py::list not_judged;
    // Each part of the span judged by nothing becomes a (lower, upper) tuple.
    for (const Interval& part : checked.not_judged) not_judged.append(py::make_tuple(part.lower, part.upper));
    // The worst line as (frequency, deviation_db), or None when the check holds none.
    const py::object worst =
        checked.lines.worst
            ? py::object(py::make_tuple(checked.lines.worst->frequency, checked.lines.worst->deviation_db))
            : py::object(py::none());
    // Positional arguments must follow the Check field list declared in bind_check, one for each
    // of its 26 fields; a field added there needs its value added here in the same place.
    return check_type(column_of<std::int64_t>(bands, [](const BandCheck& b) { return b.band; }),
                      column_of<double>(bands, [](const BandCheck& b) { return b.centre; }),
                      column_of<double>(bands, [](const BandCheck& b) { return b.lower; }),
                      column_of<double>(bands, [](const BandCheck& b) { return b.upper; }),
                      column_of<std::int64_t>(bands, [](const BandCheck& b) { return b.points; }),
                      column_of<double>(bands, [](const BandCheck& b) { return or_nan(b.covered_lower); }),
                      column_of<double>(bands, [](const BandCheck& b) { return or_nan(b.covered_upper); }),
                      column_of<std::int64_t>(bands, [](const BandCheck& b) { return b.covered_points; }),
                      column_of<double>(bands, [](const BandCheck& b) { return or_nan(b.measured); }),
                      column_of<double>(bands, [](const BandCheck& b) { return or_nan(b.reference); }),
                      column_of<double>(bands, [](const BandCheck& b) { return or_nan(b.deviation_db); }), states,
                      lines_object(lines_type, checked.lines.beyond), checked.lines.judged, checked.lines.spacing,
                      worst, not_judged, overall.reference_rms, optional_value(overall.measured_rms),
                      optional_value(overall.difference_db), verdict_name(overall.verdict), checked.status,
                      system_text(summary), system_texts(messages), name, checked.degrees_of_freedom);
}

}  // namespace

void bind_check(py::module_& m) {
    // Both result types are made once and captured by value in check.
    py::object check_type =
        result_type(m, "Check",
                    "band centre lower upper points covered_lower covered_upper covered_points measured reference "
                    "deviation_db state lines lines_checked line_spacing worst_line not_judged reference_rms "
                    "measured_rms difference_db rms_verdict status summary messages name degrees_of_freedom",
                    "What psdbands.check gives: per band states and deviations, the lines beyond, the overall rms "
                    "values and the verdict.");
    py::object lines_type =
        result_type(m, "CheckLines", "point frequency bandwidth measured reference deviation_db state",
                    "The lines of a Check beyond an alarm line, in frequency order.");

    m.def(
        "check",
        [check_type, lines_type](const py::object& spectrum, const py::object& profile, const py::object& alarm_db,
                                 const py::object& abort_db, const py::object& rms_db, const py::object& profile_text,
                                 const py::object& units_given, const py::object& columns, const py::object& record,
                                 const py::object& dof_given) -> py::object {
            // The tolerance arguments are read first, so a bad one raises before any profile or
            // spectrum file is opened.
            const GivenTolerance given = given_argument(alarm_db, abort_db, rms_db);
            // As --dof: a number above 0, over the degrees of freedom the file states.
            std::optional<double> dof;
            if (!dof_given.is_none()) {
                const double value = dof_given.cast<double>();
                // The negated test refuses NaN as well as 0, negatives and infinities, since NaN >
                // 0 is false.
                if (!(value > 0.0 && std::isfinite(value)))
                    raise_value_error("dof must be a number above 0, not " + std::string(py::str(dof_given)));
                dof = value;
            }
            // As --units: read by the one rule ("g^2/Hz" is g); none: the file's, else EU.
            const std::string units =
                units_given.is_none() ? std::string() : understood_units(units_given.cast<std::string>()).amplitude;
            // LARGE_POINT_LIMIT bounds the points a spectrum file may give; columns and record are
            // read as psdbands.read takes them.
            const MeasuredOptions options = reading_options(LARGE_POINT_LIMIT, columns, record);
            std::string shown;
            // The profile is read before the spectrum; profile_argument fills shown, which the
            // tolerance's messages then use.
            const ProfileFile file = profile_argument(profile, profile_text, shown);
            const Tolerance tolerance = resolved_argument(file, given, shown);
            const MeasuredInput input = measured_item(spectrum, "spectrum", options);
            // A refused spectrum or record raises with psdbands-check's words, and nothing is
            // checked.
            const std::string refused = refusals_text(input, false);
            if (!refused.empty()) raise_value_error(refused);
            // One Check per spectrum: the reading's notes come first in messages, then this
            // spectrum's own.
            const auto result = [&](const MeasuredFile& measured) {
                std::vector<std::string> messages = input.notes;
                for (std::string& note : spectrum_notes(measured)) messages.push_back(std::move(note));
                FileCheck checked;
                std::string summary;
                {
                    // The check and its summary run with the GIL released, touching only C++
                    // values; check_object, which builds Python objects, runs after the lock is
                    // taken back.
                    py::gil_scoped_release unlocked;
                    checked = check_measured_file(file.profile, tolerance, measured, dof);
                    summary = joined_clauses(summary_clauses(checked, spectrum_units(units, measured)));
                }
                // The name is the path, 'path#3' with a record, or 'spectrum' for arrays, as
                // spectrum_name gives it.
                return check_object(check_type, lines_type, checked, summary, messages,
                                    system_text(spectrum_name(spectrum, "spectrum", measured)));
            };
            // gives_list decides the shape: one Check from the first spectrum, or a list with one
            // Check per spectrum, in the order input holds them.
            if (!gives_list(input)) return result(input.spectra.front());
            py::list results;
            for (const MeasuredFile& measured : input.spectra) results.append(result(measured));
            return std::move(results);
        },
        py::arg("spectrum"), py::arg("profile") = py::none(), py::arg("alarm_db") = py::none(),
        py::arg("abort_db") = py::none(), py::arg("rms_tolerance_db") = py::none(), py::kw_only(),
        py::arg("profile_text") = py::none(), py::arg("units") = py::none(), py::arg("columns") = py::none(),
        py::arg("record") = py::none(), py::arg("dof") = py::none(), CHECK_DOC);
}

}  // namespace psdbands::python

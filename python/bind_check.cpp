// psdbands.check: a measured spectrum against a reference profile, band by band
// and overall, as psdbands-check computes it, returned as arrays instead of its
// table.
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

#include "array_output.h"
#include "bindings.h"
#include "check/band_check.h"
#include "check/check_run.h"
#include "check/profile.h"
#include "os_error.h"
#include "spectrum_item.h"

namespace py = pybind11;

namespace psdbands::python {

namespace {

double or_nan(const std::optional<double>& value) {
    return value ? *value : std::numeric_limits<double>::quiet_NaN();
}

constexpr char CHECK_DOC[] = R"(check(spectrum, profile, alarm_db=3.0, abort_db=6.0) -> Check

A measured spectrum against a reference profile, as psdbands-check computes it.
spectrum is a path (read as psdbands-check reads it, up to 1,000,000 points), a
ReadResult or a (frequency, psd) pair of array-likes; profile is the path of a
profile file (one breakpoint a line: a frequency, then a level or a slope in
dB/oct). The alarm and abort lines lie alarm_db and abort_db either side of the
reference: finite, 0 <= alarm_db <= abort_db.

Returns Check, per band arrays of 76 (band i at index i - 1):
  band, centre, lower, upper, points (points the band holds, reported or not);
  measured      the reported band mean (NaN where the report holds none);
  reference     the reference's exact mean over the band (NaN where the profile
                does not cover it whole);
  deviation_db  10 log10(measured / reference) (NaN where either is missing);
  state         list of 'within', 'beyond_alarm', 'beyond_abort' (a deviation
                that is not a number counts as beyond abort), 'no_data' or
                'not_checked';
  status        psdbands-check's status for the bands: 0, 3 or 4, or 2 when all
                are within but reading stopped early or the stop rule left bands
                out;
  reference_rms, measured_rms, difference_db   overall over the profile's span
                (measured_rms and difference_db None without points in it);
  messages      psdbands-check's lines about the spectrum: where reading
                stopped, what the stop rule leaves out.

A NaN band mean gives a NaN deviation, beyond abort. Raises OSError for a
spectrum file that cannot be opened, ValueError with psdbands-check's words for
a profile that cannot be read or is refused ("profile.txt:2:4: level 0 is not
above 0") and for lines out of range, TypeError and ValueError for arrays as
band_means does.)";

}  // namespace

void bind_check(py::module_& m) {
    py::object check_type = result_type(
        m, "Check",
        "band centre lower upper points measured reference deviation_db state status "
        "reference_rms measured_rms difference_db messages",
        "What psdbands.check gives: per band states and deviations, and the overall rms values.");

    m.def(
        "check",
        [check_type](const py::object& spectrum, const py::object& profile_path, double alarm_db,
                     double abort_db) {
            const std::string line_fault = tolerance_fault({alarm_db, abort_db}, "alarm_db", "abort_db");
            if (!line_fault.empty()) throw py::value_error(line_fault);
            const std::string path = file_system_path(profile_path);
            const std::variant<Profile, ProfileFault> read = read_profile_file(path);
            if (const ProfileFault* fault = std::get_if<ProfileFault>(&read))
                raise_value_error(fault_text(path, *fault));
            const Profile& profile = std::get<Profile>(read);

            const std::unique_ptr<MeasuredFile> measured =
                measured_item(spectrum, "spectrum", CHECK_POINT_LIMIT);
            std::vector<std::string> messages;
            if (!measured->read_stop.empty()) messages.push_back(measured->read_stop);
            messages.insert(messages.end(), measured->notes.begin(), measured->notes.end());
            if (!measured->shortfall.empty()) messages.push_back(measured->shortfall);

            FileCheck checked;
            {
                py::gil_scoped_release unlocked;
                checked = check_measured_file(profile, {alarm_db, abort_db}, *measured);
            }
            const std::vector<BandCheck>& bands = checked.bands;
            const OverallCheck& overall = checked.overall;
            const int status = checked.status;
            std::vector<std::string> states;
            for (const BandCheck& b : bands) states.emplace_back(state_name(b.state));
            const auto optional_value = [](const std::optional<double>& v) -> py::object {
                return v ? py::object(py::float_(*v)) : py::object(py::none());
            };
            return check_type(
                column_of<std::int64_t>(bands, [](const BandCheck& b) { return b.band; }),
                column_of<double>(bands, [](const BandCheck& b) { return b.centre; }),
                column_of<double>(bands, [](const BandCheck& b) { return b.lower; }),
                column_of<double>(bands, [](const BandCheck& b) { return b.upper; }),
                column_of<std::int64_t>(bands, [](const BandCheck& b) { return b.points; }),
                column_of<double>(bands, [](const BandCheck& b) { return or_nan(b.measured); }),
                column_of<double>(bands, [](const BandCheck& b) { return or_nan(b.reference); }),
                column_of<double>(bands, [](const BandCheck& b) { return or_nan(b.deviation_db); }),
                states, status, overall.reference_rms, optional_value(overall.measured_rms),
                optional_value(overall.difference_db), system_texts(messages));
        },
        py::arg("spectrum"), py::arg("profile"), py::arg("alarm_db") = DEFAULT_ALARM_DB,
        py::arg("abort_db") = DEFAULT_ABORT_DB, CHECK_DOC);
}

}  // namespace psdbands::python

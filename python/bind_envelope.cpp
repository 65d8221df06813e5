// psdbands.envelope: many spectra condensed into one band envelope as
// psdbands-envelope does it, returned as arrays instead of its files.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "array_output.h"
#include "bindings.h"
#include "measured/measured_file.h"
#include "core/band_table.h"
#include "core/messages.h"
#include "envelope/band_envelope.h"
#include "envelope/envelope_levels.h"
#include "envelope/envelope_outputs.h"
#include "envelope_columns.h"
#include "envelope/envelope_profiles.h"
#include "test_profile/test_profile.h"
#include "os_error.h"
#include "spectrum_item.h"

namespace py = pybind11;

namespace psdbands::python {

namespace {

// The docstring passed to m.def below, so it is what help(psdbands.envelope) shows; its field list
// follows the order that result_type gives the Envelope fields in bind_envelope.
constexpr char ENVELOPE_DOC[] =
    R"(envelope(spectra, columns=None, record=None, statistic='maximum', margin_db=0.0, breakpoints=None) -> Envelope

Condenses many spectra into one band envelope, as psdbands-envelope does, and
returns its table as arrays instead of files. Each item of spectra is a path
(str, bytes or os.PathLike: read as psdbands-envelope reads it, up to 1,000,000
points per spectrum, with columns and record as psdbands.read takes them; a
universal file gives each of its spectral records), an object with frequency and
psd attributes (a ReadResult), or a (frequency, psd) pair of array-likes (taken as
band_means takes them). Each spectrum's bands are those its report keeps (the stop
rule applies).

Returns Envelope, one entry per band that holds data in any used spectrum, ascending:
  // clang-format off
  band          int64, 1..76;  centre, lower, upper: float64, Hz;
  files         int64, spectra with data in the band;
  // clang-format on
  minimum, mean, maximum   float64, of those spectra's band means (a NaN band
                mean makes the minimum and maximum NaN and the mean NaN);
  maximum_index int64, the index in names of the maximum: of equal band means
                (or NaNs), the spectrum whose name comes first byte by byte (a
                path's bytes; spectra[i] for arrays), then the first index;
  k, p95_50     float64, the one-sided tolerance factor and P95/50 = 10^(m + k·s)
                over log10 of the band means; NaN where note says why not;
  note          list of str, psdbands-envelope's note ('' where P95/50 is given);
  used          bool array, one per spectrum in names: False for one whose
                reading stopped early or that is refused, which is left out;
  messages      list of str, psdbands-envelope's lines about the items: spectra
                left out, bands the stop rule leaves out, what the reading says;
  names         list of str, one per spectrum met, in order: the path, or for a
                record of a universal file 'path#3' with its record's name, or
                'spectra[i]' for arrays. Where every item gives one spectrum, the
                index in names is the index in spectra.

  profile       str, the text psdbands-envelope writes to NAME.profile.txt: the
                statistic ('maximum', 'p95_50' or 'mean') of each band plus
                margin_db (within +-100 dB), as steps at the band edges;
  test_profile  str, the text of NAME.test-profile.txt when breakpoints (2 to 20)
                is given: K breakpoints that cover every band's level; else None.
Write either to a file for check().

Raises OSError with the programs' words for a file that cannot be opened,
TypeError for an item that is neither a path nor a pair and for spectra that is
one path (a list of one is one spectrum), and ValueError when spectra is empty or
no spectrum could be used, for arrays as band_means does, for a statistic, margin
or breakpoints psdbands-envelope refuses, and with its words when no sound
profile or test profile can be made.)";

// The options psdbands-envelope would refuse, refused with ValueError.
ProfileChoice profile_choice(const std::string& statistic, double margin_db, const py::object& breakpoints) {
    // Fields not set below keep ProfileChoice's defaults; breakpoints is only assigned when the
    // caller passes something other than None.
    ProfileChoice choice;
    bool known = false;
    // The loop never breaks, so if two entries shared an option the later one would set the
    // statistic; known only records that some entry matched.
    for (const StatisticName& name : STATISTIC_NAMES) {
        if (statistic != name.option) continue;
        choice.statistic = name.statistic;
        known = true;
    }
    // The refusal quotes the statistic as given, so a misspelt 'Maximum' is shown back unchanged.
    if (!known) throw py::value_error("statistic must be 'maximum', 'p95_50' or 'mean'; it is '" + statistic + "'");
    // Written as a negated <= so that a NaN margin, whose comparisons are all false, is refused
    // along with values beyond the limit.
    if (!(std::fabs(margin_db) <= MARGIN_DB_LIMIT))
        throw py::value_error("margin_db must lie within 100 dB either way");
    choice.margin_db = margin_db;
    if (!breakpoints.is_none()) {
        // As --breakpoints: anything but a whole number in range (2**40, 4.5, '4') in the same words.
        const std::string refusal = "breakpoints " + std::string(py::repr(breakpoints)) +
                                    " is not a whole number from " + std::to_string(TEST_PROFILE_BREAKPOINTS_MIN) +
                                    " to " + std::to_string(TEST_PROFILE_BREAKPOINTS_MAX);
        // cast_error covers values the integer caster cannot convert; the range test below catches
        // integers that convert but lie outside the limits, so both paths raise one message.
        long long k = 0;
        try {
            k = breakpoints.cast<long long>();
        } catch (const py::cast_error&) {
            raise_value_error(refusal);
        }
        if (k < TEST_PROFILE_BREAKPOINTS_MIN || k > TEST_PROFILE_BREAKPOINTS_MAX) raise_value_error(refusal);
        // The range test has already passed, so narrowing to int cannot change the value.
        choice.breakpoints = static_cast<int>(k);
    }
    return choice;
}

}  // namespace

// Registers the Envelope result type once per module and the envelope function, which captures
// that type to build its result.
void bind_envelope(py::module_& m) {
    // The space-separated field names fix the positional order; the call to envelope_type at the
    // end of the lambda must pass its arguments in exactly this order.
    py::object envelope_type = result_type(
        m, "Envelope",
        "band centre lower upper files minimum mean maximum maximum_index k p95_50 note used messages names profile "
        "test_profile",
        "What psdbands.envelope gives: one entry per band with data, and which items were used.");

    // spectra is positional and every other argument is keyword-only, given by py::kw_only in the
    // argument list.
    m.def(
        "envelope",
        [envelope_type](const py::object& spectra, const py::object& columns, const py::object& record,
                        const std::string& statistic, double margin_db, const py::object& breakpoints) {
            // Options are checked before any file is read, so a bad statistic, margin or
            // breakpoints fails without touching the spectra.
            const ProfileChoice choice = profile_choice(statistic, margin_db, breakpoints);
            // A path is iterable too, by its characters: one spectrum is a list of one.
            if (is_path(spectra))
                throw py::type_error("spectra must be a list of spectra; it is one path: envelope([path])");
            // This test comes after is_path because a str path also passes it and would otherwise
            // be read as one item per character.
            if (!py::isinstance<py::iterable>(spectra))
                throw py::type_error("spectra must be a list of spectra (paths, ReadResults or pairs)");
            // One set of reading options serves every item, with the large point limit the
            // docstring gives as 1,000,000 points per spectrum.
            const MeasuredOptions options = reading_options(LARGE_POINT_LIMIT, columns, record);
            EnvelopeAccumulator envelope;
            std::vector<std::string> names;  // of each spectrum, as the envelope knows it
            std::vector<bool> used;
            std::vector<std::string> messages;
            // Counts items, not spectra: one universal file item can yield several spectra, so
            // names may grow longer than index.
            std::size_t index = 0;
            for (const py::handle item : py::reinterpret_borrow<py::iterable>(spectra)) {
                // The index-based name is what arrays are called, and it is passed to
                // measured_item and spectrum_name for the other kinds of item too.
                const std::string name = "spectra[" + std::to_string(index) + "]";
                const MeasuredInput input = measured_item(item, name, options);
                // Item-level notes go in before the notes of its spectra, keeping messages in
                // reading order.
                messages.insert(messages.end(), input.notes.begin(), input.notes.end());
                for (const MeasuredFile& measured : input.spectra) {
                    // A name is pushed for every spectrum met, used or not, so names and used stay
                    // the same length and index-aligned.
                    names.push_back(spectrum_name(item, name, measured));
                    // As psdbands-envelope: a spectrum refused, or whose reading stopped early, is left out.
                    const std::string& reason = measured.refusal.empty() ? measured.read_stop : measured.refusal;
                    used.push_back(reason.empty());
                    // A refused spectrum's reader notes are dropped; a spectrum that only stopped
                    // early keeps its notes before its left-out line.
                    if (measured.refusal.empty())
                        messages.insert(messages.end(), measured.notes.begin(), measured.notes.end());
                    if (!reason.empty()) {
                        messages.push_back(left_out_text(reason, names.back(), "envelope"));
                        continue;
                    }
                    if (!measured.shortfall.empty()) messages.push_back(measured.shortfall);
                    const ReportSelection& report = measured.report;
                    // The accumulator stores the same string as names.back(), which lets
                    // first_index map each band's maximum_file back to an index in names.
                    envelope.add_file(names.back(), report.bands, report.band_count);
                }
                ++index;
            }
            // Checked after the loop because a general iterable has no length to test up front; an
            // iterable that yields no items ends here.
            if (index == 0) throw py::value_error("spectra is empty: give at least one spectrum");
            if (envelope.file_count() == 0) {
                std::string text = "no spectrum could be used";
                for (const std::string& message : messages) text += "; " + message;
                raise_value_error(text);
            }
            // The bands are computed once and reused for both the profiles and the result columns.
            const std::vector<BandEnvelope> bands = envelope.bands();
            const EnvelopeProfiles profiles = envelope_profiles(bands, envelope.file_names(), "", "", choice);
            // A refusal from the profile builder becomes ValueError; its notes are added only when
            // profiles were made.
            if (!profiles.refusal.empty()) raise_value_error(profiles.refusal);
            messages.insert(messages.end(), profiles.notes.begin(), profiles.notes.end());
            // The first used item of that name.
            const auto first_index = [&](const std::string& file) {
                for (std::size_t k = 0; k < names.size(); ++k) {
                    if (used[k] && names[k] == file) return static_cast<std::int64_t>(k);
                }
                return std::int64_t{-1};
            };
            // std::vector<bool> stores packed bits with no contiguous bool storage, so the flags
            // are copied one by one into the NumPy array.
            py::array_t<bool> used_array(static_cast<py::ssize_t>(used.size()));
            auto used_out = used_array.mutable_unchecked<1>();
            for (std::size_t k = 0; k < used.size(); ++k) used_out(static_cast<py::ssize_t>(k)) = used[k];
            // The columns from statistic_columns must fill the fields before maximum_index and
            // those from limit_columns the fields after it, matching the field list given to
            // result_type.
            return envelope_type(
                *statistic_columns(bands),
                column_of<std::int64_t>(bands, [&](const BandEnvelope& b) { return first_index(b.maximum_file); }),
                *limit_columns(bands), used_array, system_texts(messages), system_texts(names),
                // The profile names the files: bytes of any name, as os.fsdecode gives them.
                system_text(profiles.profile),
                profiles.test ? py::object(system_text(profiles.test_profile)) : py::object(py::none()));
        },
        py::arg("spectra"), py::kw_only(), py::arg("columns") = py::none(), py::arg("record") = py::none(),
        py::arg("statistic") = "maximum", py::arg("margin_db") = 0.0, py::arg("breakpoints") = py::none(),
        ENVELOPE_DOC);
}

}  // namespace psdbands::python

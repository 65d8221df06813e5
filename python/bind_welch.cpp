// psdbands.welch: Welch's one-sided PSD of a NumPy array, or of each channel of a
// time history file read as psdbands-psd reads it, with its equivalent degrees of
// freedom; computed by psdbands-psd's own library.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "array_output.h"
#include "bindings.h"
#include "core/measured_spectrum.h"
#include "os_error.h"
#include "psd/time_reader.h"
#include "psd/welch.h"

namespace py = pybind11;

namespace psdbands::python {

namespace {

constexpr char WELCH_DOC[] =
    R"(welch(x, fs=None, *, resolution=None, nperseg=None, noverlap=None, window='hann', detrend='constant') -> Welch | list[Welch]

Welch's one-sided power spectral density, as scipy.signal.welch computes it with
the same window, segment, overlap and detrend (scaling 'density', average 'mean'):
segments of nperseg samples, noverlap of them shared by neighbours (nperseg // 2
unless given), each detrended, weighted by the periodic window, transformed; the
mean of their squared magnitudes over fs * sum(window**2), doubled but at 0 Hz
and the Nyquist frequency. Samples after the last whole segment are left out.

x          a 1-D array of samples (taken as float64), with fs their rate in Hz; or
           the path of a time history (a universal file's time response records,
           'path#3' for one; a delimited text of a time column and channels, or of
           channels alone with fs as their rate; a WAV file), giving a list with
           one Welch per channel.
resolution the frequency resolution in Hz: nperseg is fs / resolution, to the
           nearest sample. Not with nperseg.
nperseg    samples per segment (default 256).
window     'hann', 'hamming', 'blackman', 'flattop' or 'boxcar'.
detrend    'constant', 'linear' or 'none' (False as scipy writes it).

Returns Welch(frequency, psd, degrees_of_freedom, averages, name): the
frequencies k * fs / nperseg, the density, Welch's equivalent degrees of freedom
2K / (1 + 2 sum_{j=1}^{K-1} (1 - j/K) rho(j S)) for K segments S samples apart,
rho(m) the squared correlation of the window with itself shifted by m samples
over its power, and the name of the channel ('' for an array).

Raises ValueError for a record shorter than one segment, a sample that is no
number, a rate that is not above 0, and bad parameters; OSError when a file
cannot be opened.)";

// What the caller asked for, shared by every channel; the optionals stay empty when not given, and
// setup_for fills in the defaults.
struct WelchAsked {
    std::optional<double> resolution;
    std::optional<std::int64_t> nperseg;
    std::optional<std::int64_t> noverlap;
    WindowKind window = WindowKind::hann;
    Detrend detrend = Detrend::constant;
};

// Makes the setup for one record of samples at rate; name is put before the rate and segment
// messages ('run.txt: ' for a file, '' for an array).
WelchSetup setup_for(const WelchAsked& asked, double rate, std::int64_t samples, const std::string& name) {
    // The negated comparison also rejects NaN, since NaN > 0 is false; an infinite rate is
    // rejected by the isfinite test.
    if (!(rate > 0.0) || !std::isfinite(rate)) raise_value_error(name + "fs must be above 0");
    WelchSetup setup;
    setup.rate = rate;
    setup.window = asked.window;
    setup.detrend = asked.detrend;
    // nperseg takes precedence over resolution, and 256 is used only when neither was given; both
    // were refused together earlier, so the order matters only when just one is set.
    setup.segment = asked.nperseg      ? *asked.nperseg
                    : asked.resolution ? segment_of_resolution(rate, *asked.resolution)
                                       : 256;
    // This test also catches a zero or negative nperseg, and a resolution so coarse that it leaves
    // fewer than 2 samples in a segment.
    if (setup.segment < 2)
        raise_value_error(name + "a segment needs 2 samples or more, not " + std::to_string(setup.segment));
    // A record shorter than one segment gives no average at all; with 100 samples and the default
    // segment, the message reads '100 samples, fewer than one segment of 256'.
    if (samples < setup.segment)
        raise_value_error(name + std::to_string(samples) + " samples, fewer than one segment of " +
                          std::to_string(setup.segment));
    // The default overlap is half a segment, rounded down: 256 gives 128, and 255 gives 127.
    setup.overlap = asked.noverlap ? *asked.noverlap : setup.segment / 2;
    // The overlap must satisfy 0 <= overlap < segment; this message, unlike the two above, carries
    // no name before it.
    if (setup.overlap < 0 || setup.overlap >= setup.segment)
        raise_value_error("noverlap must lie from 0 to below nperseg");
    return setup;
}

// The channels of a file, each transformed as its frames come.
class WelchReceiver : public TimeReceiver {
  public:
    // asked_ is held by reference, so the WelchAsked must outlive the receiver; in welch it is a
    // local of the same call that reads the file.
    WelchReceiver(const WelchAsked& asked, py::object type) : asked_(asked), type_(std::move(type)) {}
    // Each group replaces the Welch objects of the one before, with one per channel set up for
    // this group's rate and frame count; results_ keeps growing across groups.
    void start(const TimeGroup& group) override {
        group_ = group;
        welch_.clear();
        for (std::size_t c = 0; c < group.channels.size(); ++c)
            welch_.push_back(std::make_unique<Welch>(setup_for(asked_, group.rate, group.frames, group.source + ": ")));
    }
    void frames(const double* samples, std::size_t count) override {
        // The samples come interleaved frame by frame: channel c starts at samples + c and steps
        // by the channel count, so with 3 channels channel 1 takes indices 1, 4, 7 and so on.
        for (std::size_t c = 0; c < welch_.size(); ++c) welch_[c]->add(samples + c, count, welch_.size());
    }
    // A non-empty refusal ends the whole call as a ValueError; otherwise one result per channel is
    // appended, named 'source: channel', or the source alone when the channel has no name.
    void finish(const std::string& refusal) override {
        if (!refusal.empty()) raise_value_error(refusal);
        for (std::size_t c = 0; c < welch_.size(); ++c) {
            const std::string& channel = group_.channels[c].name;
            results_.append(type_(owning_array(welch_[c]->frequencies()), owning_array(welch_[c]->density()),
                                  welch_[c]->degrees_of_freedom(), welch_[c]->averages(),
                                  system_text(channel.empty() ? group_.source : group_.source + ": " + channel)));
        }
    }
    // Any refused record aborts the whole read with its refusal, and the reader's notes are
    // dropped.
    void refused(const std::string&, const std::string& refusal) override { raise_value_error(refusal); }
    void note(const std::string&) override {}
    // Copying a py::list shares the same Python list object rather than copying its items.
    py::list results() const { return results_; }

  private:
    const WelchAsked& asked_;
    py::object type_;
    // The group is kept so that finish can name each channel after the frames are done.
    TimeGroup group_;
    std::vector<std::unique_ptr<Welch>> welch_;
    py::list results_;
};

}  // namespace

void bind_welch(py::module_& m) {
    py::object welch_type = result_type(m, "Welch", "frequency psd degrees_of_freedom averages name",
                                        "What psdbands.welch gives: the frequencies, the one-sided PSD, Welch's "
                                        "equivalent degrees of freedom, the segments averaged, the channel's name.");
    m.def(
        "welch",
        [welch_type](const py::object& x, const py::object& fs, const py::object& resolution, const py::object& nperseg,
                     const py::object& noverlap, const std::string& window, const py::object& detrend) -> py::object {
            WelchAsked asked;
            // window_named writes the chosen kind into asked.window only when the name is one it
            // knows.
            if (!window_named(window, asked.window))
                raise_value_error("window must be 'hann', 'hamming', 'blackman', 'flattop' or 'boxcar', not '" +
                                  window + "'");
            // The detrend False, as scipy writes it, is matched by identity and becomes 'none';
            // any other value goes through str(), so True becomes 'True' and is refused below.
            const std::string detrend_text =
                detrend.is(py::bool_(false)) ? "none" : py::str(detrend).cast<std::string>();
            if (!detrend_named(detrend_text.c_str(), asked.detrend))
                raise_value_error("detrend must be 'constant', 'linear' or 'none', not '" + detrend_text + "'");
            if (!resolution.is_none() && !nperseg.is_none()) raise_value_error("give resolution or nperseg, not both");
            if (!resolution.is_none()) {
                asked.resolution = resolution.cast<double>();
                // The negated comparison refuses NaN as well as zero, negative and infinite
                // resolutions.
                if (!(*asked.resolution > 0.0) || !std::isfinite(*asked.resolution))
                    raise_value_error("resolution must be above 0");
            }
            // nperseg and noverlap are taken here without any range check; setup_for checks them
            // once the rate and the sample count are known.
            if (!nperseg.is_none()) asked.nperseg = nperseg.cast<std::int64_t>();
            if (!noverlap.is_none()) asked.noverlap = noverlap.cast<std::int64_t>();
            // A str, bytes or os.PathLike argument is read as a time history file, and anything
            // else is treated as an array.
            if (py::isinstance<py::str>(x) || py::isinstance<py::bytes>(x) || py::hasattr(x, "__fspath__")) {
                // os.fsencode keeps a name that is not UTF-8 intact as bytes; split_record_name
                // then takes a '#3' suffix as the record number.
                const std::string name = py::bytes(py::module_::import("os").attr("fsencode")(x)).cast<std::string>();
                const RecordName named = split_record_name(name);
                TimeReadOptions options;
                options.record = named.record;
                // For a file, fs is optional; when given, it is passed to the reader as the rate.
                if (!fs.is_none()) options.rate = fs.cast<double>();
                WelchReceiver receiver(asked, welch_type);
                std::string problem;
                // The receiver's callbacks may themselves raise ValueError during the read; a
                // false return adds the reader's own problem text as another way to fail.
                if (!read_time_history(named.path, options, receiver, problem)) raise_value_error(problem);
                return receiver.results();
            }
            if (fs.is_none()) raise_value_error("fs is needed with an array of samples");
            // forcecast turns any array-like into a contiguous float64 array; ensure returns a
            // null array when that conversion cannot be done.
            const auto samples = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(x);
            if (!samples || samples.ndim() != 1) raise_value_error("x must be a 1-D array of samples or a path");
            const double rate = fs.cast<double>();
            const std::int64_t count = static_cast<std::int64_t>(samples.size());
            // The setup is checked before the samples, so a bad rate or a record that is too short
            // is reported ahead of a sample that is not finite.
            const WelchSetup setup = setup_for(asked, rate, count, "");
            const double* data = samples.data();
            // bad is 0-based and equals count when every sample is finite; the message reports it
            // 1-based.
            const std::size_t bad = first_non_finite(data, static_cast<std::size_t>(count));
            if (bad < static_cast<std::size_t>(count))
                raise_value_error(sample_fault_text(data[bad], static_cast<std::int64_t>(bad) + 1, 0, 1));
            Welch welch(setup);
            {
                // The GIL is released only for add, which reads the buffer that samples keeps
                // alive for the whole call; the result arrays are built after it is taken again.
                py::gil_scoped_release released;
                welch.add(data, static_cast<std::size_t>(count));
            }
            return welch_type(owning_array(welch.frequencies()), owning_array(welch.density()),
                              welch.degrees_of_freedom(), welch.averages(), "");
        },
        py::arg("x"), py::arg("fs") = py::none(), py::kw_only(), py::arg("resolution") = py::none(),
        py::arg("nperseg") = py::none(), py::arg("noverlap") = py::none(), py::arg("window") = "hann",
        py::arg("detrend") = "constant", WELCH_DOC);
}

}  // namespace psdbands::python

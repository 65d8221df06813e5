// The PSDs of a psdbands-psd run: each group of channels of each input followed
// as its reader hands it on, refused before any output where it cannot give a
// PSD, and its files written as one set once every frame has come.
#include "programs/psd_run.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/exit_status.h"
#include "measured/file_identity.h"
#include "measured/output_path.h"
#include "shell/program_io.h"
#include "shell/run_outputs.h"
#include "shell/units_option.h"
#include "text/version.h"
#include "core/measured_spectrum.h"
#include "core/messages.h"
#include "core/psd_units.h"
#include "core/shown_number.h"
#include "psd/time_reader.h"

namespace psdbands {

namespace {

const char* const PROGRAM = PSD_PROGRAM.name;

// The relative difference between the rms in time and the rms in the PSD beyond
// which a line warns: a stationary record keeps them within a few per cent.
constexpr double RMS_DISAGREEMENT = 0.10;

// The amplitude unit when neither the file nor --units names one.
constexpr char UNKNOWN_UNITS[] = "EU";
// The unit of a WAV file's own values: fractions of its full scale.
constexpr char FULL_SCALE_UNITS[] = "FS";

// A rate or a frequency as the summary shows it: whole numbers grouped ("65,536"),
// others to six significant digits, their whole part grouped ("51,199.9").
std::string shown_hertz(double value) {
    // A whole value goes through grouped as an integer: 65536.0 gives "65,536". The 1e15 bound
    // keeps the cast to int64 in range.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return grouped(static_cast<std::int64_t>(value));
    const std::string text = shown_general(value, 6);
    const std::size_t point = text.find('.');
    // Exponent forms and texts without a point are returned as they are; otherwise only the whole
    // part is grouped: 51199.9 gives "51199.9", then "51,199" + ".9".
    if (text.find('e') != std::string::npos || point == std::string::npos) return text;
    return grouped(std::stoll(text.substr(0, point))) + text.substr(point);  // "51,199.9"
}

// to_chars with no precision writes the shortest text that reads back to the same double, so the
// PSD file's numbers round-trip exactly; 32 bytes hold any such text.
void append_exact(std::string& text, double value) {
    char buffer[32];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, written.ptr);
}

// A channel's name as part of a file name: letters, digits, '-' and '_' kept,
// every other run of bytes one '_'.
std::string name_part(const std::string& name) {
    // "Accel X (g)" gives "Accel_X_g": the space and '(' make one '_', the trailing ')' becomes
    // '_' and is dropped. Bytes before the first kept one add nothing, so a name with no kept byte
    // gives "".
    std::string part;
    for (char c : name) {
        const bool kept = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        if (kept)
            part += c;
        else if (!part.empty() && part.back() != '_')
            part += '_';
    }
    while (!part.empty() && part.back() == '_') part.pop_back();
    return part;
}

// The mean and the squares of a channel's samples in time, by Welford's update.
struct TimeMoments {
    std::int64_t count = 0;
    double mean = 0.0;
    double deviations = 0.0;  // sum of squared deviations from the mean
    // delta uses the old mean and (x - mean) the new one, so the sum of squared deviations grows
    // without subtracting large squares. For 1 then 3: mean 1, deviations 0; then delta 2, mean 2,
    // deviations 2, and rms 1.
    void add(double x) {
        ++count;
        const double delta = x - mean;
        mean += delta / static_cast<double>(count);
        deviations += delta * (x - mean);
    }
    // The rms about the mean, or of the values themselves when nothing is taken off.
    double rms(Detrend detrend) const {
        // count is 0 only if no sample came; finish reaches this only after Welch has at least one
        // average, so samples were added.
        const double variance = deviations / static_cast<double>(count);
        // With nothing taken off the mean stays in the PSD, so the mean square, variance plus mean
        // squared, is compared; constant and linear detrend both compare the variance about the
        // mean.
        return std::sqrt(detrend == Detrend::none ? variance + mean * mean : variance);
    }
};

// Declared ahead because GroupRun keeps a PsdRun& and calls its members, while PsdRun::transform
// builds a GroupRun.
class PsdRun;

// One group of channels of one input, as its reader hands it on.
class GroupRun : public TimeReceiver {
  public:
    // path_ refers to the caller's string; transform keeps both that string and the GroupRun alive
    // for the whole read.
    GroupRun(PsdRun& run, const std::string& path) : run_(run), path_(path) {}
    void start(const TimeGroup& group) override;
    void frames(const double* samples, std::size_t count) override;
    void finish(const std::string& refusal) override;
    void refused(const std::string& source, const std::string& refusal) override;
    void note(const std::string& text) override { say(PROGRAM, text); }
    int status() const { return status_; }

  private:
    PsdRun& run_;
    const std::string& path_;
    TimeGroup group_;
    // Set only at the end of start once the segment fits; frames and finish do nothing while it is
    // false.
    bool taken_ = false;  // the group gives PSDs: its segment fits
    // One Welch per channel, in the order of group_.channels, each fed the same samples at its own
    // column.
    std::vector<std::unique_ptr<Welch>> welch_;
    std::vector<TimeMoments> moments_;
    // Kept between calls so each batch of scaled samples reuses the buffer.
    std::vector<double> scaled_;
    int status_ = EXIT_COMPLETE;
};

class PsdRun {
  public:
    explicit PsdRun(const PsdOptions& options)
        : options_(options), units_(run_units(PROGRAM, options.units)),
          outputs_(PROGRAM, options.force, inputs(options)) {}

    // "run.uff#2" is split into the path and record 2; the check refuses, before any reading, a
    // name beside which no output path can be formed.
    int transform(const std::string& name) {
        const RecordName named = split_record_name(name);
        if (path_beside(named.path, ".psd.csv").empty()) {
            say(PROGRAM, names_no_file_text(named.path, "write beside"));
            return EXIT_NOT_DONE;
        }
        TimeReadOptions read;
        read.record = named.record;
        read.columns = options_.columns;
        read.rate = options_.rate;
        GroupRun group(*this, named.path);
        std::string problem;
        // The reader calls back into group as it goes, so PSDs may already be written when it
        // later fails; the status keeps the worse of both.
        if (!read_time_history(named.path, read, group, problem)) {
            say(PROGRAM, problem);
            return worse_status(group.status(), EXIT_NOT_DONE);
        }
        return group.status();
    }

    const PsdOptions& options() const { return options_; }
    const std::string& units() const { return units_; }
    RunOutputs& outputs() { return outputs_; }

  private:
    // Each input is registered without its "#N" part, so an output that would land on a file the
    // run reads is refused.
    static std::vector<std::string> inputs(const PsdOptions& options) {
        std::vector<std::string> paths;
        for (const std::string& file : options.files) paths.push_back(split_record_name(file).path);
        return paths;
    }

    const PsdOptions& options_;
    const std::string units_;
    RunOutputs outputs_;
};

// The source is not used: the refusal names it. Only this group is refused; the reader may go on
// to others.
void GroupRun::refused(const std::string&, const std::string& refusal) {
    say(PROGRAM, refusal);
    status_ = worse_status(status_, EXIT_NOT_DONE);
}

void GroupRun::start(const TimeGroup& group) {
    // Everything from an earlier group is cleared so this group starts afresh even when it is
    // refused below.
    group_ = group;
    taken_ = false;
    welch_.clear();
    moments_.clear();
    const PsdOptions& options = run_.options();
    WelchSetup setup;
    setup.rate = group.rate;
    setup.window = options.window;
    setup.detrend = options.detrend;
    // --segment wins, else the resolution gives the rate over DF to the nearest sample: 1024 Hz at
    // 4 Hz gives 256; with neither, 256.
    setup.segment = options.segment      ? *options.segment
                    : options.resolution ? segment_of_resolution(group.rate, *options.resolution)
                                         : DEFAULT_SEGMENT;
    const std::string asked = options.resolution ? "a resolution of " + shown_general(*options.resolution, 6) +
                                                       " Hz at " + shown_hertz(group.rate) + " Hz"
                                                 : "a segment";
    // A resolution near the rate rounds to a segment too small: 1000 Hz at 800 Hz gives 1, and the
    // message offers at most 500 Hz.
    if (setup.segment < 2) {
        say(PROGRAM, group.source + ": " + asked +
                         " leaves fewer than 2 samples per segment; ask for a finer "
                         "--resolution (at most " +
                         shown_general(group.rate / 2.0, 6) + " Hz)");
        status_ = worse_status(status_, EXIT_NOT_DONE);
        return;
    }
    // Refused from the frame count the group declares, before any sample arrives: 1000 frames at
    // 1024 Hz suggests 1.024 Hz or more.
    if (group.frames < setup.segment) {
        std::string text = group.source + ": holds " + grouped(group.frames) + " samples, fewer than one segment of " +
                           grouped(setup.segment) + " (" + asked + ")";
        text += "; ask for a coarser --resolution (" +
                shown_general(group.rate / static_cast<double>(group.frames), 4) + " Hz or more) or a --segment of " +
                grouped(group.frames) + " or fewer";
        say(PROGRAM, text);
        status_ = worse_status(status_, EXIT_NOT_DONE);
        return;
    }
    // The per cent becomes samples; only now, with every channel's Welch built, is the group
    // taken.
    setup.overlap = overlap_of_percent(setup.segment, options.overlap_percent);
    for (std::size_t c = 0; c < group.channels.size(); ++c) welch_.push_back(std::make_unique<Welch>(setup));
    moments_.resize(group.channels.size());
    taken_ = true;
}

void GroupRun::frames(const double* samples, std::size_t count) {
    if (!taken_) return;
    const std::size_t channels = welch_.size();
    // Samples are const and interleaved, count frames of all channels, so scaling copies them into
    // scaled_ and reads from there; channel c's sample of frame i is at i * channels + c.
    if (run_.options().scale) {
        scaled_.assign(samples, samples + count * channels);
        for (double& value : scaled_) value *= *run_.options().scale;
        samples = scaled_.data();
    }
    for (std::size_t c = 0; c < channels; ++c) {
        // Each Welch reads its channel from column c with a stride of channels values.
        welch_[c]->add(samples + c, count, channels);
        TimeMoments& moments = moments_[c];
        for (std::size_t i = 0; i < count; ++i) moments.add(samples[i * channels + c]);
    }
}

void GroupRun::finish(const std::string& refusal) {
    // taken_ is cleared first, so a later call for the same group does nothing.
    if (!taken_) return;
    taken_ = false;
    // A refusal from the reader, such as a record cut short, drops the whole group: none of its
    // PSDs is written.
    if (!refusal.empty()) {
        say(PROGRAM, refusal);
        status_ = worse_status(status_, EXIT_NOT_DONE);
        return;
    }
    const PsdOptions& options = run_.options();
    const std::size_t channels = welch_.size();
    // Every channel gets the same setup and the same frames, so channel 0's averages stand for
    // all; none arise when fewer frames came than one segment.
    if (welch_[0]->averages() == 0) {
        say(PROGRAM, group_.source + ": holds " + grouped(welch_[0]->samples()) +
                         " samples, fewer than one segment of " + grouped(welch_[0]->setup().segment) +
                         "; ask for a shorter --segment or a coarser --resolution");
        status_ = worse_status(status_, EXIT_NOT_DONE);
        return;
    }
    // The unit: as given, else the file's, else the file's own values.
    std::vector<std::string> units(channels);
    bool own_values = false;
    // A unit given to the run wins, then the channel's own; FS only for a full-scale file left
    // unscaled, since --scale turns its values into something else; else EU.
    for (std::size_t c = 0; c < channels; ++c) {
        if (!run_.units().empty())
            units[c] = run_.units();
        else if (!group_.channels[c].units.empty())
            units[c] = group_.channels[c].units;
        else if (group_.full_scale && !options.scale) {
            units[c] = FULL_SCALE_UNITS;
            own_values = true;
        } else
            units[c] = UNKNOWN_UNITS;
    }
    if (own_values)
        say(PROGRAM, group_.source + ": its values are the file's own (a fraction of full scale, " + FULL_SCALE_UNITS +
                         "); --scale EU_PER_UNIT and --units give engineering units");
    // The outputs: one per channel beside the file.
    std::vector<std::string> paths;
    const FileIdentity input = identity_of_path(path_);
    for (std::size_t c = 0; c < channels; ++c) {
        std::string path;
        // A record number names the output ahead of any channel, and a single channel takes
        // FILE.psd.csv.
        if (group_.record > 0)
            path = path_beside(path_, group_.record, ".psd.csv");
        else if (channels == 1)
            path = path_beside(path_, ".psd.csv");
        else {
            std::string part = name_part(group_.channels[c].name);
            // A channel whose name part equals an earlier channel's, or is empty, takes its number
            // from 1: channels "Acc" and "Acc" give FILE.Acc.psd.csv and FILE.2.psd.csv.
            for (std::size_t other = 0; other < c && !part.empty(); ++other)
                if (name_part(group_.channels[other].name) == part) part.clear();
            if (part.empty()) part = std::to_string(c + 1);
            path = path_beside(path_, "." + part + ".psd.csv");
        }
        // Every path is checked before any is written, so one refusal leaves the whole group
        // unwritten.
        const std::string refusal = run_.outputs().refusal(path, "PSD", {path_, input, "transformed"});
        if (!refusal.empty()) {
            say(PROGRAM, refusal);
            status_ = worse_status(status_, EXIT_NOT_DONE);
            return;
        }
        paths.push_back(path);
    }
    std::vector<OutputText> texts;
    for (std::size_t c = 0; c < channels; ++c)
        texts.push_back({paths[c], psd_file_text({group_.source, group_.channels[c].name, units[c]}, *welch_[c])});
    // The group's files are written as one set; on failure no summary line is printed.
    const int written = run_.outputs().write(std::move(texts));
    if (written != EXIT_COMPLETE) {
        status_ = worse_status(status_, written);
        return;
    }
    for (std::size_t c = 0; c < channels; ++c) {
        const Welch& welch = *welch_[c];
        const WelchSetup& setup = welch.setup();
        const std::vector<double> density = welch.density();
        double sum = 0.0;
        for (double value : density) sum += value;
        // The PSD's rms is the square root of its area, each line times the resolution: 100 lines
        // of 0.01 at 2 Hz give sqrt(2), about 1.41.
        const double psd_rms = std::sqrt(sum * welch.resolution());
        const double time_rms = moments_[c].rms(setup.detrend);
        const std::string rms = " " + rms_unit(units[c]);
        const std::string& channel = group_.channels[c].name;
        const std::string name = channel.empty() ? group_.source : channel + " (" + group_.source + ")";
        std::string line =
            name + ": " + grouped(welch.samples()) + " samples at " + shown_hertz(setup.rate) + " Hz, " +
            grouped(welch.averages()) + (welch.averages() == 1 ? " average" : " averages") + " of " +
            grouped(setup.segment) + " (" + shown_general(welch.resolution(), 4) + " Hz), " +
            window_title(setup.window) + ", " +
            shown_general(100.0 * static_cast<double>(setup.overlap) / static_cast<double>(setup.segment), 3) + " %";
        if (welch.left_out() > 0)
            line += " (the last " + grouped(welch.left_out()) + " samples, short of a segment, left out)";
        line += "; about " + shown_general(std::round(welch.degrees_of_freedom()), 6) +
                " equivalent degrees of freedom; " + shown_significant(time_rms, 3) + rms + " in time, " +
                shown_significant(psd_rms, 3) + rms + " in the PSD over 0\u2013" +
                shown_hertz(welch.frequencies().back()) + " Hz";
        std::printf("Wrote %s\n%s\n", shown_name(paths[c]).c_str(), line.c_str());
        // A zero rms in time gives a ratio of 1, so no warning; 1.2 against 1.0 is 20 % above,
        // beyond the 10 % limit.
        const double ratio = time_rms > 0.0 ? psd_rms / time_rms : 1.0;
        if (std::fabs(ratio - 1.0) > RMS_DISAGREEMENT)
            say(PROGRAM, name + ": the rms in the PSD, " + shown_significant(psd_rms, 3) + rms + ", is " +
                             shown_general(std::round(100.0 * std::fabs(ratio - 1.0)), 4) + " % " +
                             (ratio > 1.0 ? "above" : "below") + " the rms in time, " + shown_significant(time_rms, 3) +
                             rms +
                             ": the record may not be stationary, or much of it lies in what the segments "
                             "leave out; check the time history");
    }
}

}  // namespace

std::string psd_file_text(const PsdFileText& about, const Welch& welch) {
    const WelchSetup& setup = welch.setup();
    // Every line of the header starts with '#', ahead of the column titles and the pairs.
    std::string text = std::string("# PSD by ") + PROGRAM + " " + PROGRAM_VERSION + " of " + about.source;
    if (!about.channel.empty()) text += ", " + about.channel;
    text += "\n# sampling rate ";
    append_exact(text, setup.rate);
    text += " Hz; segment " + std::to_string(setup.segment) + " samples (";
    append_exact(text, welch.resolution());
    text += " Hz)\n# window " + std::string(window_word(setup.window)) + "; overlap " + std::to_string(setup.overlap) +
            " samples (";
    // The overlap in per cent, to six significant digits: 128 of 256 samples gives 50.
    append_general(text, 100.0 * static_cast<double>(setup.overlap) / static_cast<double>(setup.segment), 6);
    text += " %); detrend " + std::string(detrend_word(setup.detrend)) + "\n# averages " +
            std::to_string(welch.averages()) + "\n# degrees of freedom ";
    append_fixed(text, welch.degrees_of_freedom(), 2);
    text += "\nFrequency (Hz),PSD (" + psd_unit_ascii(about.units) + ")\n";
    const std::vector<double> frequencies = welch.frequencies();
    const std::vector<double> density = welch.density();
    for (std::size_t k = 0; k < density.size(); ++k) {
        append_exact(text, frequencies[k]);
        text += ',';
        append_exact(text, density[k]);
        text += '\n';
    }
    return text;
}

// Each file is transformed in order even after one fails; the run's status is the worst of theirs.
int run_psd(const PsdOptions& options) {
    PsdRun run(options);
    int status = EXIT_COMPLETE;
    for (const std::string& file : options.files) status = worse_status(status, run.transform(file));
    return status;
}

}  // namespace psdbands

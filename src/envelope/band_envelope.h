// Per band statistics over many files, gathered one file at a time or merged from
// other gatherings: the count, minimum, mean and maximum of the band means, the
// file of the maximum, and the P95/50 limit from the mean and standard deviation
// of their log10 values. Sums are exact (exact_sum.h) and every choice among files
// follows one order on the files themselves, so the result is the same bits
// whatever the order the files come in and however they were split and merged.
// Memory is fixed but for one name per file: per band values, the few files the
// picture draws, nothing else per file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/band_table.h"
#include "core/report_selection.h"
#include "envelope/exact_sum.h"

namespace psdbands {

// Files with data in a band needed before its P95/50 is given.
inline constexpr std::int64_t P95_50_MIN_FILES = 3;
// Files drawn beside those that hold a band's maximum or minimum: those whose
// names hash lowest (name_hash). A run of this many files or fewer draws them all.
inline constexpr std::size_t SAMPLED_FILES = 200;
// Names kept of the files left out: the first in name order.
inline constexpr std::size_t LEFT_OUT_NAMES = 10;

// Why a band has no P95/50.
enum class LimitGap {
    none,            // the limit is given
    too_few_files,   // fewer than P95_50_MIN_FILES files hold data in the band
    not_above_zero,  // a band mean is zero, below zero, infinite or NaN: no log10
};

// One band of the envelope, for a band that holds data in at least one file.
struct BandEnvelope {
    int band;  // 1..BAND_COUNT
    double centre;
    double lower_edge;
    double upper_edge;
    std::int64_t files;  // files with data in the band, >= 1
    double minimum;      // of the files' band means; NaN when any was NaN
    double mean;         // arithmetic mean of the files' band means, rounded once
    double maximum;      // NaN when any was NaN
    std::string
        maximum_file;  // name of the file of the maximum: the first in file order (comes_first) of equals, or of NaNs
    LimitGap limit_gap;
    std::int64_t not_above_zero_files;  // band means with no finite log10
    double log_mean;                    // m: mean of log10 of the band means, rounded once (limit given only)
    double
        log_deviation;  // s: sample (n - 1) standard deviation of those, the square root of the variance rounded once
    double tolerance_factor;  // k at files, 95 % coverage, 50 % confidence
    double p95_50;            // 10^(m + k·s)
};

// One band mean of one file.
struct FileBandMean {
    int band;  // 1..BAND_COUNT
    double mean;
};
static_assert(sizeof(FileBandMean) <= 16, "a band mean per band and file, no more");

// A file whose band means are kept, for the picture: it holds a band's maximum or
// minimum, or is in the sample.
struct KeptFile {
    std::string name;
    std::vector<FileBandMean> means;  // ascending bands
    std::uint64_t sample_key;         // name_hash(name)
};

// 64-bit FNV-1a of the name's bytes, mixed by the splitmix64 finaliser so that
// names that differ in their last characters (run0001.txt, run0002.txt) spread
// over the whole range. The same on every platform.
std::uint64_t name_hash(std::string_view name);

// What tells one file's name from another's when files are counted once: the name
// with its "." parts and repeated or trailing '/' dropped ("./x.txt", "x.txt" and
// ".//x.txt" are one name). ".." is kept (d/.. need not be where d is, through a
// link), and no file system is asked: partials are merged far from their files.
std::string file_name_key(std::string_view name);

// The order every choice among files follows: by name, byte by byte; files of the
// same name by their band means (bands, then the bits of each mean). Only files
// with the same name and the same band means are level, and either stands for
// the other. It does not depend on the order in which files are added.
bool comes_first(const KeptFile& a, const KeptFile& b);

// A band's running values.
struct BandStatistics {
    std::int64_t files = 0;
    std::int64_t not_a_number = 0;       // NaN band means
    std::int64_t positive_infinite = 0;  // +inf band means
    std::int64_t negative_infinite = 0;  // -inf band means
    std::int64_t not_above_zero = 0;     // band means with no finite log10 (NaN and infinities too)
    ExactSum sum;                        // of the finite band means
    ExactSum log_sum;                    // of log10 of the band means above zero and finite
    ExactSum log_squares;                // of the squares of those
    // The extremes, NaN when any band mean is NaN, and the files that hold them:
    // the first of equal values (or of NaNs) by comes_first.
    double minimum = 0.0;
    double maximum = 0.0;
    std::shared_ptr<const KeptFile> minimum_file;
    std::shared_ptr<const KeptFile> maximum_file;
};

class EnvelopeAccumulator {
  public:
    // Adds one file's reported bands, each band at most once, band 1..BAND_COUNT,
    // ascending; name names the file in maximum_file and the lists of files. A
    // file with no band adds nothing to the bands but is counted by file_count.
    // Throws std::out_of_range for a band outside the table or out of order, and
    // std::invalid_argument for an empty name.
    void add_file(const std::string& name, const ReportedBand* bands, int band_count);
    void add_file(const std::string& name, const std::vector<ReportedBand>& bands) {
        add_file(name, bands.data(), static_cast<int>(bands.size()));
    }

    // Counts a file left out of the envelope, and keeps its name if it is among
    // the LEFT_OUT_NAMES first by name.
    void add_left_out(const std::string& name);

    // Adds everything other holds (which may be this): the result is the one that
    // adding other's files here would give.
    void merge(const EnvelopeAccumulator& other);

    // Files handed to add_file.
    std::int64_t file_count() const { return static_cast<std::int64_t>(file_names_.size()); }

    // The bands with data in any file, ascending, with their P95/50 worked out.
    std::vector<BandEnvelope> bands() const;

    // Names of the files handed to add_file, in byte order.
    const std::vector<std::string>& file_names() const;

    // Whether a file of name's file_name_key was handed to add_file (or merged
    // here). The first call indexes every name, kept up to date after.
    bool holds_file_named(std::string_view name) const;

    // Files left out, and the first LEFT_OUT_NAMES of their names in byte order.
    std::int64_t left_out_count() const { return left_out_count_; }
    const std::vector<std::string>& left_out_names() const { return left_out_names_; }

    // The files the picture draws, in comes_first order, none level with another:
    // those that hold a band's maximum or minimum, and the sample.
    std::vector<std::shared_ptr<const KeptFile>> drawn_files() const;

    // The running values of band 1..BAND_COUNT, and the sample (at most
    // SAMPLED_FILES files, in no set order), for the partial file.
    const BandStatistics& band(int band) const { return bands_[band]; }
    const std::vector<std::shared_ptr<const KeptFile>>& sample() const { return sample_; }

    // What a partial file read back holds, put in place: each band's values as
    // stored, the sample, and the names. No check is made here: the reader checks.
    void restore(const BandStatistics (&bands)[BAND_COUNT + 1], std::vector<std::shared_ptr<const KeptFile>> sample,
                 std::vector<std::string> file_names, std::int64_t left_out_count,
                 std::vector<std::string> left_out_names);

  private:
    void offer_to_sample(const std::shared_ptr<const KeptFile>& file);

    BandStatistics bands_[BAND_COUNT + 1];  // index 0 unused
    // A heap whose front is the file that would leave the sample first.
    std::vector<std::shared_ptr<const KeptFile>> sample_;
    // Kept in the order added and put in byte order when asked for.
    mutable std::vector<std::string> file_names_;
    mutable bool names_sorted_ = true;
    // file_name_key of every name, once holds_file_named has been asked.
    mutable std::unordered_set<std::string> name_keys_;
    mutable bool names_indexed_ = false;
    std::int64_t left_out_count_ = 0;
    std::vector<std::string> left_out_names_;  // byte order
};

}  // namespace psdbands

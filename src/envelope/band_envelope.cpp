// Per band running values over the files, their merging, and the P95/50 limit
// drawn from them.
#include "envelope/band_envelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>

#include "core/hex_bytes.h"
#include "core/portable_math.h"
#include "envelope/tolerance_factor.h"

namespace psdbands {

namespace {

// The raw bit pattern of value, so that comes_first can order means that compare equal or
// unordered with ==, such as 0.0 against -0.0 or two NaNs.
std::uint64_t bits_of(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The sample's order: by name_hash, then comes_first. The file last in it leaves
// the sample first.
bool sampled_before(const std::shared_ptr<const KeptFile>& a, const std::shared_ptr<const KeptFile>& b) {
    // With the heap functions this is the "less" order, so the heap's front is the file with the
    // largest key, the one the sample drops first. Equal hashes fall back to comes_first, so which
    // file stays never depends on the order files arrive in.
    if (a->sample_key != b->sample_key) return a->sample_key < b->sample_key;
    return comes_first(*a, *b);
}

// Whether a file whose band mean is value, coming first (by comes_first) of the
// holder exactly when first(), takes the extreme held at held: a NaN takes it
// from any number, a larger (maximum) or smaller (minimum) value from a number,
// and of equal values, or NaNs, the file that comes first.
template <typename ComesFirst> bool takes_extreme(double value, double held, bool maximum, ComesFirst first) {
    if (std::isnan(held)) return std::isnan(value) && first();
    if (std::isnan(value)) return true;
    if (value != held) return maximum ? value > held : value < held;
    return first();
}

double mean_of(const BandStatistics& s) {
    // Any NaN, or infinities of both signs (whose sum has no value), make the mean NaN; otherwise
    // an infinity decides it. When the exact sum is reached, every band mean was finite, so files
    // is exactly the number of values summed, and the quotient is rounded once.
    if (s.not_a_number > 0 || (s.positive_infinite > 0 && s.negative_infinite > 0))
        return std::numeric_limits<double>::quiet_NaN();
    if (s.positive_infinite > 0) return std::numeric_limits<double>::infinity();
    if (s.negative_infinite > 0) return -std::numeric_limits<double>::infinity();
    return s.sum.quotient(static_cast<std::uint64_t>(s.files));
}

}  // namespace

std::uint64_t name_hash(std::string_view name) {
    // The splitmix64 finalising shifts and multiplies, applied to the FNV-1a value.
    std::uint64_t hash = fnv1a(name);
    hash ^= hash >> 30;
    hash *= 0xbf58476d1ce4e5b9;
    hash ^= hash >> 27;
    hash *= 0x94d049bb133111eb;
    return hash ^ (hash >> 31);
}

bool comes_first(const KeptFile& a, const KeptFile& b) {
    // Names decide first. Files of one name then go by how many means they hold, then band by band
    // by band number and the bits of the mean. Equal files return false both ways, which keeps
    // this a strict weak order for sorting and heaps.
    if (const int order = a.name.compare(b.name); order != 0) return order < 0;
    if (a.means.size() != b.means.size()) return a.means.size() < b.means.size();
    for (std::size_t i = 0; i < a.means.size(); ++i) {
        if (a.means[i].band != b.means[i].band) return a.means[i].band < b.means[i].band;
        const std::uint64_t x = bits_of(a.means[i].mean);
        const std::uint64_t y = bits_of(b.means[i].mean);
        if (x != y) return x < y;
    }
    return false;
}

void EnvelopeAccumulator::offer_to_sample(const std::shared_ptr<const KeptFile>& file) {
    // While the sample has room, each file enters. After that, a file enters only if it sorts
    // before the front, the worst held. pop_heap moves that front to the back, where the newcomer
    // overwrites it before the heap is rebuilt. The sample stays the SAMPLED_FILES lowest files by
    // sampled_before.
    if (sample_.size() < SAMPLED_FILES) {
        sample_.push_back(file);
        std::push_heap(sample_.begin(), sample_.end(), sampled_before);
    } else if (sampled_before(file, sample_.front())) {
        std::pop_heap(sample_.begin(), sample_.end(), sampled_before);
        sample_.back() = file;
        std::push_heap(sample_.begin(), sample_.end(), sampled_before);
    }
}

std::string file_name_key(std::string_view name) {
    // Splits on '/' and keeps the parts that are neither empty nor ".". For example, "./a//b/"
    // gives ".", "a", "", "b", "" and so "a/b". A leading '/' survives as the root, so "/" gives
    // "/". The loop runs while start <= size so that the part after the last '/' is seen.
    const bool rooted = !name.empty() && name.front() == '/';
    std::string key = rooted ? "/" : "";
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (!part.empty() && part != ".") {
            if (!key.empty() && key.back() != '/') key += '/';
            key += part;
        }
        start = end + 1;
    }
    // "." alone, or "./": the folder itself.
    return key.empty() ? std::string(".") : key;
}

bool EnvelopeAccumulator::holds_file_named(std::string_view name) const {
    // The index is built lazily in a const method, which is why these members are mutable. After
    // that, add_file and merge keep it current.
    if (!names_indexed_) {
        name_keys_.clear();
        for (const std::string& held : file_names_) name_keys_.insert(file_name_key(held));
        names_indexed_ = true;
    }
    return name_keys_.count(file_name_key(name)) != 0;
}

void EnvelopeAccumulator::add_file(const std::string& name, const ReportedBand* bands, int band_count) {
    if (name.empty()) throw std::invalid_argument("a file added to an envelope needs a name");
    for (int i = 0; i < band_count; ++i) {
        if (bands[i].band < 1 || bands[i].band > BAND_COUNT || (i > 0 && bands[i].band <= bands[i - 1].band))
            throw std::out_of_range("a reported band lies outside 1..BAND_COUNT or out of order");
    }
    file_names_.push_back(name);
    // The names stay flagged sorted only while each new name is not below the one before it.
    // Otherwise file_names() sorts them when asked.
    names_sorted_ = file_names_.size() == 1 || (names_sorted_ && file_names_[file_names_.size() - 2] <= name);
    if (names_indexed_) name_keys_.insert(file_name_key(name));

    // The file's record, made only when it is kept.
    std::shared_ptr<KeptFile> record;
    // The record is built at most once, and only when the file takes an extreme or enters the
    // sample. Every band that keeps this file then shares the one record.
    const auto kept = [&]() -> const std::shared_ptr<KeptFile>& {
        if (!record) {
            record = std::make_shared<KeptFile>();
            record->name = name;
            record->sample_key = name_hash(name);
            record->means.reserve(static_cast<std::size_t>(band_count));
            for (int i = 0; i < band_count; ++i) record->means.push_back({bands[i].band, bands[i].mean});
        }
        return record;
    };
    // Different names settle the order without building a record. Only files with the same name
    // need kept() to compare means.
    const auto first_of = [&](const KeptFile& holder) {
        return [&, holder_ptr = &holder] {
            const int order = name.compare(holder_ptr->name);
            return order != 0 ? order < 0 : comes_first(*kept(), *holder_ptr);
        };
    };

    for (int i = 0; i < band_count; ++i) {
        BandStatistics& s = bands_[bands[i].band];
        const double value = bands[i].mean;
        ++s.files;
        // NaN and infinities stay out of the exact sum, and mean_of handles them through these
        // counts.
        if (std::isnan(value)) {
            ++s.not_a_number;
        } else if (std::isinf(value)) {
            ++(value > 0 ? s.positive_infinite : s.negative_infinite);
        } else {
            s.sum.add(value);
        }
        // Only finite positive means have a log10. Zero, negatives, infinities and NaN all count
        // as not_above_zero, which later withholds the P95/50.
        if (std::isfinite(value) && value > 0.0) {
            const double log = portable_log10(value);
            s.log_sum.add(log);
            s.log_squares.add_square(log);
        } else {
            ++s.not_above_zero;
        }
        // The first file in a band holds both extremes, whatever its value, including NaN.
        if (s.files == 1) {
            s.minimum = s.maximum = value;
            s.minimum_file = s.maximum_file = kept();
            continue;
        }
        if (takes_extreme(value, s.maximum, true, first_of(*s.maximum_file))) {
            s.maximum = value;
            s.maximum_file = kept();
        }
        if (takes_extreme(value, s.minimum, false, first_of(*s.minimum_file))) {
            s.minimum = value;
            s.minimum_file = kept();
        }
    }
    const std::uint64_t key = name_hash(name);
    // The hash is checked first so that a file that cannot enter the sample builds no record. An
    // equal key is still offered, and comes_first decides.
    if (sample_.size() < SAMPLED_FILES || key <= sample_.front()->sample_key) offer_to_sample(kept());
}

void EnvelopeAccumulator::add_left_out(const std::string& name) {
    // The count saturates rather than overflowing.
    if (left_out_count_ < std::numeric_limits<std::int64_t>::max()) ++left_out_count_;
    // upper_bound keeps the list in byte order and puts a duplicate after its equals. For example,
    // with 10 names held, a name sorting after all of them lands at position 10 and is not kept.
    const auto at = std::upper_bound(left_out_names_.begin(), left_out_names_.end(), name);
    if (at - left_out_names_.begin() < static_cast<std::ptrdiff_t>(LEFT_OUT_NAMES)) {
        left_out_names_.insert(at, name);
        if (left_out_names_.size() > LEFT_OUT_NAMES) left_out_names_.pop_back();
    }
}

void EnvelopeAccumulator::merge(const EnvelopeAccumulator& other) {
    if (&other == this) {
        // Merging into itself works on a copy, because appending other's vectors to this one's
        // while reading them would read what is being written.
        const EnvelopeAccumulator copy = other;
        merge(copy);
        return;
    }
    for (int band = 1; band <= BAND_COUNT; ++band) {
        BandStatistics& s = bands_[band];
        const BandStatistics& o = other.bands_[band];
        if (o.files == 0) continue;
        // An empty band takes other's statistics whole, including the shared file records.
        if (s.files == 0) {
            s = o;
            continue;
        }
        s.files += o.files;
        s.not_a_number += o.not_a_number;
        s.positive_infinite += o.positive_infinite;
        s.negative_infinite += o.negative_infinite;
        s.not_above_zero += o.not_above_zero;
        s.sum.add(o.sum);
        s.log_sum.add(o.log_sum);
        s.log_squares.add(o.log_squares);
        const auto first = [](const KeptFile& a, const KeptFile& b) {
            return [pa = &a, pb = &b] { return comes_first(*pa, *pb); };
        };
        if (takes_extreme(o.maximum, s.maximum, true, first(*o.maximum_file, *s.maximum_file))) {
            s.maximum = o.maximum;
            s.maximum_file = o.maximum_file;
        }
        if (takes_extreme(o.minimum, s.minimum, false, first(*o.minimum_file, *s.minimum_file))) {
            s.minimum = o.minimum;
            s.minimum_file = o.minimum_file;
        }
    }
    for (const std::shared_ptr<const KeptFile>& file : other.sample_) offer_to_sample(file);
    // The joined list is still sorted only if both were sorted and this list's last name is not
    // above other's first.
    const bool sorted =
        names_sorted_ && other.names_sorted_ &&
        (file_names_.empty() || other.file_names_.empty() || file_names_.back() <= other.file_names_.front());
    file_names_.insert(file_names_.end(), other.file_names_.begin(), other.file_names_.end());
    names_sorted_ = sorted;
    if (names_indexed_) {
        for (const std::string& name : other.file_names_) name_keys_.insert(file_name_key(name));
    }
    // A partial may say up to 2^62 files left out, more than any run could leave:
    // the count stops at the largest int64 rather than wrapping.
    const std::int64_t more = other.left_out_count_ - static_cast<std::int64_t>(other.left_out_names_.size());
    left_out_count_ = left_out_count_ > std::numeric_limits<std::int64_t>::max() - more
                          ? std::numeric_limits<std::int64_t>::max()
                          : left_out_count_ + more;
    for (const std::string& name : other.left_out_names_) add_left_out(name);
}

const std::vector<std::string>& EnvelopeAccumulator::file_names() const {
    if (!names_sorted_) {
        std::sort(file_names_.begin(), file_names_.end());
        names_sorted_ = true;
    }
    return file_names_;
}

std::vector<std::shared_ptr<const KeptFile>> EnvelopeAccumulator::drawn_files() const {
    // One file may hold several bands' extremes and also be in the sample. After sorting by
    // comes_first, unique drops the level copies so each file appears once.
    std::vector<std::shared_ptr<const KeptFile>> files(sample_);
    for (int band = 1; band <= BAND_COUNT; ++band) {
        if (bands_[band].files == 0) continue;
        files.push_back(bands_[band].maximum_file);
        files.push_back(bands_[band].minimum_file);
    }
    const auto first = [](const std::shared_ptr<const KeptFile>& a, const std::shared_ptr<const KeptFile>& b) {
        return comes_first(*a, *b);
    };
    std::sort(files.begin(), files.end(), first);
    const auto level = [&](const std::shared_ptr<const KeptFile>& a, const std::shared_ptr<const KeptFile>& b) {
        return !first(a, b) && !first(b, a);
    };
    files.erase(std::unique(files.begin(), files.end(), level), files.end());
    return files;
}

void EnvelopeAccumulator::restore(const BandStatistics (&bands)[BAND_COUNT + 1],
                                  std::vector<std::shared_ptr<const KeptFile>> sample,
                                  std::vector<std::string> file_names, std::int64_t left_out_count,
                                  std::vector<std::string> left_out_names) {
    std::copy(std::begin(bands), std::end(bands), std::begin(bands_));
    sample_ = std::move(sample);
    // The stored sample is in no set order, so the heap is rebuilt. The name index is dropped and
    // rebuilt on the next holds_file_named.
    std::make_heap(sample_.begin(), sample_.end(), sampled_before);
    file_names_ = std::move(file_names);
    names_sorted_ = std::is_sorted(file_names_.begin(), file_names_.end());
    name_keys_.clear();
    names_indexed_ = false;
    left_out_count_ = left_out_count;
    left_out_names_ = std::move(left_out_names);
}

std::vector<BandEnvelope> EnvelopeAccumulator::bands() const {
    const BandTable& table = twelfth_octave_bands();
    // The tolerance factor depends only on the file count, so each distinct count is worked out
    // once.
    std::map<std::int64_t, double> factor_at_count;  // one factor per distinct count
    std::vector<BandEnvelope> out;
    for (int band = 1; band <= BAND_COUNT; ++band) {
        const BandStatistics& s = bands_[band];
        if (s.files == 0) continue;
        BandEnvelope e{};
        e.band = band;
        e.centre = table.centre[band];
        e.lower_edge = table.lower_edge[band];
        e.upper_edge = table.upper_edge[band];
        e.files = s.files;
        e.minimum = s.minimum;
        e.mean = mean_of(s);
        e.maximum = s.maximum;
        e.maximum_file = s.maximum_file->name;
        e.not_above_zero_files = s.not_above_zero;
        e.limit_gap = s.files < P95_50_MIN_FILES ? LimitGap::too_few_files
                      : s.not_above_zero > 0     ? LimitGap::not_above_zero
                                                 : LimitGap::none;
        if (e.limit_gap == LimitGap::none) {
            auto found = factor_at_count.find(s.files);
            if (found == factor_at_count.end()) {
                const double k =
                    one_sided_tolerance_factor(static_cast<int>(s.files), P95_50_COVERAGE, P95_50_CONFIDENCE);
                found = factor_at_count.emplace(s.files, k).first;
            }
            const auto count = static_cast<std::uint64_t>(s.files);
            e.log_mean = s.log_sum.quotient(count);
            e.log_deviation = std::sqrt(sample_variance(count, s.log_sum, s.log_squares));
            e.tolerance_factor = found->second;
            // For example, with m = -3, k = 2 and s = 0.5, the limit is 10^-2 = 0.01.
            e.p95_50 = portable_pow10(e.log_mean + e.tolerance_factor * e.log_deviation);
        }
        out.push_back(e);
    }
    return out;
}

}  // namespace psdbands

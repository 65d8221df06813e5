// The line check in two passes over the lines in frequency order: each line
// judged (most set aside as within by a fast estimate, the rest by the portable
// logarithms), the frequencies it judges worked out from its neighbours; then each
// range's allowance decided from the bandwidth of the lines beyond its alarm line.
#include "check/line_check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "check/reference.h"
#include "core/portable_math.h"

namespace psdbands {

namespace {

constexpr double LINE_DECIBELS = 10.0;                  // dB of a PSD ratio: 10 log10
constexpr double DECIBELS_PER_LOG2 = 3.0102999566398120;  // 10 log10 2
constexpr double SQRT2 = 1.4142135623730951;
constexpr std::int64_t SPACING_SAMPLES = 4096;  // distances the spacing's median is taken from, at most
// rough_log2 lies within 5e-8 of log2; the estimate's margin is 100 times that per
// unit of the exponent that multiplies it, in dB, so that a line set aside by the
// estimate is within the alarm lines by the exact deviation too.
constexpr double ESTIMATE_MARGIN_DB = 1e-5;
constexpr std::size_t CANDIDATES_KEPT = 256;  // before those that can no longer be the worst are dropped

// log2 of a normal, finite x > 0 within 5e-8: its exponent, and the mantissa
// m in [sqrt(2)/2, sqrt(2)) by 2 atanh(t)/ln 2, t = (m - 1)/(m + 1), to t^7 (|t| < 0.172,
// so the first term left out, 2 t^9 / (9 ln 2), is below 4.2e-8). IEEE operations alone.
double rough_log2(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    bits = (bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull;
    double m;
    std::memcpy(&m, &bits, sizeof m);
    if (m > SQRT2) {
        m *= 0.5;
        ++exponent;
    }
    const double t = (m - 1.0) / (m + 1.0);
    const double t2 = t * t;
    constexpr double TWO_OVER_LN2 = 2.8853900817779268;
    return exponent + t * TWO_OVER_LN2 * (1.0 + t2 * (1.0 / 3 + t2 * (1.0 / 5 + t2 * (1.0 / 7))));
}

bool estimable(double x) { return x >= std::numeric_limits<double>::min() && x <= std::numeric_limits<double>::max(); }

// A segment's power law in log2 terms, for the estimate.
struct SegmentLog {
    double log2_level;      // at its lower breakpoint
    double log2_frequency;  // of its lower breakpoint
    double exponent;
    double margin_db;
};

std::vector<SegmentLog> segment_logs(const Profile& profile) {
    std::vector<SegmentLog> logs;
    const std::vector<Breakpoint>& points = profile.breakpoints;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const Breakpoint& a = points[k];
        const Breakpoint& b = points[k + 1];
        const double exponent = a.level == b.level ? 0.0
                                                   : portable_log(b.level / a.level) / portable_log(b.frequency / a.frequency);
        logs.push_back({portable_log2(a.level), portable_log2(a.frequency), exponent,
                        ESTIMATE_MARGIN_DB * (1.0 + std::fabs(exponent))});
    }
    return logs;
}

// The lines judged, in frequency order, as arrays: a run of the file's own when
// its frequencies never go down, otherwise sorted copies (stable).
class LineOrder {
  public:
    LineOrder(const MeasuredPoints& points, double first, double top) {
        if (points.ascending) {
            const double* begin = std::lower_bound(points.frequency, points.frequency + points.count, first);
            const double* end = std::upper_bound(begin, points.frequency + points.count, top);
            begin_ = begin - points.frequency;
            count_ = std::max<std::int64_t>(0, end - begin);
            frequency_ = begin;
            psd_ = points.psd + begin_;
            return;
        }
        for (std::int64_t k = 0; k < points.count; ++k) {
            const double f = points.frequency[k];
            if (f >= first && f <= top) order_.push_back(k);
        }
        std::stable_sort(order_.begin(), order_.end(), [&points](std::int64_t a, std::int64_t b) {
            return points.frequency[a] < points.frequency[b];
        });
        count_ = static_cast<std::int64_t>(order_.size());
        for (const std::int64_t k : order_) {
            sorted_frequency_.push_back(points.frequency[k]);
            sorted_psd_.push_back(points.psd[k]);
        }
        frequency_ = sorted_frequency_.data();
        psd_ = sorted_psd_.data();
    }
    std::int64_t size() const { return count_; }
    const double* frequency() const { return frequency_; }
    const double* psd() const { return psd_; }
    // The place in the file of the k-th line, from 0.
    std::int64_t index(std::int64_t k) const {
        return order_.empty() ? begin_ + k : order_[static_cast<std::size_t>(k)];
    }

  private:
    std::int64_t begin_ = 0;
    std::int64_t count_ = 0;
    const double* frequency_ = nullptr;
    const double* psd_ = nullptr;
    std::vector<std::int64_t> order_;
    std::vector<double> sorted_frequency_, sorted_psd_;
};

// The median distance between neighbouring lines, from at most SPACING_SAMPLES
// distances spread evenly over them.
double line_spacing(const LineOrder& order) {
    const std::int64_t n = order.size();
    if (n < 2) return 0.0;
    const double* f = order.frequency();
    const std::int64_t stride = std::max<std::int64_t>(1, (n - 1) / SPACING_SAMPLES);
    std::vector<double> distances;
    for (std::int64_t k = 0; k + 1 < n; k += stride) distances.push_back(f[k + 1] - f[k]);
    const auto middle = distances.begin() + static_cast<std::ptrdiff_t>(distances.size() / 2);
    std::nth_element(distances.begin(), middle, distances.end());
    return *middle;
}

// The deviation as the check gives it.
double exact_deviation(const Profile& profile, double f, double psd, double& reference) {
    reference = *reference_level(profile, f);
    return LINE_DECIBELS * portable_log10(psd / reference);
}

// |deviation| ordering for the worst line: NaN above everything.
bool worse_than(double a, double b) {
    if (std::isnan(a)) return !std::isnan(b);
    if (std::isnan(b)) return false;
    return std::fabs(a) > std::fabs(b);
}

// A line beyond an alarm line before the allowances are decided.
struct Pending {
    LineBeyond line;
    std::size_t range;
    bool within_bound;
};

}  // namespace

const char* line_state_name(LineState state) {
    switch (state) {
    case LineState::within: return "within";
    case LineState::allowed: return "allowed";
    case LineState::beyond_alarm: return "beyond_alarm";
    case LineState::beyond_abort: return "beyond_abort";
    }
    return "";
}

LineCheck check_lines(const Profile& profile, const Tolerance& tolerance, const MeasuredPoints& points,
                      double reach) {
    LineCheck check;
    const double first = profile.breakpoints.front().frequency;
    const double last = profile.breakpoints.back().frequency;
    // Points at reach or above are not judged: the top is the last frequency below it.
    const double top = reach > last ? last : std::nextafter(reach, 0.0);
    const LineOrder order(points, first, top);
    const std::int64_t n = order.size();
    check.judged = n;
    if (n == 0) return check;
    check.spacing = line_spacing(order);
    const double* frequency = order.frequency();
    const double* value = order.psd();
    const double end = std::min(last, reach);

    const std::vector<SegmentLog> logs = segment_logs(profile);
    const std::vector<Breakpoint>& breakpoints = profile.breakpoints;
    const std::vector<ToleranceRange>& ranges = tolerance.ranges;
    double margin_max = 0.0;
    for (const SegmentLog& log : logs) margin_max = std::max(margin_max, log.margin_db);

    std::vector<Pending> pending;
    std::optional<LineBeyond> worst;
    // Lines the estimate set aside that may still be the worst, with their estimate.
    std::vector<std::pair<double, LineBeyond>> candidates;
    double best_estimate = -1.0;

    std::size_t segment = 0;
    std::size_t range = 0;
    const double first_line = frequency[0];
    const double first_reach = n > 1 ? frequency[1] - frequency[0] : 0.0;
    double cell_lower = first_line - first <= first_reach ? first : first_line - first_reach / 2;
    double covered_from = cell_lower;
    for (std::int64_t k = 0; k < n; ++k) {
        const double f = frequency[k];
        const double psd = value[k];
        // The frequencies this line judges: from the boundary with the one before to
        // the boundary with the one after, or into a gap as far as the distance
        // beside it reaches.
        double cell_upper;
        double next_lower = 0.0;
        bool gap = false;
        if (k + 1 < n) {
            const double next = frequency[k + 1];
            const double d = next - f;
            // The distances beside this one, 0 where there is none.
            const double before = k > 0 ? f - frequency[k - 1] : 0.0;
            const double after = k + 2 < n ? frequency[k + 2] - next : 0.0;
            const double near = before > 0 && (after <= 0 || before < after) ? before : after > 0 ? after : 0.0;
            if (near == 0.0 || d <= GAP_SPACINGS * near) {
                cell_upper = f + d / 2;
                next_lower = cell_upper;
            } else {
                cell_upper = f + (before > 0 ? before : near) / 2;
                next_lower = next - (after > 0 ? after : near) / 2;
                gap = true;
            }
        } else {
            const double own = n > 1 ? f - frequency[k - 1] : 0.0;
            cell_upper = end - f <= own ? end : std::min(f + own / 2, end);
        }
        while (segment + 2 < breakpoints.size() && f > breakpoints[segment + 1].frequency) ++segment;
        while (range + 1 < ranges.size() && f >= ranges[range + 1].lower) ++range;
        const ToleranceRange& judged_by = ranges[range];
        const double bandwidth = std::max(0.0, std::min(cell_upper, judged_by.upper) - std::max(cell_lower, judged_by.lower));

        bool set_aside = false;
        if (estimable(psd)) {
            const SegmentLog& log = logs[segment];
            const double estimate =
                DECIBELS_PER_LOG2 * (rough_log2(psd) - log.log2_level - log.exponent * (rough_log2(f) - log.log2_frequency));
            if (estimate < judged_by.alarm.above - log.margin_db && estimate > -judged_by.alarm.below + log.margin_db) {
                set_aside = true;
                const double size = std::fabs(estimate);
                if (size >= best_estimate - 2 * margin_max) {
                    best_estimate = std::max(best_estimate, size);
                    candidates.push_back({size, {order.index(k) + 1, f, bandwidth, psd, 0.0, 0.0, LineState::within}});
                    if (candidates.size() > CANDIDATES_KEPT) {
                        const double floor = best_estimate - 2 * margin_max;
                        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                                        [floor](const auto& c) { return c.first < floor; }),
                                         candidates.end());
                    }
                }
            }
        }
        if (!set_aside) {
            LineBeyond line = {order.index(k) + 1, f, bandwidth, psd, 0.0, 0.0, LineState::within};
            line.deviation_db = exact_deviation(profile, f, psd, line.reference);
            const Beyond where = beyond(line.deviation_db, judged_by.alarm, judged_by.abort);
            if (where != Beyond::none) {
                line.state = where == Beyond::alarm ? LineState::beyond_alarm : LineState::beyond_abort;
                pending.push_back({line, range, within(line.deviation_db, judged_by.allowance.bound)});
            }
            if (!worst || worse_than(line.deviation_db, worst->deviation_db)) worst = line;
        }

        if (gap || k + 1 == n) {
            if (cell_upper > covered_from) check.covered.push_back({covered_from, cell_upper});
            covered_from = next_lower;
        }
        cell_lower = next_lower;
    }

    // The worst of the lines set aside, by their exact deviations.
    for (auto& [estimate, line] : candidates) {
        if (estimate < best_estimate - 2 * margin_max) continue;
        line.deviation_db = exact_deviation(profile, line.frequency, line.measured, line.reference);
        if (!worst || worse_than(line.deviation_db, worst->deviation_db) ||
            (!worse_than(worst->deviation_db, line.deviation_db) && line.frequency < worst->frequency))
            worst = line;
    }

    // Each range's allowance: the lines beyond its alarm line and within its bound
    // are allowed while their bandwidth stays within its share.
    std::vector<double> used(ranges.size(), 0.0);
    for (const Pending& p : pending) {
        if (p.line.state == LineState::beyond_alarm && p.within_bound) used[p.range] += p.line.bandwidth;
    }
    for (Pending& p : pending) {
        const ToleranceRange& r = ranges[p.range];
        if (p.line.state == LineState::beyond_alarm && p.within_bound && r.allowance.share > 0 &&
            used[p.range] <= r.allowance.share * (r.upper - r.lower))
            p.line.state = LineState::allowed;
        LineTally& tally = p.line.state == LineState::allowed        ? check.allowed
                           : p.line.state == LineState::beyond_alarm ? check.beyond_alarm
                                                                     : check.beyond_abort;
        ++tally.count;
        tally.bandwidth += p.line.bandwidth;
        if (worst && worst->point == p.line.point) worst->state = p.line.state;
        check.beyond.push_back(p.line);
    }
    check.worst = worst;
    return check;
}

}  // namespace psdbands

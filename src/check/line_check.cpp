// The line check in two passes over the lines in frequency order: each line
// judged (most set aside as within by bounds on the reference over a narrow cell
// of frequencies, the rest by the portable logarithms), the frequencies it judges
// worked out from its neighbours; then each range's allowance decided from the
// bandwidth of the lines beyond its alarm line.
#include "check/line_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/math/special_functions/gamma.hpp>

#include "profile/reference.h"
#include "core/portable_math.h"

namespace psdbands {

namespace {

constexpr double LINE_DECIBELS = 10.0;          // dB of a PSD ratio: 10 log10
constexpr std::int64_t SPACING_SAMPLES = 4096;  // distances the spacing's median is taken from, at most
// Cells of the screen to a decade: as many as there are lines in a decade over
// LINES_PER_CELL, from MIN_CELLS_PER_DECADE to MAX_CELLS_PER_DECADE. Across a
// thousandth of a decade a reference of +6 dB/oct moves by 0.02 dB, across a
// fiftieth by 0.4 dB: lines within the alarm lines by more are set aside. A cell
// costs a few logarithms, so sparse lines get wider ones.
constexpr double LINES_PER_CELL = 64;
constexpr double MIN_CELLS_PER_DECADE = 50;
constexpr double MAX_CELLS_PER_DECADE = 1000;
// The reference_level of any frequency lies within this share of the bounds worked
// out at a cell's edges and breakpoints (portable_pow: some ulp); a line set aside
// lies within the alarm lines by this share and more, far beyond any rounding of
// its exact deviation.
constexpr double REFERENCE_ROUNDING = 1e-12;
constexpr double SCREEN_MARGIN = 1e-9;
constexpr std::size_t CANDIDATES_KEPT = 256;  // before those that can no longer be the worst are dropped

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

// A cell of the screen: frequencies from its lower edge up to below upper (up to
// the span's end, in the last), within one range, over which the reference lies
// between low and high. A line in it whose PSD lies strictly between
// within_below and within_above is within the range's alarm lines by its exact
// deviation too; its PSD times per_reference lies within a factor spread of its
// ratio to the reference at its own frequency.
struct ScreenCell {
    double upper = -1;
    double within_above = 0;
    double within_below = 0;
    double per_reference = 0;
    double spread = 1;
    double per_spread = 1;
    std::size_t range = 0;
};

// The alarm lines of each range as factors of the reference, set aside a rounding.
struct RangeFactors {
    double above;  // 10^(alarm above / 10), less SCREEN_MARGIN
    double below;  // 10^(-alarm below / 10), and SCREEN_MARGIN more
};

std::vector<RangeFactors> range_factors(const std::vector<ToleranceRange>& ranges) {
    std::vector<RangeFactors> factors;
    for (const ToleranceRange& range : ranges) {
        factors.push_back({portable_pow10(range.alarm.above / LINE_DECIBELS) * (1 - SCREEN_MARGIN),
                           portable_pow10(-range.alarm.below / LINE_DECIBELS) * (1 + SCREEN_MARGIN)});
    }
    return factors;
}

// The cell that holds f, lower <= f < upper or f the span's end: one of
// cells_per_decade equal steps of log frequency, cut at the ranges' edges.
ScreenCell screen_cell(const Profile& profile, const std::vector<ToleranceRange>& ranges,
                       const std::vector<RangeFactors>& factors, double cells_per_decade, double f) {
    ScreenCell cell;
    cell.range = range_at(ranges, f);
    const ToleranceRange& range = ranges[cell.range];
    const double step = std::floor(portable_log10(f) * cells_per_decade);
    double lower = std::max(std::min(f, portable_pow10(step / cells_per_decade)), range.lower);
    double upper =
        std::min(std::max(std::nextafter(f, HUGE_VAL), portable_pow10((step + 1) / cells_per_decade)), range.upper);
    if (!(upper > f)) upper = std::nextafter(f, HUGE_VAL);  // the span's end
    lower = std::min(lower, f);
    const double last = profile.breakpoints.back().frequency;
    const double top = std::min(upper, last);
    double low = *reference_level(profile, lower);
    double high = low;
    const auto take = [&low, &high](double level) {
        low = std::min(low, level);
        high = std::max(high, level);
    };
    take(*reference_level(profile, top));
    for (const Breakpoint& b : profile.breakpoints) {
        if (b.frequency > lower && b.frequency < top) take(b.level);
    }
    low *= 1 - REFERENCE_ROUNDING;
    high *= 1 + REFERENCE_ROUNDING;
    cell.upper = upper;
    cell.within_above = low * factors[cell.range].above;
    cell.within_below = high * factors[cell.range].below;
    cell.per_reference = 2 / (low + high);
    cell.spread = high / low;
    cell.per_spread = low / high;
    return cell;
}

// Lines set aside that may be the worst on one side, each with the bound its
// ratio to the reference cannot pass, against the ratio some line surely reaches.
class Candidates {
  public:
    explicit Candidates(bool above) : above_(above), sure_(above ? 0.0 : HUGE_VAL) {}

    // Line k, whose ratio lies from least to most.
    void offer(double least, double most, std::int64_t k) {
        if (above_ ? most < sure_ : least > sure_) return;
        if (above_) {
            sure_ = std::max(sure_, least);
            lines_.push_back({most, k});
        } else {
            sure_ = std::min(sure_, most);
            lines_.push_back({least, k});
        }
        if (lines_.size() > kept_) {
            drop();
            kept_ = std::max(CANDIDATES_KEPT, 2 * lines_.size());
        }
    }
    // The ratio some line surely reaches: a line whose bound does not reach it is
    // not offered.
    double sure() const { return sure_; }
    // The lines that may still be the worst on this side, in frequency order.
    std::vector<std::int64_t> left() {
        drop();
        std::vector<std::int64_t> places;
        for (const auto& line : lines_) places.push_back(line.second);
        return places;
    }

  private:
    void drop() {
        const double sure = sure_;
        const bool above = above_;
        lines_.erase(std::remove_if(lines_.begin(), lines_.end(),
                                    [sure, above](const auto& c) { return above ? c.first < sure : c.first > sure; }),
                     lines_.end());
    }

    bool above_;
    double sure_;
    std::size_t kept_ = CANDIDATES_KEPT;
    std::vector<std::pair<double, std::int64_t>> lines_;
};

// The frequencies each line judges: from the boundary with the one before to the
// boundary with the one after, the midpoints; into a gap (a distance more than
// GAP_SPACINGS times the nearer one beside it above 0), half the distance on its
// other side (or the nearest beside the gap); at the ends, up to the span's end
// (first, end) when that lies within the distance to the neighbour, half of it
// otherwise.
class LineEdges {
  public:
    LineEdges(const double* frequency, std::int64_t n, double first, double end)
        : frequency_(frequency), n_(n), first_(first), end_(end) {}

    // Whether a gap follows line k.
    bool gap_after(std::int64_t k) const {
        const double near = nearest_beside(k);
        return near > 0.0 && distance(k) > GAP_SPACINGS * near;
    }
    double above(std::int64_t k) const {
        const double f = frequency_[k];
        if (k + 1 == n_) {
            const double own = n_ > 1 ? distance(k - 1) : 0.0;
            return end_ - f <= own ? end_ : std::min(f + own / 2, end_);
        }
        if (!gap_after(k)) return f + distance(k) / 2;
        return f + (k > 0 && distance(k - 1) > 0 ? distance(k - 1) : nearest_beside(k)) / 2;
    }
    double below(std::int64_t k) const {
        const double f = frequency_[k];
        if (k == 0) {
            const double own = n_ > 1 ? distance(0) : 0.0;
            return f - first_ <= own ? first_ : f - own / 2;
        }
        if (!gap_after(k - 1)) return frequency_[k - 1] + distance(k - 1) / 2;
        return f - (k + 1 < n_ && distance(k) > 0 ? distance(k) : nearest_beside(k - 1)) / 2;
    }

  private:
    // The distance from line k to the next.
    double distance(std::int64_t k) const { return frequency_[k + 1] - frequency_[k]; }
    double nearest_beside(std::int64_t k) const {
        const double before = k > 0 ? distance(k - 1) : 0.0;
        const double after = k + 2 < n_ ? distance(k + 1) : 0.0;
        return before > 0 && (after <= 0 || before < after) ? before : after > 0 ? after : 0.0;
    }

    const double* frequency_;
    std::int64_t n_;
    double first_;
    double end_;
};

// line as the worst when it is worse than worst, or as bad and lower in frequency.
void take_worst(std::optional<LineBeyond>& worst, const LineBeyond& line) {
    if (!worst || worse_than(line.deviation_db, worst->deviation_db) ||
        (!worse_than(worst->deviation_db, line.deviation_db) && line.frequency < worst->frequency))
        worst = line;
}

// Each range's allowance: the lines beyond its alarm line and within its bound
// are allowed while their bandwidth stays within its share. The lines go into
// check with their tallies, the worst's state set.
void settle_allowances(const std::vector<ToleranceRange>& ranges, std::vector<Pending>& pending,
                       std::optional<LineBeyond>& worst, LineCheck& check) {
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
}

}  // namespace

namespace {

constexpr double SHARE_STEP = 1e-6;  // the scatter allowance's shares are held to this

}  // namespace

double chance_beyond_alarm(const ToleranceRange& range, double dof) {
    // chi-squared on dof over dof lies below r with chance P(dof / 2, dof r / 2).
    const double half = dof / 2;
    const double above = portable_pow10(range.alarm.above / LINE_DECIBELS);
    const double below = portable_pow10(-range.alarm.below / LINE_DECIBELS);
    return boost::math::gamma_q(half, half * above) + boost::math::gamma_p(half, half * below);
}

Tolerance tolerance_for_scatter(const Tolerance& tolerance, double dof) {
    Tolerance sized = tolerance;
    for (ToleranceRange& range : sized.ranges) {
        if (range.allowance.stated) continue;
        const double share = std::round(SCATTER_MARGIN * chance_beyond_alarm(range, dof) / SHARE_STEP) * SHARE_STEP;
        range.allowance.share = std::min(1.0, std::max(DEFAULT_LINE_ALLOWANCE, share));
    }
    return sized;
}

const char* line_state_name(LineState state) {
    switch (state) {
    case LineState::within: return "within";
    case LineState::allowed: return "allowed";
    case LineState::beyond_alarm: return "beyond_alarm";
    case LineState::beyond_abort: return "beyond_abort";
    }
    return "";
}

LineCheck check_lines(const Profile& profile, const Tolerance& tolerance, const MeasuredPoints& points, double reach) {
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

    const std::vector<ToleranceRange>& ranges = tolerance.ranges;
    std::vector<Pending> pending;
    std::optional<LineBeyond> worst;
    Candidates high(true), low(false);
    ScreenCell cell;
    // The line as the table gives it, its exact deviation worked out.
    const auto exact_line = [&](std::int64_t k, double bandwidth) {
        LineBeyond line = {order.index(k) + 1, frequency[k], bandwidth, value[k], 0.0, 0.0, LineState::within};
        line.deviation_db = exact_deviation(profile, line.frequency, line.measured, line.reference);
        return line;
    };
    const LineEdges edges(frequency, n, first, end);
    double covered_from = edges.below(0);
    const std::vector<RangeFactors> factors = range_factors(ranges);
    const double decades = std::max(portable_log10(frequency[n - 1] / frequency[0]), 1.0 / MAX_CELLS_PER_DECADE);
    const double cells_per_decade =
        std::min(MAX_CELLS_PER_DECADE, std::max(MIN_CELLS_PER_DECADE, n / decades / LINES_PER_CELL));
    // The cell's edge and screen, held apart from it for the loop's sake.
    double cell_upper = -1, within_above = 0, within_below = 0;
    for (std::int64_t k = 0; k < n; ++k) {
        const double f = frequency[k];
        const double psd = value[k];
        if (k + 1 == n || edges.gap_after(k)) {
            if (edges.above(k) > covered_from) check.covered.push_back({covered_from, edges.above(k)});
            if (k + 1 < n) covered_from = edges.below(k + 1);
        }
        if (f >= cell_upper) {
            cell = screen_cell(profile, ranges, factors, cells_per_decade, f);
            cell_upper = cell.upper;
            within_above = cell.within_above;
            within_below = cell.within_below;
        }
        if (psd < within_above && psd > within_below) {
            const double ratio = psd * cell.per_reference;
            const double least = ratio * cell.per_spread;
            const double most = ratio * cell.spread;
            if (most >= high.sure()) high.offer(least, most, k);
            if (least <= low.sure()) low.offer(least, most, k);
            continue;
        }
        const ToleranceRange& judged_by = ranges[cell.range];
        const double bandwidth =
            std::max(0.0, std::min(edges.above(k), judged_by.upper) - std::max(edges.below(k), judged_by.lower));
        LineBeyond line = exact_line(k, bandwidth);
        const Beyond where = beyond(line.deviation_db, judged_by.alarm, judged_by.abort);
        if (where != Beyond::none) {
            line.state = where == Beyond::alarm ? LineState::beyond_alarm : LineState::beyond_abort;
            pending.push_back({line, cell.range, within(line.deviation_db, judged_by.allowance.bound)});
        }
        take_worst(worst, line);
    }

    // The worst of the lines set aside, by their exact deviations (their bandwidth
    // is left 0: they are within).
    for (Candidates* side : {&high, &low}) {
        for (const std::int64_t k : side->left()) take_worst(worst, exact_line(k, 0.0));
    }
    settle_allowances(ranges, pending, worst, check);
    check.worst = worst;
    return check;
}

}  // namespace psdbands

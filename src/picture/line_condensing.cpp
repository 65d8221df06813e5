// Condensing a line by columns of the frequency axis, in one pass over its points.
#include "picture/line_condensing.h"

#include <algorithm>
#include <cmath>

#include "core/portable_math.h"

namespace psdbands {

namespace {

// Which column a frequency lies in: edges[c] <= frequency < edges[c + 1], the
// first and last columns open beyond the axis' ends. Lines mostly run up or down
// in frequency, so the column of the point before is tried first, then its
// neighbours, then the edges are searched.
class Columns {
  public:
    Columns(const LogAxis& axis, int columns) : edges_(static_cast<std::size_t>(columns) + 1) {
        const double width = (axis.log_high - axis.log_low) / columns;
        // The same bits on every platform, so that a point near an edge falls in the
        // same column everywhere.
        for (int c = 0; c <= columns; ++c) {
            edges_[static_cast<std::size_t>(c)] = portable_pow10(axis.log_low + width * c);
        }
    }

    std::size_t of(double frequency) {
        if (!inside(last_, frequency)) {
            if (last_ + 1 < columns() && inside(last_ + 1, frequency)) {
                ++last_;
            } else if (last_ > 0 && inside(last_ - 1, frequency)) {
                --last_;
            } else {
                const auto above = std::upper_bound(edges_.begin() + 1, edges_.end() - 1, frequency);
                last_ = static_cast<std::size_t>(above - (edges_.begin() + 1));
            }
        }
        return last_;
    }

    // The frequencies column c takes: low <= f < high, open beyond the axis' ends.
    double low(std::size_t c) const { return c == 0 ? -INFINITY : edges_[c]; }
    double high(std::size_t c) const { return c + 1 == columns() ? INFINITY : edges_[c + 1]; }

  private:
    std::size_t columns() const { return edges_.size() - 1; }
    bool inside(std::size_t c, double frequency) const {
        return (c == 0 || edges_[c] <= frequency) && (c + 1 == columns() || frequency < edges_[c + 1]);
    }

    std::vector<double> edges_;
    std::size_t last_ = 0;
};

// The points of one stretch in one column, by index: first, lowest, highest, last.
struct Stretch {
    std::size_t first, lowest, highest, last;
};

// Appends the stretch's points to run in file order, each once.
void append_stretch(std::vector<DataPoint>& run, const LineValues& line, const Stretch& s) {
    std::size_t kept[4] = {s.first, s.lowest, s.highest, s.last};
    std::sort(kept, kept + 4);
    for (std::size_t j = 0; j < 4; ++j) {
        if (j > 0 && kept[j] == kept[j - 1]) continue;
        const std::size_t at = kept[j] * line.stride;
        run.push_back({line.frequency[at], line.psd[at]});
    }
}

}  // namespace

std::vector<std::vector<DataPoint>> condensed_runs(const LineValues& line, const LogAxis& axis, int columns) {
    std::vector<std::vector<DataPoint>> runs;
    Columns column_of(axis, columns);
    bool open = false;  // a stretch is open, in the run at runs.back()
    Stretch stretch = {};
    // The open stretch's column, low <= f < high, and its lowest and highest value.
    double low = 0.0, high = 0.0, lowest = 0.0, highest = 0.0;
    const auto close = [&] {
        if (open) append_stretch(runs.back(), line, stretch);
        open = false;
    };
    for (std::size_t k = 0; k < line.count; ++k) {
        const double frequency = line.frequency[k * line.stride];
        const double psd = line.psd[k * line.stride];
        if (!point_drawable(frequency, psd)) {
            close();
            continue;
        }
        if (open && frequency >= low && frequency < high) {
            if (psd < lowest) lowest = psd, stretch.lowest = k;
            if (psd > highest) highest = psd, stretch.highest = k;
            stretch.last = k;
            continue;
        }
        const bool run_open = open;
        close();
        if (!run_open) runs.emplace_back();
        const std::size_t c = column_of.of(frequency);
        low = column_of.low(c);
        high = column_of.high(c);
        lowest = highest = psd;
        stretch = {k, k, k, k};
        open = true;
    }
    close();
    return runs;
}

}  // namespace psdbands

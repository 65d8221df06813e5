// Thinning by columns of log frequency: one pass over the points in order.
#include "picture/thinning.h"

#include <algorithm>
#include <cmath>

#include "core/portable_math.h"

namespace psdbands {

namespace {

// A place among the polylines: polyline, then point.
struct Place {
    std::size_t line;
    std::size_t point;
};

bool before(const Place& a, const Place& b) { return a.line < b.line || (a.line == b.line && a.point < b.point); }

// The places kept of the points point(line, k), line < lines, k < size(line).
template <typename Size, typename Point> std::vector<Place> kept_places(std::size_t lines, Size size, Point point) {
    std::vector<Place> kept;
    bool open = false;
    Place first{}, low{}, high{}, last{};  // of the open column
    double column_low = 0, column_high = -1;
    const auto flush = [&] {
        Place chosen[] = {first, low, high, last};
        std::sort(std::begin(chosen), std::end(chosen), before);
        for (std::size_t k = 0; k < 4; ++k) {
            if (k == 0 || before(chosen[k - 1], chosen[k])) kept.push_back(chosen[k]);
        }
        open = false;
    };
    for (std::size_t line = 0; line < lines; ++line) {
        const std::size_t count = size(line);
        for (std::size_t k = 0; k < count; ++k) {
            const DataPoint p = point(line, k);
            const Place here = {line, k};
            if (!point_drawable(p.frequency, p.psd)) {
                if (open) flush();
                kept.push_back(here);  // it breaks the line where it stands
                continue;
            }
            if (open && p.frequency >= column_low && p.frequency < column_high) {
                last = here;
                if (p.psd < point(low.line, low.point).psd) low = here;
                if (p.psd > point(high.line, high.point).psd) high = here;
                continue;
            }
            if (open) flush();
            const double step = std::floor(portable_log10(p.frequency) * THINNING_COLUMNS_PER_DECADE);
            column_low = std::min(p.frequency, portable_pow10(step / THINNING_COLUMNS_PER_DECADE));
            column_high = std::max(std::nextafter(p.frequency, HUGE_VAL),
                                   portable_pow10((step + 1) / THINNING_COLUMNS_PER_DECADE));
            first = low = high = last = here;
            open = true;
        }
    }
    if (open) flush();
    return kept;
}

}  // namespace

std::vector<std::vector<DataPoint>> thinned_polylines(std::vector<std::vector<DataPoint>> polylines) {
    std::size_t total = 0;
    for (const std::vector<DataPoint>& line : polylines) total += line.size();
    if (total <= THINNING_THRESHOLD) return polylines;
    const std::vector<Place> kept = kept_places(
        polylines.size(), [&polylines](std::size_t line) { return polylines[line].size(); },
        [&polylines](std::size_t line, std::size_t k) { return polylines[line][k]; });
    std::vector<std::vector<DataPoint>> thinned;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        if (k == 0 || kept[k].line != kept[k - 1].line) thinned.emplace_back();
        thinned.back().push_back(polylines[kept[k].line][kept[k].point]);
    }
    return thinned;
}

}  // namespace psdbands

// The places tried for each label, and the first clear one taken.
#include "picture/mark_labels.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "picture/text_lines.h"

namespace psdbands {
namespace {

bool meet(const PixelBox& a, const PixelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool within(const PixelBox& box, const PixelBox& frame) {
    return box.left >= frame.left && box.right <= frame.right && box.top >= frame.top && box.bottom <= frame.bottom;
}

PixelBox at(double left, double top, const PixelBox& extent) {
    return {left, top, left + extent.right, top + extent.bottom};
}

// The box moved by as little as it takes to lie within frame (its top left kept
// where it is larger than the frame).
PixelBox held_within(PixelBox box, const PixelBox& frame) {
    const double dx = std::max(frame.left - box.left, std::min(0.0, frame.right - box.right));
    const double dy = std::max(frame.top - box.top, std::min(0.0, frame.bottom - box.bottom));
    return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

}  // namespace

bool segment_meets(const PixelSegment& segment, const PixelBox& box) {
    // The part of the segment within each slab of the box, as fractions t of the
    // way from one end to the other (Liang and Barsky's clipping); it meets the box
    // when the parts within both slabs overlap.
    double enter = 0.0;
    double leave = 1.0;
    const double d[2] = {segment.to.x - segment.from.x, segment.to.y - segment.from.y};
    const double start[2] = {segment.from.x, segment.from.y};
    const double low[2] = {box.left, box.top};
    const double high[2] = {box.right, box.bottom};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0) {
            if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
            continue;
        }
        double t0 = (low[axis] - start[axis]) / d[axis];
        double t1 = (high[axis] - start[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

PixelBox label_extent(const std::string& label) {
    std::size_t lines = 1;
    std::size_t longest = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = label.find('\n', start);
        const std::string line = label.substr(start, end == std::string::npos ? std::string::npos : end - start);
        longest = std::max(longest, character_count(line));
        if (end == std::string::npos) break;
        start = end + 1;
        ++lines;
    }
    return {0.0, 0.0, MARK_LABEL_CHAR_WIDTH * static_cast<double>(longest),
            MARK_LABEL_LINE * static_cast<double>(lines) + MARK_LABEL_DESCENT};
}

std::vector<PixelBox> place_mark_labels(const std::vector<PixelPoint>& points, const std::vector<std::string>& labels,
                                        const std::vector<std::vector<PixelSegment>>& line_tiers,
                                        const PixelBox& frame) {
    constexpr double DOT = MARK_RADIUS + 1;  // a dot and a pixel of air
    std::vector<PixelBox> dots;
    for (const PixelPoint& p : points) dots.push_back({p.x - DOT, p.y - DOT, p.x + DOT, p.y + DOT});
    std::vector<PixelBox> placed;
    for (std::size_t k = 0; k < points.size() && k < labels.size(); ++k) {
        const PixelBox e = label_extent(labels[k]);
        const double x = points[k].x;
        const double y = points[k].y;
        const double g = MARK_LABEL_GAP;
        const PixelBox tried[] = {
            at(x - e.right / 2, y - g - e.bottom, e),  // above
            at(x - e.right / 2, y + g, e),             // below
            at(x + g, y - e.bottom / 2, e),            // right
            at(x - g - e.right, y - e.bottom / 2, e),  // left
            at(x + g, y - g - e.bottom, e),            // above right
            at(x - g - e.right, y - g - e.bottom, e),  // above left
            at(x + g, y + g, e),                       // below right
            at(x - g - e.right, y + g, e),             // below left
            // Stacked further above and below, where near neighbours took the near places.
            at(x - e.right / 2, y - 2 * g - 2 * e.bottom, e),
            at(x - e.right / 2, y + 2 * g + e.bottom, e),
            at(x - e.right / 2, y - 3 * g - 3 * e.bottom, e),
            at(x - e.right / 2, y + 3 * g + 2 * e.bottom, e),
        };
        const auto apart = [&](const PixelBox& box) {
            if (!within(box, frame)) return false;
            for (const PixelBox& other : placed) {
                if (meet(box, other)) return false;
            }
            for (const PixelBox& dot : dots) {
                if (meet(box, dot)) return false;
            }
            return true;
        };
        const PixelBox* chosen = std::end(tried);
        for (std::size_t tiers = line_tiers.size() + 1; tiers-- > 0 && chosen == std::end(tried);) {
            chosen = std::find_if(std::begin(tried), std::end(tried), [&](const PixelBox& box) {
                if (!apart(box)) return false;
                for (std::size_t t = 0; t < tiers; ++t) {
                    for (const PixelSegment& segment : line_tiers[t]) {
                        if (segment_meets(segment, box)) return false;
                    }
                }
                return true;
            });
        }
        placed.push_back(chosen != std::end(tried) ? *chosen
                                                   : held_within(tried[tried[0].top < frame.top ? 1 : 0], frame));
    }
    return placed;
}

}  // namespace psdbands

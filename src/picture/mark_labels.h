// Where the labels of a picture's marked points go: beside each point, inside the
// frame, clear of the labels placed before, of every point and of the lines drawn
// through them where one of the places tried has room. Pixels, y growing downwards.
#pragma once

#include <string>
#include <vector>

namespace psdbands {

inline constexpr double MARK_LABEL_FONT = 11;         // pixels
inline constexpr double MARK_LABEL_CHAR_WIDTH = 6.4;  // the widest usual characters at 11 pixels
inline constexpr double MARK_LABEL_LINE = 13;         // baseline to baseline
inline constexpr double MARK_LABEL_DESCENT = 3;       // below the last baseline, within the box
inline constexpr double MARK_LABEL_GAP = 5;           // between a point and its label's box
inline constexpr double MARK_RADIUS = 3;              // of a point's dot

struct PixelPoint {
    double x;
    double y;
};

struct PixelBox {
    double left;
    double top;
    double right;
    double bottom;
};

// The box a label of lines split at '\n' takes, its top left at (0, 0).
PixelBox label_extent(const std::string& label);

// A straight line drawn from one point to another.
struct PixelSegment {
    PixelPoint from;
    PixelPoint to;
};

// Whether the segment passes through the box (or touches it).
bool segment_meets(const PixelSegment& segment, const PixelBox& box);

// One box per point, in order, for labels[k] beside points[k] (as many of each):
// the first place tried (above the point, below it, right, left, the four
// corners, then stacked one and two labels further above and below) that lies
// within frame, meets no box placed before and no point's dot,
// and crosses none of the lines drawn: every tier of lines at first, then all
// but the last tier, and so on (the first tier the line through the points, say,
// then the other lines of the picture). Where no place is clear even of the
// boxes and dots, the place above (below, at the frame's top) held within the frame.
std::vector<PixelBox> place_mark_labels(const std::vector<PixelPoint>& points, const std::vector<std::string>& labels,
                                        const std::vector<std::vector<PixelSegment>>& line_tiers,
                                        const PixelBox& frame);

}  // namespace psdbands

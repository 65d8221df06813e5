// Where the labels of marked points go: a segment against a box, and labels placed
// beside their points, inside the frame, apart from each other, from the dots
// and from the lines drawn wherever there is room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/mark_labels.h"

namespace psdbands {
namespace {

const PixelBox FRAME = {100, 100, 900, 500};

// The comparisons are strict, so boxes that only share an edge do not meet. A box spanning x 0 to
// 10 and one spanning 10 to 20 may sit flush against each other.
bool meet(const PixelBox& a, const PixelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The comparisons are inclusive, so a label touching the frame's edge still counts as within it.
bool within(const PixelBox& box, const PixelBox& frame) {
    return box.left >= frame.left && box.right <= frame.right && box.top >= frame.top && box.bottom <= frame.bottom;
}

// Unlike meet, touching counts here: "ends on an edge" stops at the corner (10, 10) and still
// meets. "across a corner" runs along x + y = 25 and passes (10, 15), inside the box. "missing a
// corner" runs along x + y = 15, but every point of the box has x + y of at least 20, so it
// misses. A segment of zero length acts as a point.
TEST(MarkLabels, SegmentMeetsBox) {
    const PixelBox box = {10, 10, 20, 20};
    const struct Case {
        const char* name;
        PixelSegment segment;
        bool meets;
    } cases[] = {
        // clang-format off
        {"through",                {{0, 15}, {30, 15}},  true},
        {"inside",                 {{12, 12}, {18, 18}}, true},
        {"ends on an edge",        {{0, 0}, {10, 10}},   true},
        {"above it, level",        {{0, 5}, {30, 5}},    false},
        {"short of it",            {{0, 15}, {9, 15}},   false},
        {"across a corner",        {{0, 25}, {25, 0}},   true},
        {"missing a corner",       {{0, 15}, {15, 0}},   false},
        {"upright, beside it",     {{25, 0}, {25, 30}},  false},
        {"a point inside",         {{15, 15}, {15, 15}}, true},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(segment_meets(c.segment, box), c.meets) << c.name;
}

// The width follows the longest line, not the first: "0.0412" has 6 characters against 5 in "80
// Hz". Each added line adds MARK_LABEL_LINE to the bottom.
TEST(MarkLabels, ExtentOfLines) {
    const PixelBox one = label_extent("80 Hz");
    const PixelBox two = label_extent("80 Hz\n0.0412");
    EXPECT_EQ(one.right, 5 * MARK_LABEL_CHAR_WIDTH);
    EXPECT_EQ(two.right, 6 * MARK_LABEL_CHAR_WIDTH);  // the longer line
    EXPECT_EQ(two.bottom - one.bottom, MARK_LABEL_LINE);
}

TEST(MarkLabels, PlacedBesideTheirPointsAndApart) {
    const std::string label = "1950 Hz\n0.00412";
    // Every label gets this same text, so e.right serves as the width each placed box must have.
    const PixelBox e = label_extent(label);
    // Far-apart points keep the place above. A point at y 105 has no room above inside the frame,
    // so its label goes below. A neighbour 10 px away cannot share the place above, so it goes
    // below. The cases with lines, crowding and corners ask only that a free place is found.
    const struct Case {
        const char* name;
        std::vector<PixelPoint> points;
        std::vector<std::vector<PixelSegment>> lines;
        std::vector<const char*> sides;  // where each label lies: "above", "below", or "" for any
    } cases[] = {
        {"far apart: above each", {{200, 300}, {500, 300}, {800, 300}}, {}, {"above", "above", "above"}},
        {"at the frame's top: below", {{300, 105}}, {}, {"below"}},
        {"near neighbours: above, then below", {{400, 300}, {410, 300}}, {}, {"above", "below"}},
        // A line rising steeply through the place above the first point.
        {"a line through the place above", {{400, 300}}, {{{{400, 300}, {405, 200}}}}, {""}},
        {"crowded", {{400, 300}, {408, 290}, {416, 300}, {424, 290}}, {}, {"", "", "", ""}},
        {"at the frame's corners", {{100, 100}, {900, 500}}, {}, {"", ""}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> labels(c.points.size(), label);
        const std::vector<PixelBox> boxes = place_mark_labels(c.points, labels, c.lines, FRAME);
        ASSERT_EQ(boxes.size(), c.points.size()) << c.name;
        // Each box is checked against every earlier box, every dot including its own, and every
        // segment of every tier of lines.
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            const PixelBox& b = boxes[k];
            EXPECT_TRUE(within(b, FRAME)) << c.name << " " << k;
            EXPECT_NEAR(b.right - b.left, e.right, 1e-9) << c.name << " " << k;
            for (std::size_t j = 0; j < k; ++j) {
                EXPECT_FALSE(meet(b, boxes[j])) << c.name << " " << j << ", " << k;
            }
            for (const PixelPoint& p : c.points) {
                // A dot is the square reaching MARK_RADIUS from its point on each side.
                EXPECT_FALSE(meet(b, {p.x - MARK_RADIUS, p.y - MARK_RADIUS, p.x + MARK_RADIUS, p.y + MARK_RADIUS}))
                    << c.name << " " << k << " covers a dot";
            }
            for (const auto& tier : c.lines) {
                for (const PixelSegment& s : tier) {
                    EXPECT_FALSE(segment_meets(s, b)) << c.name << " " << k;
                }
            }
            const std::string side = c.sides[k];
            const PixelPoint& p = c.points[k];
            // "above" fixes both the gap under the box and its centring on the point's x. "below"
            // fixes only the top, leaving the horizontal place free.
            if (side == "above") {
                EXPECT_EQ(b.bottom, p.y - MARK_LABEL_GAP) << c.name << " " << k;
                EXPECT_EQ((b.left + b.right) / 2, p.x) << c.name << " " << k;
            }
            if (side == "below") {
                EXPECT_EQ(b.top, p.y + MARK_LABEL_GAP) << c.name << " " << k;
            }
        }
    }
}

}  // namespace
}  // namespace psdbands

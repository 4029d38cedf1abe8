#pragma once
// The pixel converter's arithmetic, apart from its controls: the bounds of the
// module count, the grid lines over the frame, the finder test points and the
// search over candidate module counts.
#include "platform/text.h"

#include <QPoint>
#include <functional>
#include <optional>
#include <vector>

namespace tessaron::pixel {

constexpr int LowestModuleCount = 12;
constexpr int HighestModuleCount = 65;

// The text that takes the place of a module count v outside 12..65; nullopt
// when the text stays as written (within 1e-7 of a bound counts as inside).
std::optional<GbkText> moduleCountCorrection(double v);

// One pair of grid lines: index i from 1, at offset 10(i - 1) from the frame's
// left (vertical line) and top (horizontal line).
struct GridLine {
    int index = 0;
    int offset = 0;
    bool highlighted = false;  // magenta: the pairs around the seventh column and row from each edge
};
// The pairs for a frame frameWidth pixels wide: one on every cell border, both
// outer edges included.
std::vector<GridLine> moduleGridLines(int frameWidth);

// The 84 points of a candidate whose frame is side pixels square, in the order
// they are read: the centres of the modules of the three finder rings.
std::vector<QPoint> finderTestPoints(int side);

// A colour value (0x00BBGGRR) is dark when red, green and blue are each below threshold.
bool isDark(quint32 colourValue, int threshold);

constexpr int FirstCandidate = 13;
constexpr int LastCandidate = 65;

struct LocateOutcome {
    bool found = false;    // at least one candidate passed
    int endCandidate = 0;  // the second candidate after the first run of passes
    int hits = 0;          // the candidates that passed
    int moduleCount = 0;   // the result when found
};
// Tries the candidates in increasing order until the first run of passing ones
// is over, and takes its middle (the lower middle for a run of even length).
// Candidates beyond the last are never tried and count as failures, so a run
// that reaches the last candidate ends there like any other.
LocateOutcome searchModuleCount(const std::function<bool(int candidate)>& passes);

} // namespace tessaron::pixel

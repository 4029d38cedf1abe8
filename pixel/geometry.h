#pragma once
// The pixel converter's arithmetic, apart from its controls: the bounds of the
// module count and the grid lines over the frame.
#include "platform/text.h"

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

} // namespace tessaron::pixel

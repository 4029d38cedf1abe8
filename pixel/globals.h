#pragma once
// The pixel converter's globals, one set per run; user-interface thread only.
#include "platform/text.h"
#include "platform/widgets.h"

#include <QPointer>
#include <cstdint>
#include <vector>

namespace tessaron::pixel {

// The source of the default SVG name: the last source picture's path, at
// first defaultPicturePath().
extern GbkText currentPicturePath;
GbkText defaultPicturePath();
extern int32_t darkThreshold;

// References to the run-time grid lines, indexed 1..GridLineSlots; empty where
// none was made or it is gone.
constexpr int GridLineSlots = 100;
class GridLines {
public:
    void create() { lines_.assign(GridLineSlots, nullptr); }
    void release() { lines_ = {}; }
    int size() const { return int(lines_.size()); }
    QPointer<platform::ShapeBox>& operator[](int i) { return lines_[size_t(i - 1)]; }
private:
    std::vector<QPointer<platform::ShapeBox>> lines_;
};
extern GridLines horizontalGridLines;
extern GridLines verticalGridLines;

} // namespace tessaron::pixel

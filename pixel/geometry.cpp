#include "geometry.h"

#include <cmath>

namespace tessaron::pixel {

std::optional<GbkText> moduleCountCorrection(double v)
{
    if (v - HighestModuleCount > 0.0000001)
        return GbkText("65");
    if (v - LowestModuleCount < -0.0000001)
        return GbkText("12");
    return std::nullopt;
}

std::vector<GridLine> moduleGridLines(int frameWidth)
{
    const double f = frameWidth / 10.0 + 1;
    const int n = int(f);
    std::vector<GridLine> lines;
    for (int i = 1; i <= n; ++i) {
        const bool highlighted = i == 8 || std::fabs(f - 7 - i) <= 0.0000001 || i == 7 || std::fabs(f - 6 - i) <= 0.0000001;
        lines.push_back({i, 10 * i - 10, highlighted});
    }
    return lines;
}

} // namespace tessaron::pixel

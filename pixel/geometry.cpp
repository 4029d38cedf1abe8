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

std::vector<QPoint> finderTestPoints(int s)
{
    std::vector<QPoint> points;
    points.reserve(84);
    for (int j = 1; j <= 7; ++j) {
        const int a = 10 * j - 5;
        const int b = s - 10 * j + 5;
        points.insert(points.end(), {
            {a, 5}, {a, 65}, {5, a}, {65, a},                  // top-left ring
            {b, 5}, {b, 65}, {s - 65, a}, {s - 5, a},          // top-right ring
            {a, s - 65}, {a, s - 5}, {5, b}, {65, b},          // bottom-left ring
        });
    }
    return points;
}

bool isDark(quint32 v, int threshold)
{
    const int red = int(v & 0xFF), green = int(v >> 8 & 0xFF), blue = int(v >> 16 & 0xFF);
    return red < threshold && green < threshold && blue < threshold;
}

LocateOutcome searchModuleCount(const std::function<bool(int)>& passes)
{
    LocateOutcome out;
    bool missed = false;
    for (int t = FirstCandidate; t <= LastCandidate + 2; ++t) {
        // A run cut off at the last candidate would otherwise end one candidate
        // early, and a 61-module symbol would come out as 60.
        const bool passed = t <= LastCandidate && passes(t);
        out.endCandidate = t;
        if (passed)
            ++out.hits;
        if (out.hits > 0 && missed)
            break;
        if (out.hits > 0 && !passed)
            missed = true;
    }
    out.found = out.hits > 0;
    if (out.found) {
        const int k = out.hits / 2;  // half an odd count is cut to the whole number below
        out.moduleCount = out.endCandidate - k - 2;
    }
    return out;
}

} // namespace tessaron::pixel

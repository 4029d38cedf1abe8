/*
 * Turns a text into a QR Code picture that looks as if a camera had taken it, with the damage of a
 * chosen scene. photo() does the work: it draws the scene's effects, renders the symbol, places it
 * on a canvas with a matching mask of the paper, then degrades the grey values as floats and
 * passes the result through JPEG. SceneSet::next() feeds it a random text and size. The random
 * draws share one generator passed by reference, so adding, removing or reordering a draw changes
 * the pictures that follow from the same seed.
 */
#include "photo.h"

#include "testsupport.h"

#include <QBuffer>
#include <QPainter>
#include <QtMath>
#include <qrcodegen.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {
namespace {

// A grey picture as floats 0..255.
struct Plane {
    int w = 0, h = 0;
    // Row by row without padding. at() checks no bounds, so callers keep x and y inside the
    // picture.
    std::vector<float> v;
    // Widening w_ before the multiplication keeps the product out of int range limits.
    Plane(int w_, int h_, float fill = 0) : w(w_), h(h_), v(size_t(w_) * h_, fill) {}
    float& at(int x, int y) { return v[size_t(y) * w + x]; }
};

Plane fromImage(const QImage& img)
{
    // Rows of a QImage may be padded, so the copy goes through constScanLine() row by row instead
    // of taking the bits as one block.
    const QImage g = img.convertToFormat(QImage::Format_Grayscale8);
    Plane p(g.width(), g.height());
    for (int y = 0; y < g.height(); ++y) {
        const uchar* line = g.constScanLine(y);
        for (int x = 0; x < g.width(); ++x)
            p.at(x, y) = line[x];
    }
    return p;
}

// The Gaussian is separable, so a horizontal pass into tmp and a vertical pass back give the full
// two-dimensional blur at 2 * (2r + 1) products a pixel instead of (2r + 1) squared.
void gaussianBlur(Plane& p, double sigma)
{
    // Below this the neighbours' weights are negligible: at 0.2 the nearest is exp(-12.5), about
    // 0.000004. The return also keeps a sigma of zero out of the division below.
    if (sigma < 0.2)
        return;
    // Three sigmas each side hold nearly all the weight: sigma 0.6 gives r = 2 and a kernel of 5
    // values.
    const int r = int(std::ceil(3 * sigma));
    std::vector<float> k(size_t(2 * r + 1));
    float sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += k[size_t(i + r)] = float(std::exp(-i * i / (2 * sigma * sigma)));
    // With weights that sum to 1 a flat area keeps its grey level.
    for (float& x : k)
        x /= sum;
    std::vector<float> tmp(p.v.size());
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float s = 0;
            // Clamping repeats the border pixel, so the edges don't darken as they would with
            // zeros outside.
            for (int i = -r; i <= r; ++i)
                s += k[size_t(i + r)] * p.v[size_t(y) * p.w + std::clamp(x + i, 0, p.w - 1)];
            tmp[size_t(y) * p.w + x] = s;
        }
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[size_t(i + r)] * tmp[size_t(std::clamp(y + i, 0, p.h - 1)) * p.w + x];
            p.at(x, y) = s;
        }
}

// Bilinear lookup at a fractional position. Positions outside take the nearest border value. The
// plane must be at least 2 pixels wide and high, as a pair of neighbours is read each way.
float sample(Plane& p, double x, double y)
{
    x = std::clamp(x, 0.0, p.w - 1.0);
    y = std::clamp(y, 0.0, p.h - 1.0);
    // Capping at w - 2 keeps x1 inside: at x = w - 1, x0 is w - 2 and fx is 1, which yields the
    // last pixel exactly.
    const int x0 = std::min(int(x), p.w - 2), y0 = std::min(int(y), p.h - 2);
    const int x1 = x0 + 1, y1 = y0 + 1;
    const float fx = float(x - x0), fy = float(y - y0);
    return (p.at(x0, y0) * (1 - fx) + p.at(x1, y0) * fx) * (1 - fy) + (p.at(x0, y1) * (1 - fx) + p.at(x1, y1) * fx) * fy;
}

// The flat picture wrapped round a cylinder of the given radius seen from the
// front: across the axis a point at arc length s shows at radius * sin(s / radius).
void bend(Plane& p, QPointF centre, double radius, double axisAngle)
{
    // A separate target, since sample() still needs the unbent pixels while the result is written.
    // Pixels skipped below stay 0.
    Plane out(p.w, p.h);
    const double c = std::cos(axisAngle), s = std::sin(axisAngle);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const double dx = x - centre.x(), dy = y - centre.y();
            // The offset from the centre in the cylinder's own axes; along runs parallel to its
            // axis and is left unchanged by the bend.
            const double across = dx * c + dy * s, along = -dx * s + dy * c;
            // This also keeps the argument of asin strictly between -1 and 1.
            if (std::abs(across) >= radius)
                continue;  // beyond the cylinder's outline: nothing of the paper
            // Works backwards from the shown pixel to the flat one: with radius 100, a pixel 50
            // across comes from arc 100 * asin(0.5), about 52.4. The compression grows towards the
            // outline.
            const double arc = radius * std::asin(across / radius);
            out.at(x, y) = sample(p, centre.x() + arc * c - along * s, centre.y() + arc * s + along * c);
        }
    p = std::move(out);
}

// A straight smear of the given length along the angle.
void motionBlur(Plane& p, double length, double angle)
{
    // At least two samples, as the spacing divides by steps - 1. Length 5 gives 5 samples 1.25
    // pixels apart, from -2.5 to 2.5.
    const int steps = std::max(2, int(std::ceil(length)));
    const double dx = std::cos(angle) * length / (steps - 1), dy = std::sin(angle) * length / (steps - 1);
    Plane out(p.w, p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float sum = 0;
            for (int i = 0; i < steps; ++i) {
                // Counted from the middle of the smear, so the picture is blurred without being
                // shifted.
                const double k = i - (steps - 1) / 2.0;
                sum += sample(p, x + k * dx, y + k * dy);
            }
            out.at(x, y) = sum / float(steps);
        }
    p = std::move(out);
}

double uniform(std::mt19937& rng, double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }

// The defaults describe a mild picture, and effectsFor() replaces what a scene changes. Blur for
// Scene::Defocused and motion for Scene::Motion leave there in modules; photo() converts them to
// pixels.
struct Effects {
    double rotation = 0;        // degrees
    double perspective = 0.02;  // corner jitter, fraction of the symbol side
    double blur = 0.6;          // sigma in pixels
    double noise = 4;           // sigma in grey levels
    // Grey levels of the dark and the light modules, before shading and exposure.
    double ink = 40, paper = 225;
    double shading = 0.25;      // light falloff across the picture
    double exposure = 1.0;
    int quality = 85;
    bool invert = false;
    bool screenGrid = false;    // a photographed screen: pixel grid, moire
    bool halftone = false;      // a printed dot screen
    bool mirror = false;        // printed or seen reversed
    double motion = 0;          // motion blur length in pixels
    double motionAngle = 0;     // radians
    double glare = 0;           // strength of a washed-out highlight, 0..1
    double glareRadius = 0.3;   // fraction of the symbol side
    double bend = 0;            // curvature: symbol side over the cylinder's radius
    double shadow = 0;          // a shadow's darkening across part of the picture, 0..1
};

// Draws the effects of one picture. Rotation is drawn ahead of the switch for every scene, so
// scenes that replace it use up two draws. The order of the statements is part of what a seed
// produces.
Effects effectsFor(Scene scene, std::mt19937& rng)
{
    Effects e;
    e.rotation = uniform(rng, -180, 180);
    switch (scene) {
    case Scene::Printed:
        e.blur = uniform(rng, 0.5, 1.3);
        e.noise = uniform(rng, 3, 9);
        e.ink = uniform(rng, 20, 70);
        e.paper = uniform(rng, 180, 245);
        e.shading = uniform(rng, 0.2, 0.6);
        e.quality = 80;
        break;
    case Scene::Screen:
        e.screenGrid = true;
        e.blur = uniform(rng, 0.4, 1.0);
        e.noise = uniform(rng, 3, 8);
        e.ink = uniform(rng, 10, 40);
        e.paper = uniform(rng, 170, 240);
        break;
    case Scene::Skewed:
        e.perspective = uniform(rng, 0.10, 0.30);
        e.blur = uniform(rng, 0.5, 1.0);
        break;
    case Scene::Blurred:
        e.blur = uniform(rng, 1.5, 4.0);
        break;
    case Scene::Dim:
        // Under-exposed: the whole picture in the lowest grey levels.
        e.exposure = uniform(rng, 0.05, 0.15);
        // Exposure shrinks the default gap of 185 levels between ink and paper to as little as 9
        // (185 * 0.05), hence noise below the default.
        e.noise = uniform(rng, 1, 3);
        e.quality = 90;
        break;
    case Scene::Noisy:
        e.noise = uniform(rng, 25, 70);
        e.blur = uniform(rng, 0.3, 0.8);
        break;
    case Scene::Inverted:
        e.invert = true;
        e.blur = uniform(rng, 0.5, 1.2);
        // Ink is the level of the symbol's dark modules, so ink above paper gives a negative.
        e.ink = uniform(rng, 180, 240);  // the light modules
        e.paper = uniform(rng, 15, 60);
        break;
    case Scene::Halftone:
        e.halftone = true;
        e.blur = uniform(rng, 0.5, 1.2);
        // Sets how much of the area the dots cover; the dots themselves get a fixed dark level in
        // photo().
        e.ink = uniform(rng, 40, 100);    // grey ink, printed as dots
        break;
    case Scene::Small:
        e.blur = uniform(rng, 0.3, 0.7);
        e.noise = uniform(rng, 2, 5);
        break;
    case Scene::Mirrored:
        e.mirror = true;
        e.perspective = uniform(rng, 0.02, 0.15);
        e.blur = uniform(rng, 0.5, 1.5);
        e.shading = uniform(rng, 0.2, 0.5);
        // The first draw decides whether there is glare, in about four of ten pictures; the
        // strength is drawn only then, so the number of draws varies.
        e.glare = uniform(rng, 0, 1) < 0.4 ? uniform(rng, 0.3, 0.7) : 0;  // seen through glass
        break;
    case Scene::Tiny:
        e.rotation = uniform(rng, -8, 8);
        e.perspective = uniform(rng, 0, 0.04);
        e.blur = uniform(rng, 0.2, 0.6);
        e.noise = uniform(rng, 1, 4);
        e.shading = uniform(rng, 0, 0.2);
        e.quality = 90;
        break;
    case Scene::Perspective:
        // Staying below 0.5 keeps each corner in its own quarter: a corner half a side out, moved
        // by 0.42, is still 0.08 of a side from the middle line.
        e.perspective = uniform(rng, 0.25, 0.42);
        e.blur = uniform(rng, 0.5, 1.2);
        break;
    case Scene::Defocused:
        e.blur = uniform(rng, 0.4, 0.75);  // in modules, set once the symbol's size is known
        e.noise = uniform(rng, 2, 6);
        break;
    case Scene::Motion:
        e.motion = uniform(rng, 1.0, 2.2);  // in modules, as the defocus
        // Half a turn covers all directions, because the smear is symmetric about its pixel.
        e.motionAngle = uniform(rng, 0, M_PI);
        e.blur = uniform(rng, 0.3, 0.8);
        break;
    case Scene::Glare:
        e.glare = uniform(rng, 0.6, 0.95);
        e.glareRadius = uniform(rng, 0.15, 0.4);
        e.blur = uniform(rng, 0.5, 1.2);
        break;
    case Scene::Uneven:
        e.shading = uniform(rng, 0.7, 0.95);
        e.shadow = uniform(rng, 0.6, 0.9);
        e.ink = uniform(rng, 40, 100);
        e.paper = uniform(rng, 140, 220);
        break;
    case Scene::LowQuality:
        // Truncation makes this 5 to 19.
        e.quality = int(uniform(rng, 5, 20));
        e.blur = uniform(rng, 0.4, 1.0);
        e.noise = uniform(rng, 3, 8);
        break;
    case Scene::Curved:
        // Half the symbol spans bend / 2 radians of the cylinder. At 2.8 that is 1.4, still short
        // of the quarter turn (1.57) where the paper disappears from view.
        e.bend = uniform(rng, 1.8, 2.8);
        e.rotation = uniform(rng, -30, 30);  // a bottle or a can, standing
        e.blur = uniform(rng, 0.5, 1.0);
        e.shading = uniform(rng, 0.2, 0.5);
        e.glare = uniform(rng, 0, 1) < 0.5 ? uniform(rng, 0.3, 0.7) : 0;  // shiny
        e.glareRadius = uniform(rng, 0.08, 0.2);
        break;
    case Scene::Phone:
        // A cheap camera of a printed symbol: soft, askew, unevenly lit, low contrast.
        e.perspective = uniform(rng, 0.03, 0.2);
        e.blur = uniform(rng, 0.5, 1.2);
        e.noise = uniform(rng, 3, 8);
        e.ink = uniform(rng, 40, 90);
        e.paper = uniform(rng, 150, 220);
        e.shading = uniform(rng, 0.3, 0.7);
        e.glare = uniform(rng, 0, 1) < 0.3 ? uniform(rng, 0.3, 0.7) : 0;
        e.quality = int(uniform(rng, 50, 85));
        break;
    case Scene::SmallInLarge:
        e.blur = uniform(rng, 0.5, 1.5);
        e.noise = uniform(rng, 3, 8);
        e.shading = uniform(rng, 0.2, 0.5);
        e.quality = 85;
        break;
    }
    return e;
}

// The symbol, dark modules 0 and light 1, at the given pixels per module; a
// photographed screen shows each symbol pixel as three coloured stripes with gaps.
QImage symbolPicture(const QByteArray& data, const Effects& e, int& pixelsPerModule)
{
    // One pixel per module here, so the width counts modules. photo() recovers that count by
    // dividing by pixelsPerModule.
    const QImage sym = testsupport::symbolImage(data, 1, 0, 1, 4);
    if (e.screenGrid) {
        // Screen pixels: each module is 3 screen pixels; each screen pixel 4 x 4 picture pixels.
        const int px = 4, perModule = 3;
        pixelsPerModule = px * perModule;
        QImage out(sym.width() * pixelsPerModule, sym.height() * pixelsPerModule, QImage::Format_Grayscale8);
        for (int y = 0; y < out.height(); ++y) {
            uchar* line = out.scanLine(y);
            for (int x = 0; x < out.width(); ++x) {
                const bool light = qGray(sym.pixel(x / pixelsPerModule, y / pixelsPerModule)) > 127;
                // Position inside a 4 x 4 screen pixel. Nine of its 16 pixels are stripes and
                // seven are gap, so a light module averages about 0.56 of full white.
                const int sub = x % px, row = y % px;
                // Subpixel stripes and the dark matrix between pixels.
                const double level = (sub == 3 || row == 3) ? 0.25 : (sub == 1 ? 1.0 : 0.7);
                line[x] = uchar(light ? 255 * level : 0);
            }
        }
        return out;
    }
    pixelsPerModule = 8;
    // The default fast scaling repeats pixels, which keeps module edges hard; softness comes later
    // from the effects.
    return sym.scaled(sym.size() * pixelsPerModule);
}

} // namespace

const char* sceneName(Scene scene)
{
    switch (scene) {
    case Scene::Printed: return "printed";
    case Scene::Screen: return "screen";
    case Scene::Skewed: return "skewed";
    case Scene::Blurred: return "blurred";
    case Scene::Dim: return "dim";
    case Scene::Noisy: return "noisy";
    case Scene::Inverted: return "inverted";
    case Scene::Halftone: return "halftone";
    case Scene::Small: return "small";
    case Scene::Mirrored: return "mirrored";
    case Scene::Tiny: return "tiny";
    case Scene::Perspective: return "perspective";
    case Scene::Defocused: return "defocused";
    case Scene::Motion: return "motion";
    case Scene::Glare: return "glare";
    case Scene::Uneven: return "uneven";
    case Scene::LowQuality: return "lowjpeg";
    case Scene::Curved: return "curved";
    case Scene::Phone: return "phone240";
    case Scene::SmallInLarge: return "inlarge";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new scene lacks a name.
    return "";
}

QByteArray sceneData(Scene scene, std::mt19937& rng)
{
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const bool tiny = scene == Scene::Tiny;
    const int most = scene == Scene::Phone ? 30 : 60;
    // Tiny texts stay short and go without the prefix, because sceneSize() reckons with the
    // smallest symbol. The others have 18 characters of prefix before these.
    const int n = tiny ? std::uniform_int_distribution<int>(4, 12)(rng) : std::uniform_int_distribution<int>(10, most)(rng);
    QByteArray d = tiny ? "" : "https://v.example/";
    // Indexes 0 to 61 cover the 62 characters and leave out the terminating zero.
    for (int i = 0; i < n; ++i)
        d += chars[std::uniform_int_distribution<int>(0, 61)(rng)];
    return d;
}

QImage SceneSet::next(QByteArray& data)
{
    data = sceneData(scene_, rng_);
    double fraction = 0;
    // A statement of its own, because it fills fraction and draws from rng_ before photo() does.
    // Inside the argument list the order would be unspecified.
    const QSize size = sceneSize(scene_, rng_, fraction);
    return photo(data, scene_, size, fraction, rng_);
}

QSize sceneSize(Scene scene, std::mt19937& rng, double& symbolFraction)
{
    switch (scene) {
    case Scene::Tiny: {
        // A version 1 symbol and its quiet zone filling the picture, 1 to 2 pixels per module.
        const double perModule = uniform(rng, 1.0, 2.0);
        // 29 is 21 modules plus 4 of quiet zone on each side; 1.5 pixels per module gives 43.5,
        // rounded to 44.
        const int side = int(std::lround(29 * perModule));
        symbolFraction = 1.0;
        return QSize(side, side);
    }
    case Scene::Phone:
        symbolFraction = uniform(rng, 0.55, 0.85);
        return QSize(240, 240);
    case Scene::LowQuality:
        symbolFraction = uniform(rng, 0.1, 0.25);
        return QSize(1280, 960);
    case Scene::SmallInLarge:
        // 120 to 200 pixels across in a picture 4000 wide.
        symbolFraction = uniform(rng, 0.03, 0.05);
        return QSize(4000, 3000);
    default:
        symbolFraction = std::uniform_real_distribution<double>(0.15, 0.45)(rng);
        return QSize(1280, 960);
    }
}

QImage photo(const QByteArray& data, Scene scene, QSize size, double symbolFraction, std::mt19937& rng)
{
    Effects e = effectsFor(scene, rng);
    int ppm = 0;
    QImage sym = symbolPicture(data, e, ppm);
    // Mirrored before placing, so rotation and perspective act on the reversed symbol.
    if (e.mirror)
        sym = sym.mirrored(true, false);
    // Modules across. Scene::Small sizes the symbol from this count, at 1.4 to 2.6 pixels each,
    // and ignores symbolFraction.
    const int modules = sym.width() / ppm;

    // Place the symbol: scaled, rotated, moved and seen in perspective.
    const double side = scene == Scene::Small ? modules * uniform(rng, 1.4, 2.6) : symbolFraction * size.width();
    // From modules to pixels: at 10 pixels per module a drawn 0.5 becomes a sigma of 5, so the
    // defocus is equally strong at any symbol size.
    if (scene == Scene::Defocused)
        e.blur *= side / modules;
    // Needs no test of the scene, as motion is 0 elsewhere.
    e.motion *= side / modules;
    const double spread = scene == Scene::Tiny ? 0.03 : 0.15;  // a tiny picture is all symbol
    const QPointF centre(uniform(rng, 0.5 - spread, 0.5 + spread) * size.width(),
                         uniform(rng, 0.5 - spread, 0.5 + spread) * size.height());
    const QTransform rotation = QTransform().rotate(e.rotation);
    QPolygonF quad, paper;
    const double jitter = e.perspective * side;
    // Corners run in the same order as in source below; quadToQuad() pairs them by index, so
    // another order would twist or turn the symbol.
    for (QPointF c : {QPointF(-0.5, -0.5), QPointF(0.5, -0.5), QPointF(0.5, 0.5), QPointF(-0.5, 0.5)}) {
        const QPointF p = c * side + QPointF(uniform(rng, -jitter, jitter), uniform(rng, -jitter, jitter));
        quad << rotation.map(p) + centre;
        // One factor per corner puts the paper's corners 0.8 to 1.1 sides from the centre along
        // each axis, so the sheet is slightly irregular too.
        paper << rotation.map(c * side * uniform(rng, 1.6, 2.2)) + centre;
    }
    QTransform t;
    const QPolygonF source{QPointF(0, 0), QPointF(sym.width(), 0), QPointF(sym.width(), sym.height()),
                           QPointF(0, sym.height())};
    QTransform::quadToQuad(source, quad, t);
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QImage mask(size, QImage::Format_Grayscale8);
    mask.fill(0);
    // Both get the same paper polygon, but only the canvas gets the symbol. The mask thus tells
    // dark modules from the desk, and its smoothed edge serves as a blending weight.
    for (QImage* target : {&canvas, &mask}) {
        QPainter p(target);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPolygon(paper);
        if (target == &canvas) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // Set after the paper is drawn, whose corners are already in picture coordinates.
            p.setTransform(t);
            p.drawImage(0, 0, sym);
        }
    }
    Plane plane = fromImage(canvas);
    Plane paperMask = fromImage(mask);
    if (e.bend > 0) {
        // Wrapped round a cylinder whose axis runs along the symbol's turned vertical.
        bend(plane, centre, side / e.bend, qDegreesToRadians(e.rotation));
        // Bent with the same arguments so the mask stays aligned with the picture. Beyond the
        // outline it becomes 0, which later shows as desk.
        bend(paperMask, centre, side / e.bend, qDegreesToRadians(e.rotation));
    }

    // Halftone: the ink printed as a rotated dot screen of about a third of a module.
    if (e.halftone) {
        // At 12 pixels per module the dots are 4 pixels apart; the floor of 2 is the finest
        // pattern pixels can carry.
        const double period = std::max(2.0, side / modules / 3.0);
        const double a = qDegreesToRadians(45.0 + e.rotation);
        // Smoothing first lets the dots change size gradually over a module's edge.
        gaussianBlur(plane, period / 3);
        // Ink 40 covers about 84% of a dark area, ink 100 about 61%.
        const double darkCover = 1.0 - e.ink / 255.0;
        for (int y = 0; y < plane.h; ++y)
            for (int x = 0; x < plane.w; ++x) {
                const double u = (x * std::cos(a) + y * std::sin(a)) * 2 * M_PI / period;
                const double v = (-x * std::sin(a) + y * std::cos(a)) * 2 * M_PI / period;
                // The two cosines sum to -2..2, so the threshold runs over 0..1 and the inked
                // spots grow with cover.
                const double threshold = (std::cos(u) + std::cos(v)) / 4 + 0.5;
                float& px = plane.at(x, y);
                // From 0.04 on white, which leaves faint specks, to darkCover on black.
                const double cover = 0.04 + (darkCover - 0.04) * (1 - px / 255.0);
                px = cover > threshold ? 0.f : 255.f;
            }
    }
    // Ink and paper levels, the desk around the paper, light falling off.
    const double dark = e.halftone ? 25 : e.ink, light = e.paper;
    std::normal_distribution<float> texture(0, 10);
    const double shadeAngle = uniform(rng, 0, 2 * M_PI);
    const double desk = uniform(rng, 60, 160);
    for (int y = 0; y < plane.h; ++y) {
        for (int x = 0; x < plane.w; ++x) {
            float& px = plane.at(x, y);
            const double f = px / 255.0;  // 1 light module, 0 dark
            const double onPaper = paperMask.at(x, y) / 255.0;
            // A pixel half covered by paper gets half of each level. The texture is drawn for
            // every pixel, on paper or not, so the paper's position doesn't alter the number of
            // draws.
            const double level = onPaper * (dark + (light - dark) * f) + (1 - onPaper) * (desk + texture(rng));
            // Distance along the light's direction in picture widths, about -0.5 to 0.5. With
            // shading 0.25 the factor falls from 1 to 0.75. Corners may lie slightly beyond, and
            // the clamp at the end catches levels out of range.
            const double d = ((x - plane.w / 2.0) * std::cos(shadeAngle) + (y - plane.h / 2.0) * std::sin(shadeAngle))
                             / plane.w;
            px = float(e.exposure * level * (1 - e.shading * (d + 0.5)));
        }
    }
    if (e.shadow > 0) {
        // A soft-edged shadow across part of the picture.
        const double a = uniform(rng, 0, 2 * M_PI), offset = uniform(rng, -0.2, 0.2) * size.width();
        for (int y = 0; y < plane.h; ++y)
            for (int x = 0; x < plane.w; ++x) {
                // Signed distance from the shadow's edge, fed to a logistic curve: full light far
                // on the negative side, 1 - shadow far on the other, and halfway at the edge,
                // where 0.8 gives 0.6. The + 1 keeps the transition at least a pixel wide in
                // scale.
                const double d = (x - centre.x()) * std::cos(a) + (y - centre.y()) * std::sin(a) - offset;
                plane.at(x, y) *= float(1 - e.shadow / (1 + std::exp(-d / (0.02 * side + 1))));
            }
    }
    if (e.glare > 0) {
        // A highlight that washes the picture out towards white.
        const QPointF at = centre + QPointF(uniform(rng, -0.3, 0.3), uniform(rng, -0.3, 0.3)) * side;
        const double r = e.glareRadius * side;
        for (int y = 0; y < plane.h; ++y)
            for (int x = 0; x < plane.w; ++x) {
                const double d2 = (x - at.x()) * (x - at.x()) + (y - at.y()) * (y - at.y());
                // Pulled towards 275, above white, so strong glare saturates: at its middle with
                // glare 0.9, ink 40 becomes 251.5 and paper 225 becomes 270.
                float& px = plane.at(x, y);
                px += float((275 - px) * e.glare * std::exp(-d2 / (2 * r * r)));
            }
    }
    // Blurred after the lighting but before the noise, which therefore stays sharp from pixel to
    // pixel.
    gaussianBlur(plane, e.blur);
    if (e.motion > 0)
        motionBlur(plane, e.motion, e.motionAngle);
    std::normal_distribution<float> noise(0, float(e.noise));
    QImage out(size, QImage::Format_RGB32);
    // Lowering green and blue against red gives the picture a warm tint, one for the whole
    // picture.
    const double warm[3] = {1.0, uniform(rng, 0.92, 1.0), uniform(rng, 0.8, 1.0)};
    for (int y = 0; y < plane.h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < plane.w; ++x) {
            int c[3];
            // Each channel gets its own noise, so grey areas show coloured grain. The clamp
            // matters because qRgb() keeps just the low 8 bits: 256 would turn into 0.
            for (int i = 0; i < 3; ++i)
                c[i] = std::clamp(int(std::lround(plane.at(x, y) * warm[i] + noise(rng))), 0, 255);
            line[x] = qRgb(c[0], c[1], c[2]);
        }
    }
    // Through the camera's JPEG.
    QByteArray jpg;
    {
        // Writes straight into jpg; the block ends the buffer's use before jpg is read.
        QBuffer b(&jpg);
        b.open(QIODevice::WriteOnly);
        out.save(&b, "jpg", e.quality);
    }
    // Decoding again leaves the compression's artefacts in the pixels. If encoding or decoding
    // fails the result is a null image.
    return QImage::fromData(jpg, "jpg");
}

} // namespace bench

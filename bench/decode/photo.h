#pragma once
// Photo-like pictures of QR Code symbols for the decode benches.
#include <QByteArray>
#include <QImage>

#include <random>

namespace bench {

enum class Scene { Printed, Screen, Skewed, Blurred, Dim, Noisy, Inverted, Halftone, Small };
inline constexpr Scene AllScenes[] = {Scene::Printed, Scene::Screen,   Scene::Skewed,
                                      Scene::Blurred, Scene::Dim,      Scene::Noisy,
                                      Scene::Inverted, Scene::Halftone, Scene::Small};
const char* sceneName(Scene scene);

// A picture of the symbol for data, of the given size, with the symbol's side
// about symbolFraction of the picture's width; the scene's effects drawn at random.
QImage photo(const QByteArray& data, Scene scene, QSize size, double symbolFraction, std::mt19937& rng);

} // namespace bench

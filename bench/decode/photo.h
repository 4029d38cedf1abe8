#pragma once
// Photo-like pictures of QR Code symbols for the decode benches.
#include <QByteArray>
#include <QImage>

#include <random>

namespace bench {

enum class Scene {
    Printed, Screen, Skewed, Blurred, Dim, Noisy, Inverted, Halftone, Small,
    // What phone photos, scans and screenshots of the real world add.
    Mirrored, Tiny, Perspective, Defocused, Motion, Glare, Uneven, LowQuality, Curved, Phone, SmallInLarge,
};
// The photo-like sets.
inline constexpr Scene AllScenes[] = {Scene::Printed, Scene::Screen,   Scene::Skewed,
                                      Scene::Blurred, Scene::Dim,      Scene::Noisy,
                                      Scene::Inverted, Scene::Halftone, Scene::Small};
// The real-world set.
inline constexpr Scene RealWorldScenes[] = {Scene::Mirrored,   Scene::Tiny,   Scene::Perspective, Scene::Defocused,
                                            Scene::Motion,     Scene::Glare,  Scene::Uneven,      Scene::LowQuality,
                                            Scene::Curved,     Scene::Phone,  Scene::SmallInLarge};
const char* sceneName(Scene scene);

// The picture size and the symbol's share of its width that a scene is seen at.
QSize sceneSize(Scene scene, std::mt19937& rng, double& symbolFraction);
// Data for a scene's symbol: a short text for the tiny pictures (version 1).
QByteArray sceneData(Scene scene, std::mt19937& rng);

// The pictures of one scene's set in order, the same whatever else runs.
class SceneSet {
public:
    explicit SceneSet(Scene scene) : scene_(scene), rng_(20261231u + unsigned(scene)) {}
    QImage next(QByteArray& data);
private:
    Scene scene_;
    std::mt19937 rng_;
};

// A picture of the symbol for data, of the given size, with the symbol's side
// about symbolFraction of the picture's width; the scene's effects drawn at random.
QImage photo(const QByteArray& data, Scene scene, QSize size, double symbolFraction, std::mt19937& rng);

} // namespace bench

#pragma once
// Reading a picture file and finding the QR Code symbols in it.
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelt {

struct Symbol {
    int32_t version = 0;   // 1..40
    int32_t level = 0;     // 0 L, 1 M, 2 Q, 3 H
    std::string data;      // raw data bytes
    std::array<int32_t, 8> corners{};  // points 0..3 as (x, y), point 2 without finder
};

enum FileStatus : int32_t {
    FileMissing = -1,      // missing or cannot be opened
    FileReadError = -2,
    FileNotPicture = -3,
    FileInUse = -4,        // an exclusive lock held by another process
    FileOutOfMemory = -5,
    FileOtherFailure = -6,
};

// Reads and decodes a host file; returns the number of symbols or a FileStatus.
int32_t decodeFile(const QString& hostFile, std::vector<Symbol>& symbols);

// Reads a host file's picture (BMP, GIF, JPEG or TIFF by content) as 8-bit
// grey, as decodeFile sees it; 0 or a FileStatus. Throws std::bad_alloc when
// memory runs short.
int32_t readGray(const QString& hostFile, QImage& gray);

// True when another process holds an exclusive lock on the open file fd.
bool lockedByOtherProcess(int fd);

// The ways of looking at a picture, tried in order until one finds a symbol:
// by the reads each adds per millisecond on the benches in bench/decode (the
// enlargements cost nothing on pictures larger than tiny).
enum class Pass {
    Plain,            // ZXing's local-average binarizer
    Double,           // enlarged 2, 3 or 4 times (1 to 2 pixels per module)
    Triple,
    Quadruple,
    Half,             // half size: a wider binarizer window (large blurred modules)
    Inverted,         // light symbol on a dark ground
    Sharpened,        // unsharp mask (soft focus)
    GlobalHistogram,  // one threshold from the whole picture's histogram
    Mirrored,         // seen reversed (through glass, printed mirrored)
    Stretched,        // contrast stretched to the full range (dim pictures)
    Blurred,          // light blur (halftone, moire, noise)
    LocalContrast,    // each pixel against its neighbourhood's mean and spread (uneven light, glare)
    FixedThreshold,   // contrast stretched, then one threshold (dim and noisy)
    Rotated,          // turned by 45 degrees (finder patterns seen askew in perspective)
};
inline constexpr Pass AllPasses[] = {
    Pass::Plain,     Pass::Double,          Pass::Triple,   Pass::Quadruple, Pass::Half,
    Pass::Inverted,  Pass::Sharpened,       Pass::GlobalHistogram, Pass::Mirrored, Pass::Stretched,
    Pass::Blurred,   Pass::LocalContrast,   Pass::FixedThreshold,  Pass::Rotated};
const char* passName(Pass pass);

// A picture as 8-bit luminance.
QImage toGray(const QImage& image);

// A grey picture as the passes see it: the plain pass reads it whole; the
// others, once it has found nothing, read a copy reduced to a bounded number
// of pixels. Corners always come in the grey picture's pixels.
class PassInput {
public:
    explicit PassInput(QImage gray);
    std::vector<Symbol> decode(Pass pass);
private:
    QImage gray_;
    QImage reduced_;  // made at the first pass that needs it
    double factor_ = 0;  // 0 until then; the reduction, 1 when none is needed
};

// One pass over a gray picture; corners in the gray picture's pixels.
std::vector<Symbol> decodePass(const QImage& gray, Pass pass);

// Every pass in order until one finds a symbol (the library's way).
std::vector<Symbol> decodeImage(const QImage& image, Pass* foundBy = nullptr);

// Version from the number of data codewords and the level; 0 when none matches.
int32_t versionFromDataCodewords(int dataCodewords, int level);
int dataCodewords(int version, int level);

} // namespace quelt

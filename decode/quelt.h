#pragma once
// The decoding package: decodes the QR Code symbols in a picture file through
// the decode library "quelt.dll" in the install folder.
#include "platform/text.h"

#include <QPoint>

#include <cstdint>
#include <vector>

using DecodeStatus = int32_t;

enum : DecodeStatus {
    DecodeSuccess = 0,
    DecodeNoSymbol = 1,
    DecodeFileNotFound = 2,
    DecodeReadError = 3,
    DecodeImageError = 4,
    DecodeFileInUse = 5,
    DecodeOutOfMemory = 6,
    DecodeOtherFailure = 7,
};

// Outputs are appended to, one element per symbol; on failure nothing is
// written (symbolCount too).
// The corner arrays come as point 0 x, y, point 1 x, y, point 3 x, y, point 2 x, y.
DecodeStatus 开始解码二维码(const GbkText& path,
                            std::vector<GbkText>& decodedTexts,
                            std::vector<int32_t>& errorLevels,
                            std::vector<int32_t>& symbolVersions,
                            int32_t& symbolCount,
                            std::vector<int32_t>& x0, std::vector<int32_t>& y0,
                            std::vector<int32_t>& x1, std::vector<int32_t>& y1,
                            std::vector<int32_t>& x3, std::vector<int32_t>& y3,
                            std::vector<int32_t>& x2, std::vector<int32_t>& y2);

// The first symbol of a decoding, which is all both programs use: its text,
// level code and version, and its opposite corners p0 and p2.
struct FirstSymbol {
    GbkText text;
    int32_t level = 0;
    int32_t version = 0;
    QPoint p0, p2;
};

// Decodes a picture file with fresh outputs; on success first holds its first
// symbol. A success without one counts as an other failure.
DecodeStatus decodeFirstSymbol(const GbkText& path, FirstSymbol& first);


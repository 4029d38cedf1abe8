/*
 * Decodes the symbols of a picture file through a library loaded at run time. The library is bound
 * on first use, asked to decode the file, and then queried symbol by symbol; strings it returns
 * are copied and handed back to it, and its working memory is released at the end. Failures to
 * load and the library's own codes are both mapped to DecodeStatus.
 */
#include "quelt.h"

#include "convert.h"
#include "components/quelt/exports.h"
#include "platform/cursor.h"
#include "platform/paths.h"

#include <QFile>

#include <array>
#include <cstring>
#include <dlfcn.h>

namespace {

const GbkText DecoderLibraryPath = "C:\\Program Files\\Vembrix\\Tessaron3.0\\quelt.dll";

struct DecoderLibrary {
    void* handle = nullptr;
    DecodePictureFileFn decodePictureFile = nullptr;
    GetDecodeVersionFn getDecodeVersion = nullptr;
    GetDecodeLevelFn getDecodeLevel = nullptr;
    GetDecodeDataStringFn getDecodeDataString = nullptr;
    FreeDecodeDataStringFn freeDecodeDataString = nullptr;
    GetSymbolePositionFn getSymbolePosition = nullptr;
    FreeAllocateMemoryFn freeAllocateMemory = nullptr;
};

template <typename Fn>
bool bind(void* handle, const char* name, Fn& fn)
{
    // dlsym knows nothing of types, so Fn must match the exported function's real signature and
    // calling convention.
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    return fn != nullptr;
}

// Bound at the first call that finds the library, and kept for the process.
const DecoderLibrary* decoderLibrary()
{
    // A failed attempt leaves lib.handle null, so the next call tries again.
    static DecoderLibrary lib;
    if (lib.handle)
        return &lib;
    const QByteArray file = QFile::encodeName(platform::hostPath(DecoderLibraryPath));
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    // Filled in a local copy and assigned to lib only when every name is bound. Writing to lib
    // directly would leave its handle set after a failure, and the next call would return a
    // half-bound table.
    DecoderLibrary l;
    l.handle = handle;
    if (!bind(handle, "DecodePictureFile", l.decodePictureFile)
        || !bind(handle, "GetDecodeVersion", l.getDecodeVersion)
        || !bind(handle, "GetDecodeLevel", l.getDecodeLevel)
        || !bind(handle, "GetDecodeDataString", l.getDecodeDataString)
        || !bind(handle, "FreeDecodeDataString", l.freeDecodeDataString)
        || !bind(handle, "GetSymbolePosition", l.getSymbolePosition)
        || !bind(handle, "FreeAllocateMemory", l.freeAllocateMemory)) {
        dlclose(handle);
        return nullptr;
    }
    lib = l;
    return &lib;
}

// Meant for results below 1; the caller treats positive ones as a symbol count.
DecodeStatus failureStatus(int32_t n)
{
    switch (n) {
    case 0: return DecodeNoSymbol;
    case -1: return DecodeFileNotFound;
    case -2: return DecodeReadError;
    case -3: return DecodeImageError;
    case -4: return DecodeFileInUse;
    case -5: return DecodeOutOfMemory;
    default: return DecodeOtherFailure;
    }
}

// The data bytes of a length-prefixed string up to its first zero byte.
QByteArray dataBytes(const char* s)
{
    if (!s)
        return {};
    // The length lies in the four bytes directly before the characters. memcpy reads it without
    // requiring alignment.
    uint32_t length = 0;
    std::memcpy(&length, s - sizeof length, sizeof length);
    // The search is bounded by the length, so no terminator is needed: length 5 with the bytes a,
    // b, 0, c, d gives two bytes.
    const void* zero = std::memchr(s, '\0', length);
    return QByteArray(s, zero ? static_cast<const char*>(zero) - s : qsizetype(length));
}

} // namespace

DecodeStatus 开始解码二维码(const GbkText& path, std::vector<GbkText>& decodedTexts,
                            std::vector<int32_t>& errorLevels, std::vector<int32_t>& symbolVersions,
                            int32_t& symbolCount, std::vector<int32_t>& x0, std::vector<int32_t>& y0,
                            std::vector<int32_t>& x1, std::vector<int32_t>& y1, std::vector<int32_t>& x3,
                            std::vector<int32_t>& y3, std::vector<int32_t>& x2, std::vector<int32_t>& y2)
{
    const DecoderLibrary* lib = decoderLibrary();
    if (!lib)
        return DecodeOtherFailure;
    std::array<int32_t, 8> corners{};
    // The decode runs on the user-interface thread and may take a while.
    const platform::WaitCursor waiting;
    const int32_t n = lib->decodePictureFile(path.constData());
    // Returns before any output is touched, which keeps the promise that a failure writes nothing.
    if (n < 1)
        return failureStatus(n);
    symbolCount = n;
    for (int32_t k = 1; k <= n; ++k) {
        // The library numbers symbols from 0.
        const int32_t i = k - 1;
        symbolVersions.push_back(lib->getDecodeVersion(i));
        errorLevels.push_back(lib->getDecodeLevel(i));
        char* s = lib->getDecodeDataString(i);
        // The bytes are copied here, so the library's string can be freed before the conversion.
        const QByteArray bytes = dataBytes(s);
        if (s)
            lib->freeDecodeDataString(s);
        decodedTexts.push_back(ConvertUtf8ToGbk(bytes));
        lib->getSymbolePosition(i, corners.data());
        x0.push_back(corners[0]);
        y0.push_back(corners[1]);
        x1.push_back(corners[2]);
        y1.push_back(corners[3]);
        // The library delivers the points in the order 0, 1, 2, 3, while the parameter list has
        // point 3 before point 2. All these vectors have the same type, so the compiler would not
        // notice a swap.
        x2.push_back(corners[4]);
        y2.push_back(corners[5]);
        x3.push_back(corners[6]);
        y3.push_back(corners[7]);
    }
    lib->freeAllocateMemory();
    return DecodeSuccess;
}

DecodeStatus decodeFirstSymbol(const GbkText& path, FirstSymbol& first)
{
    std::vector<GbkText> texts;
    std::vector<int32_t> levels, versions;
    int32_t count = 0;
    std::vector<int32_t> x0, y0, x1, y1, x3, y3, x2, y2;
    // The last four arguments follow the declaration's order, x3, y3, x2, y2.
    const DecodeStatus status = 开始解码二维码(path, texts, levels, versions, count, x0, y0, x1, y1, x3, y3, x2, y2);
    if (status != DecodeSuccess)
        return status;
    if (texts.empty() || levels.empty() || versions.empty() || x0.empty() || y0.empty() || x2.empty()
        || y2.empty())
        return DecodeOtherFailure;
    // Assigned only on success; after any other status the caller's value is unchanged.
    first = FirstSymbol{texts[0], levels[0], versions[0], QPoint(x0[0], y0[0]), QPoint(x2[0], y2[0])};
    return DecodeSuccess;
}

// The decode library's entry point fed any bytes as a picture file, and its
// results read back as the decoding package reads them.
#include "fuzzsupport.h"

#include "components/quelt/exports.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile input;
    if (!input.hold(data, size))
        return 0;
    const int32_t count = DecodePictureFile(input.path().constData());
    fuzz::expect(count >= -6, "a status the library documents");
    // Statuses -6 to -1, none found, one found, more: eight results per kind.
    static_assert(fuzz::PictureKinds * 8 <= fuzz::Outcomes);
    fuzz::reach(fuzz::pictureKind(data, size) * 8 + std::min(count, 2) + 5);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t version = GetDecodeVersion(i), level = GetDecodeLevel(i);
        fuzz::expect(version >= 1 && version <= 40, "version 1 to 40");
        fuzz::expect(level >= 0 && level <= 3, "level code 0 to 3");
        int32_t corners[8];
        fuzz::expect(GetSymbolePosition(i, corners) == 0, "a position for every symbol");
        char* text = GetDecodeDataString(i);
        fuzz::expect(text != nullptr, "a data string for every symbol");
        uint32_t length = 0;
        std::memcpy(&length, text - sizeof length, sizeof length);
        fuzz::expect(text[length] == '\0', "the data string ends in a zero byte after its length");
        FreeDecodeDataString(text);
    }
    fuzz::expect(GetDecodeVersion(count < 0 ? 0 : count) == -1, "nothing past the last symbol");
    FreeAllocateMemory();
    return 0;
}

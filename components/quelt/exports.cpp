// The decode library's C interface over the reader, with a result store per thread.
#include "exports.h"

#include "reader.h"

#include "platform/paths.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

thread_local std::vector<quelt::Symbol> results;

// The negative test comes first because a negative index cast to size_t would become a huge
// number.
const quelt::Symbol* symbolAt(int32_t index)
{
    if (index < 0 || size_t(index) >= results.size())
        return nullptr;
    return &results[size_t(index)];
}

} // namespace

QUELT_API int32_t DecodePictureFile(const char* path)
{
    // Old results go before the path is checked, so after a null path every getter reports out of
    // range.
    FreeAllocateMemory();
    if (!path)
        return quelt::FileMissing;
    // decodeFile catches its own failures; this handler covers the path conversion, which runs
    // before it is entered.
    try {
        return quelt::decodeFile(platform::hostPath(GbkText(path)), results);
    } catch (const std::bad_alloc&) {
        results.clear();
        return quelt::FileOutOfMemory;
    }
}

QUELT_API int32_t GetDecodeVersion(int32_t index)
{
    const quelt::Symbol* s = symbolAt(index);
    return s ? s->version : -1;
}

QUELT_API int32_t GetDecodeLevel(int32_t index)
{
    const quelt::Symbol* s = symbolAt(index);
    return s ? s->level : -1;
}

QUELT_API char* GetDecodeDataString(int32_t index)
{
    const quelt::Symbol* s = symbolAt(index);
    if (!s)
        return nullptr;
    const uint32_t length = uint32_t(s->data.size());
    // Five data bytes take a 10-byte block: 4 for the length, 5 for the data, 1 for the zero; the
    // caller gets offset 4.
    auto* block = static_cast<char*>(std::malloc(sizeof length + length + 1));
    if (!block)
        return nullptr;
    std::memcpy(block, &length, sizeof length);
    std::memcpy(block + sizeof length, s->data.data(), length);
    block[sizeof length + length] = '\0';
    return block + sizeof length;
}

QUELT_API void FreeDecodeDataString(char* text)
{
    // Steps back over the length to the address malloc returned, so only pointers from
    // GetDecodeDataString may come here.
    if (text)
        std::free(text - sizeof(uint32_t));
}

QUELT_API int32_t GetSymbolePosition(int32_t index, int32_t* position)
{
    const quelt::Symbol* s = symbolAt(index);
    if (!s || !position)
        return -1;
    std::memcpy(position, s->corners.data(), sizeof s->corners);
    return 0;
}

QUELT_API void FreeAllocateMemory()
{
    // Swapping with an empty temporary gives back the capacity too, which clear() would keep;
    // strings already handed out are separate blocks and stay valid.
    std::vector<quelt::Symbol>().swap(results);
}

#pragma once
// The decode library's exported functions (C linkage). Results of the last
// DecodePictureFile are kept per calling thread.
#include <cstdint>

#if defined(_WIN32)
#  define QUELT_API extern "C" __declspec(dllexport)
#else
#  define QUELT_API extern "C" __attribute__((visibility("default")))
#endif

// Decodes the picture file at path (zero-terminated GBK, a program or host path).
// Returns the number of symbols (0 none), or -1 missing or not openable, -2 read
// error, -3 not a readable picture, -4 in use by another process, -5 out of memory.
QUELT_API int32_t DecodePictureFile(const char* path);
// Version 1..40, level code 0 L, 1 M, 2 Q, 3 H; -1 for an index out of range.
QUELT_API int32_t GetDecodeVersion(int32_t index);
QUELT_API int32_t GetDecodeLevel(int32_t index);
// The data bytes as a length-prefixed string (4-byte length, bytes, a zero byte),
// pointing at the bytes; released by FreeDecodeDataString. Null out of range.
QUELT_API char* GetDecodeDataString(int32_t index);
QUELT_API void FreeDecodeDataString(char* text);
// Fills eight ints with points 0..3 as (x, y); point 2 is the corner without a
// finder pattern. Returns 0, or -1 out of range (nothing written).
QUELT_API int32_t GetSymbolePosition(int32_t index, int32_t* position);
// Releases the calling thread's results.
QUELT_API void FreeAllocateMemory();

// The same, as pointer types for a caller that binds the library at run time.
using DecodePictureFileFn = int32_t (*)(const char*);
using GetDecodeVersionFn = int32_t (*)(int32_t);
using GetDecodeLevelFn = int32_t (*)(int32_t);
using GetDecodeDataStringFn = char* (*)(int32_t);
using FreeDecodeDataStringFn = void (*)(char*);
using GetSymbolePositionFn = int32_t (*)(int32_t, int32_t*);
using FreeAllocateMemoryFn = void (*)();

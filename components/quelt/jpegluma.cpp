#include "jpegluma.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>

namespace quelt {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the step that called libjpeg. The steps below hold nothing
// with a destructor, so that the jump skips none.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void giveUp(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings (a truncated file, extra bytes) are no failure, and the library
// writes nothing on the caller's standard error.
void keepQuiet(j_common_ptr) {}

bool readHeader(jpeg_decompress_struct* cinfo, ErrorManager* err, const QByteArray& bytes)
{
    if (setjmp(err->jump))
        return false;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    return jpeg_read_header(cinfo, TRUE) == JPEG_HEADER_OK;
}

bool readRows(jpeg_decompress_struct* cinfo, ErrorManager* err, uchar* bits, qsizetype stride, int width, int height)
{
    if (setjmp(err->jump))
        return false;
    jpeg_start_decompress(cinfo);
    if (int(cinfo->output_width) != width || int(cinfo->output_height) != height || cinfo->output_components != 1)
        return false;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = bits + qsizetype(cinfo->output_scanline) * stride;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

} // namespace

LumaRead readJpegLuma(const QByteArray& bytes, QImage& gray)
{
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = giveUp;
    err.pub.output_message = keepQuiet;
    if (setjmp(err.jump))
        return LumaRead::Failed;  // no memory for libjpeg's own state
    jpeg_create_decompress(&cinfo);
    struct Destroy {
        jpeg_decompress_struct* cinfo;
        ~Destroy() { jpeg_destroy_decompress(cinfo); }
    } destroy{&cinfo};

    if (!readHeader(&cinfo, &err, bytes))
        return LumaRead::Failed;
    if (cinfo.jpeg_color_space != JCS_YCbCr && cinfo.jpeg_color_space != JCS_GRAYSCALE)
        return LumaRead::OtherColours;
    cinfo.out_color_space = JCS_GRAYSCALE;
    const int width = int(cinfo.image_width), height = int(cinfo.image_height);
    QImage out(width, height, QImage::Format_Grayscale8);
    if (out.isNull())
        throw std::bad_alloc();
    if (!readRows(&cinfo, &err, out.bits(), out.bytesPerLine(), width, height))
        return LumaRead::Failed;
    gray = std::move(out);
    return LumaRead::Read;
}

} // namespace quelt

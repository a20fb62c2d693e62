/*
 * Encodes an image as PNG bytes in memory through libpng. EncodeScreenPng checks the image,
 * creates libpng's two structures and frees them again; Write runs in between and makes the calls
 * that can fail. libpng hands its output piece by piece to Append, which adds it to the caller's
 * vector, so no file is involved.
 */
#include "platform/png_encode.h"

#include <png.h>

#include <csetjmp>
#include <exception>
#include <limits>

namespace zk {

namespace {

void Append(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + size);
    } catch (const std::exception&) {
        // No exception may cross libpng's C frames; its own error path unwinds instead.
        png_error(png, "out of memory");
    }
}

void NoFlush(png_structp) {}

// libpng reports through longjmp: nothing with a destructor lives in this frame past setjmp.
bool Write(png_structp png, png_infop info, const Image& image, std::vector<std::uint8_t>* out) {
    // A libpng error in the calls below jumps back here with a nonzero value, so Write returns
    // false and the caller still frees the structures.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, Append, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y)
        png_write_row(png, image.rgb.data() + y * stride);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodeScreenPng(const Image& image) {
    // The buffer must hold exactly three bytes a pixel, since Write walks it by stride: a 4 by 2
    // image needs 24. The signs are tested first, so the casts to unsigned types cannot wrap.
    if (image.width <= 0 || image.height <= 0 ||
        image.width > std::numeric_limits<int>::max() / 3 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    const bool written = info != nullptr && Write(png, info, image, &out);
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    if (!written || out.empty()) return std::nullopt;
    return out;
}

}  // namespace zk

/*
 * Finds the file behind a sprite name and explains in words why a file could not be drawn. The
 * check runs from cheap to costly: size on disk, then the bytes and their kind, then a full PNG
 * decode or XML parse whose result is thrown away. The format checks return only a reason, empty
 * meaning no problem, and ImageProblem puts the path in front. For PNGs the reason travels through
 * PngFailure, filled either by libpng's error callback or by the size check in DecodeAll.
 */
#include "platform/image_file.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>

#include "platform/files.h"

namespace zk {

namespace {

namespace fs = std::filesystem;

// The widest row libpng hands out for an image within kMaxImageSide: 16-bit RGBA.
constexpr std::size_t kMaxRowBytes = static_cast<std::size_t>(kMaxImageSide) * 8;

// A read cursor over bytes owned by the caller. `at` never passes `size`, which keeps the
// subtraction in ReadBytes from wrapping round.
struct PngInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

// Trivial, so it may live across setjmp.
struct PngFailure {
    std::array<char, 200> message{};
    bool tooLarge = false;
};

// Asking for more than is left is an error, not a short read, so a cut file ends up in OnError.
// png_error does not return, so the copy is reached only when enough bytes remain.
void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (count > in->size - in->at) png_error(png, "the file ends before the image does");
    std::memcpy(out, in->data + in->at, count);
    in->at += count;
}

// libpng requires that an error handler never return. The message is copied, cut to the buffer if
// too long, before the jump lands in DecodeAll's setjmp.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message.data(), failure->message.size(), "%s", message);
    png_longjmp(png, 1);
}

// Warnings do not make an image a problem; an empty handler also keeps libpng from printing them
// to stderr.
void OnWarning(png_structp, png_const_charp) {}

// Reads the header, every row of every pass and the chunks after them, so a damaged or cut
// file fails here as it would in the painter. libpng reports through longjmp: nothing with a
// destructor lives in this frame past setjmp.
bool DecodeAll(png_structp png, png_infop info, png_bytep row, PngFailure& failure) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    // Tested before any row is read, as the row buffer is sized for this limit: 4096 pixels of 8
    // bytes make 32768. A side of exactly 4096 passes. This path returns without going through
    // OnError, so it fills in the message itself.
    if (w > static_cast<png_uint_32>(kMaxImageSide) ||
        h > static_cast<png_uint_32>(kMaxImageSide)) {
        std::snprintf(failure.message.data(), failure.message.size(),
                      "%u x %u pixels, more than %d a side", static_cast<unsigned>(w),
                      static_cast<unsigned>(h), kMaxImageSide);
        failure.tooLarge = true;
        return false;
    }
    // Must come before png_read_update_info. The count is 1 for a plain image and 7 for an
    // interlaced one, and each pass goes over all h rows.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) > kMaxRowBytes) png_error(png, "rows wider than expected");
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, row, nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

// Owns what DecodeAll uses, the row buffer included, so that a longjmp there skips no destructor
// and the libpng structs are freed here on success and failure alike.
std::string PngProblem(const std::string& bytes) {
    PngInput in{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0};
    PngFailure failure;
    std::vector<png_byte> row(kMaxRowBytes);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, OnError, OnWarning);
    if (png == nullptr) return "could not be checked (libpng)";
    png_infop info = png_create_info_struct(png);
    bool whole = false;
    if (info != nullptr) {
        png_set_read_fn(png, &in, ReadBytes);
        whole = DecodeAll(png, info, row.data(), failure);
    }
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    if (whole) return {};
    const std::string message = failure.message.data();
    if (failure.tooLarge) return "is " + message;
    return "is not a whole PNG image: " + message;
}

// Only well-formed XML with an <svg> root is asked for; the drawing inside is not examined.
// `namedSvg` changes the wording alone: without the .svg extension the file might have been meant
// as either kind.
std::string SvgProblem(const std::string& bytes, bool namedSvg) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    const std::string kind = namedSvg ? "an SVG image" : "a PNG or SVG image";
    if (!parsed) {
        return "is not " + std::string(namedSvg ? "a whole SVG image" : "a PNG or SVG image") +
               " (" + parsed.description() + " at byte " + std::to_string(parsed.offset) + ")";
    }
    const std::string_view root = doc.document_element().name();
    if (root != "svg") return "is not " + kind + " (its root is <" + std::string(root) + ">)";
    return {};
}

}  // namespace

std::string FindImage(std::string_view dir, std::string_view name) {
    // Plain names only: a sprite never leaves the images folder.
    if (name.empty() || name.find('/') != std::string_view::npos || name[0] == '.') return {};
    const fs::path base = fs::path(dir) / std::string(name);
    // The bare name comes last, which lets a scene give the extension itself: "star.png" tries
    // star.png.svg, then star.png.png, then star.png.
    for (const char* ext : {".svg", ".png", ""}) {
        const fs::path p = base.string() + ext;
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::string ImageProblem(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return path + " cannot be read: " + ec.message();
    // Refused from the size on disk, before the bytes are loaded into memory.
    if (size > kMaxImageBytes) {
        return path + " is " + std::to_string(size) + " bytes, more than the " +
               std::to_string(kMaxImageBytes) + " an image may have";
    }
    std::string bytes;
    if (!ReadFile(path, bytes)) return path + " cannot be read";
    const std::string extension = fs::path(path).extension().string();
    std::string problem;
    // The signature decides before the extension does, so PNG data under a .svg name is still
    // decoded as PNG. The length test keeps png_sig_cmp within the buffer.
    if (bytes.size() >= 8 &&
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0)
        problem = PngProblem(bytes);
    else if (extension == ".png")
        problem = "is not a PNG image";
    else
        problem = SvgProblem(bytes, extension == ".svg");
    return problem.empty() ? problem : path + " " + problem;
}

}  // namespace zk

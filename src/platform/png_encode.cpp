#include "platform/png_encode.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <exception>
#include <limits>
#include <thread>

namespace zk {

namespace {

// One band of rows, Sub-filtered and deflated on its own: a raw deflate piece that ends on a
// byte boundary (sync flush) except the last, which ends the stream. Pieces back to back are
// one deflate stream, so the picture is compressed on several cores at once.
struct Strip {
    int firstRow = 0;
    int rows = 0;
    bool last = false;
    std::vector<std::uint8_t> deflated;
    uLong adler = 0;
    uLong filteredSize = 0;
    bool ok = false;
};

// Filter byte 1, then every byte minus the byte one pixel to its left.
void SubFilter(const std::uint8_t* row, std::size_t stride, std::uint8_t* out) {
    out[0] = 1;
    for (std::size_t i = 0; i < 3 && i < stride; ++i) out[1 + i] = row[i];
    for (std::size_t i = 3; i < stride; ++i)
        out[1 + i] = static_cast<std::uint8_t>(row[i] - row[i - 3]);
}

bool Deflate(const std::vector<std::uint8_t>& filtered, bool last, std::vector<std::uint8_t>& out) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    const uLong size = static_cast<uLong>(filtered.size());
    out.resize(deflateBound(&z, size) + 64);
    z.next_in = const_cast<Bytef*>(filtered.data());
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    bool ok = true;
    for (;;) {
        const int ret = deflate(&z, flush);
        if (ret == Z_STREAM_END) break;
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            ok = false;
            break;
        }
        if (z.avail_out > 0) {  // flushed: all input taken, all output out
            ok = !last;         // a finish that stops with room to spare went wrong
            break;
        }
        const std::size_t used = out.size() - z.avail_out;
        out.resize(out.size() * 2);  // more room than the bound promised; rare
        z.next_out = out.data() + used;
        z.avail_out = static_cast<uInt>(out.size() - used);
    }
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return ok;
}

// Runs on its own thread: nothing may escape it.
void CompressStrip(const Image& image, Strip& strip) noexcept {
    try {
        const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
        const std::size_t size = static_cast<std::size_t>(strip.rows) * (stride + 1);
        if (size > std::numeric_limits<uInt>::max()) return;  // more than zlib takes at once
        std::vector<std::uint8_t> filtered(size);
        for (int r = 0; r < strip.rows; ++r) {
            SubFilter(image.rgb.data() + static_cast<std::size_t>(strip.firstRow + r) * stride,
                      stride, filtered.data() + static_cast<std::size_t>(r) * (stride + 1));
        }
        strip.filteredSize = static_cast<uLong>(filtered.size());
        strip.adler =
            adler32(adler32(0, nullptr, 0), filtered.data(), static_cast<uInt>(filtered.size()));
        strip.ok = Deflate(filtered, strip.last, strip.deflated);
    } catch (const std::exception&) {
        strip.ok = false;
    }
}

// The zlib stream of the filtered rows: header, the strips' pieces, the Adler-32 of it all.
std::optional<std::vector<std::uint8_t>> CompressRows(const Image& image) {
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const int count = std::min(threads, image.height);
    std::vector<Strip> strips(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Strip& s = strips[static_cast<std::size_t>(i)];
        s.firstRow = static_cast<int>(static_cast<long long>(image.height) * i / count);
        s.rows =
            static_cast<int>(static_cast<long long>(image.height) * (i + 1) / count) - s.firstRow;
        s.last = i == count - 1;
    }
    std::vector<std::thread> workers;
    workers.reserve(strips.size());
    for (std::size_t i = 1; i < strips.size(); ++i) {
        try {
            workers.emplace_back(CompressStrip, std::cref(image), std::ref(strips[i]));
        } catch (const std::exception&) {
            CompressStrip(image, strips[i]);  // no thread to be had: do it here
        }
    }
    CompressStrip(image, strips[0]);
    for (std::thread& t : workers) t.join();

    std::size_t size = 2 + 4;
    for (const Strip& s : strips) {
        if (!s.ok) return std::nullopt;
        size += s.deflated.size();
    }
    std::vector<std::uint8_t> stream;
    stream.reserve(size);
    stream.push_back(0x78);  // deflate, 32 KiB window
    stream.push_back(0x01);  // fastest level; the header's check bits
    uLong adler = strips[0].adler;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        stream.insert(stream.end(), strips[i].deflated.begin(), strips[i].deflated.end());
        if (i > 0)
            adler = adler32_combine(adler, strips[i].adler,
                                    static_cast<z_off_t>(strips[i].filteredSize));
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        stream.push_back(static_cast<std::uint8_t>(adler >> shift));
    return stream;
}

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

// libpng writes the signature, the header and the chunks (with their CRCs) around the rows
// compressed above. It reports through longjmp: nothing with a destructor lives in this frame
// past setjmp.
bool Write(png_structp png, png_infop info, const Image& image, const std::uint8_t* idat,
           std::size_t idatSize, std::vector<std::uint8_t>* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, Append, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    constexpr std::size_t kChunk = 1 << 20;
    for (std::size_t at = 0; at < idatSize; at += kChunk) {
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), idat + at,
                        std::min(kChunk, idatSize - at));
    }
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodeScreenPng(const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.width > std::numeric_limits<int>::max() / 3 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> idat;
    try {
        idat = CompressRows(image);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!idat) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(idat->size() + idat->size() / (1 << 20) * 12 + 1024);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    const bool written =
        info != nullptr && Write(png, info, image, idat->data(), idat->size(), &out);
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    if (!written || out.empty()) return std::nullopt;
    return out;
}

}  // namespace zk

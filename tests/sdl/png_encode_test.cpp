// The screen picture writer, read back by SDL_image: every pixel must survive.

#include "platform/png_encode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

namespace zk {
namespace {

// Decodes PNG bytes to RGB rows; an empty image when they do not decode.
Image Decode(const std::vector<std::uint8_t>& png) {
    Image out;
    // The stream only points at png's bytes, without a copy. It is closed before the null check so
    // that a failed decode does not leak it; the surface holds its own pixels by then.
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface* s = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (s == nullptr) return out;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (rgb == nullptr) return out;
    out.width = rgb->w;
    out.height = rgb->h;
    // Rows are copied one at a time because a surface row may be padded. SDL rounds RGB24 rows up
    // to 4 bytes, so 3 pixels take 9 bytes of a 12-byte pitch, while Image rows lie end to end.
    for (int y = 0; y < rgb->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) +
                          static_cast<std::ptrdiff_t>(y) * rgb->pitch;
        out.rgb.insert(out.rgb.end(), row, row + static_cast<std::ptrdiff_t>(rgb->w) * 3);
    }
    SDL_FreeSurface(rgb);
    return out;
}

// Builds a repeatable picture in four bands from top to bottom, each a different kind of data for
// the compressor. The bounds use integer division: with h = 5 they are 1, 2 and 3, so the bands
// get 1, 1, 1 and 2 rows. With h = 1 all bounds are 0 and the single row is stripes.
Image Pattern(int w, int h, std::uint32_t seed) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgb.resize(static_cast<std::size_t>(w) * h * 3);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            if (y < h / 4) {  // flat colour
                p[0] = 0x1B, p[1] = 0x24, p[2] = 0x40;
            } else if (y < h / 2) {  // the same noisy row repeated
                // Seeded from the column alone, never from y, so each row of this band comes out
                // the same.
                std::mt19937 row(seed + static_cast<std::uint32_t>(x));
                p[0] = static_cast<std::uint8_t>(row()), p[1] = static_cast<std::uint8_t>(row()),
                p[2] = static_cast<std::uint8_t>(row());
            } else if (y < 3 * h / 4) {  // noise
                // The shared generator runs on from pixel to pixel, so these rows do not repeat.
                p[0] = static_cast<std::uint8_t>(rng()), p[1] = static_cast<std::uint8_t>(rng()),
                p[2] = static_cast<std::uint8_t>(rng());
            } else {  // stripes and gradients
                // Red climbs with x and wraps after 255, green switches between 0 and 255 every 7
                // pixels, and blue follows y.
                p[0] = static_cast<std::uint8_t>(x),
                p[1] = static_cast<std::uint8_t>((x / 7) % 2 * 255),
                p[2] = static_cast<std::uint8_t>(y);
            }
        }
    }
    return img;
}

TEST(PngEncodeTest, EveryPixelComesBack) {
    for (auto [w, h] :
         {std::pair{720, 1280}, std::pair{1, 1}, std::pair{3, 5}, std::pair{257, 9}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const Image img = Pattern(w, h, static_cast<std::uint32_t>(w * 31 + h));
        const auto png = EncodeScreenPng(img);
        ASSERT_TRUE(png.has_value());
        const Image back = Decode(*png);
        // A failed decode gives width 0, so it stops here with SDL_image's reason.
        ASSERT_EQ(back.width, w) << IMG_GetError();
        ASSERT_EQ(back.height, h);
        EXPECT_TRUE(back.rgb == img.rgb);
    }
}

TEST(PngEncodeTest, AFlatScreenIsSmall) {
    Image img;
    img.width = 720;
    img.height = 1280;
    img.rgb.assign(std::size_t{720} * 1280 * 3, 0x40);
    const auto png = EncodeScreenPng(img);
    ASSERT_TRUE(png.has_value());
    // The raw pixels take 720 * 1280 * 3 = 2764800 bytes, so the limit asks for less than one byte
    // in 138.
    EXPECT_LT(png->size(), 20000u);
    EXPECT_TRUE(Decode(*png).rgb == img.rgb);
}

// Bytes [from, to) of a file as text (a chunk's type).
std::string TextAt(const std::vector<std::uint8_t>& b, std::size_t from, std::size_t to) {
    return {b.data() + from, b.data() + to};
}

// Reads a big-endian number, the order PNG uses: 00 00 02 D0 gives 720. The bytes are widened
// before the shift because a byte of 0x80 or more, shifted by 24 as an int, would reach the sign
// bit. The caller makes sure that i + 3 is in range.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t i) {
    return (std::uint32_t{b[i]} << 24) | (std::uint32_t{b[i + 1]} << 16) |
           (std::uint32_t{b[i + 2]} << 8) | b[i + 3];
}

// 24-bit RGB without alpha, and no row filtered (the fastest write of these flat screens).
TEST(PngEncodeTest, RgbRowsUnfiltered) {
    const Image img = Pattern(720, 1280, 5);
    const auto png = EncodeScreenPng(img);
    ASSERT_TRUE(png.has_value());
    // 33 is the 8-byte signature plus the whole IHDR chunk: 4 length, 4 type, 13 data and 4 CRC.
    // The fixed offsets below rely on it; the header data starts at 16, after which width and
    // height take 8 bytes.
    ASSERT_GT(png->size(), 33u);
    EXPECT_EQ(TextAt(*png, 12, 16), "IHDR");
    EXPECT_EQ((*png)[24], 8);  // bits per channel
    EXPECT_EQ((*png)[25], 2);  // colour type: RGB
    std::vector<std::uint8_t> deflated;
    // Walks the chunks after the signature and joins the IDAT data, since one zlib stream may be
    // split over several chunks.
    for (std::size_t at = 8; at + 8 <= png->size();) {
        const std::uint32_t length = U32At(*png, at);
        if (TextAt(*png, at + 4, at + 8) == "IDAT")
            deflated.insert(deflated.end(), png->data() + at + 8, png->data() + at + 8 + length);
        at += 12 + length;
    }
    // Each row starts with a byte naming its filter, 0 for none, so a row takes 2161 bytes.
    const std::size_t stride = 720 * 3 + 1;
    std::vector<std::uint8_t> rows(stride * 1280);
    uLongf size = rows.size();
    ASSERT_EQ(uncompress(rows.data(), &size, deflated.data(), deflated.size()), Z_OK);
    ASSERT_EQ(size, rows.size());
    int filtered = 0;
    for (std::size_t y = 0; y < 1280; ++y) filtered += rows[y * stride] != 0;
    EXPECT_EQ(filtered, 0);
}

// Any size, down to a single pixel or row: one zlib stream of unfiltered rows with its
// checksum, and every chunk's CRC right.
TEST(PngEncodeTest, EverySizeIsOneStreamOfUnfilteredRows) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{5, 2}, std::pair{33, 7}, std::pair{2, 9},
                        std::pair{721, 13}, std::pair{719, 1281}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const Image img = Pattern(w, h, static_cast<std::uint32_t>(w + h));
        const auto png = EncodeScreenPng(img);
        ASSERT_TRUE(png.has_value());
        // IEND carries no data, so the file ends with its type and a 4-byte CRC.
        EXPECT_EQ(std::string(png->end() - 8, png->end() - 4), "IEND");
        const Image back = Decode(*png);
        ASSERT_EQ(back.width, w) << IMG_GetError();
        ASSERT_EQ(back.height, h);
        EXPECT_TRUE(back.rgb == img.rgb);

        std::vector<std::uint8_t> deflated;
        for (std::size_t at = 8; at + 12 <= png->size();) {
            const std::uint32_t length = U32At(*png, at);
            // Must come before the CRC and the copy below, which would read past the buffer on a
            // wrong length.
            ASSERT_LE(at + 12 + length, png->size());
            const std::string type = TextAt(*png, at + 4, at + 8);
            // A chunk's CRC covers the type and the data but not the length field, hence the start
            // at 4 and the 4 extra bytes.
            EXPECT_EQ(crc32(crc32(0, nullptr, 0), png->data() + at + 4, length + 4),
                      U32At(*png, at + 8 + length))
                << type;
            if (type == "IDAT")
                deflated.insert(deflated.end(), png->data() + at + 8,
                                png->data() + at + 8 + length);
            at += 12 + length;
        }
        const std::size_t stride = static_cast<std::size_t>(w) * 3 + 1;
        std::vector<std::uint8_t> rows(stride * h + 1);  // one spare: nothing may follow
        uLongf size = rows.size();
        // uncompress checks the Adler-32 at the end of the stream too.
        ASSERT_EQ(uncompress(rows.data(), &size, deflated.data(), deflated.size()), Z_OK);
        // The spare byte leaves room for a stream that is one byte too long, which then shows up
        // here as a wrong size.
        ASSERT_EQ(size, stride * h);
        int filtered = 0;
        for (std::size_t y = 0; y < static_cast<std::size_t>(h); ++y)
            filtered += rows[y * stride] != 0;
        EXPECT_EQ(filtered, 0);
    }
}

TEST(PngEncodeTest, RefusesAnImageThatDoesNotMatchItsSize) {
    Image img;
    img.width = 4;
    img.height = 4;
    // 4 x 4 pixels need 48 bytes, not 10.
    img.rgb.assign(10, 0);
    EXPECT_FALSE(EncodeScreenPng(img).has_value());
    EXPECT_FALSE(EncodeScreenPng(Image{}).has_value());
}

}  // namespace
}  // namespace zk

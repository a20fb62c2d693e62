#include "platform/png_encode.h"

#include <array>
#include <cstddef>
#include <limits>
#include <string_view>

namespace zk {

namespace {

std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
    std::uint32_t a = 1, b = 0;
    std::size_t i = 0;
    while (i < data.size()) {
        // 5552 bytes is the most that cannot overflow before the modulo.
        const std::size_t end = std::min(data.size(), i + 5552);
        for (; i < end; ++i) {
            a += data[i];
            b += a;
        }
        a %= 65521u;
        b %= 65521u;
    }
    return (b << 16) | a;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, Crc32(out.data() + start, out.size() - start));
}

// Deflate bits, least significant first.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Put(std::uint32_t bits, int count) {
        acc_ |= static_cast<std::uint64_t>(bits) << fill_;
        fill_ += count;
        while (fill_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(acc_));
            acc_ >>= 8;
            fill_ -= 8;
        }
    }
    void Flush() {
        if (fill_ > 0) out_.push_back(static_cast<std::uint8_t>(acc_));
        acc_ = 0;
        fill_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t acc_ = 0;
    int fill_ = 0;
};

std::uint32_t Reverse(std::uint32_t code, int length) {
    std::uint32_t r = 0;
    for (int i = 0; i < length; ++i) {
        r = (r << 1) | (code & 1u);
        code >>= 1;
    }
    return r;
}

// The fixed literal/length code, bit-reversed for the writer.
struct FixedCodes {
    std::array<std::uint16_t, 288> code{};
    std::array<std::uint8_t, 288> length{};
    std::array<std::uint8_t, 30> distance{};
    FixedCodes() {
        for (int s = 0; s < 288; ++s) {
            int len;
            std::uint32_t c;
            if (s < 144) { len = 8; c = 0x30u + static_cast<std::uint32_t>(s); }
            else if (s < 256) { len = 9; c = 0x190u + static_cast<std::uint32_t>(s - 144); }
            else if (s < 280) { len = 7; c = static_cast<std::uint32_t>(s - 256); }
            else { len = 8; c = 0xC0u + static_cast<std::uint32_t>(s - 280); }
            code[static_cast<std::size_t>(s)] = static_cast<std::uint16_t>(Reverse(c, len));
            length[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(len);
        }
        for (int d = 0; d < 30; ++d) {
            distance[static_cast<std::size_t>(d)] =
                static_cast<std::uint8_t>(Reverse(static_cast<std::uint32_t>(d), 5));
        }
    }
};

constexpr std::array<int, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistBase{1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                        33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistExtra{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class Deflater {
public:
    explicit Deflater(std::vector<std::uint8_t>& out) : bits_(out) {}

    void Literal(std::uint8_t b) { Symbol(b); }
    void Match(int length, int distance) {
        int lc = 28;
        while (kLengthBase[static_cast<std::size_t>(lc)] > length) --lc;
        Symbol(257 + lc);
        if (kLengthExtra[static_cast<std::size_t>(lc)] > 0) {
            bits_.Put(static_cast<std::uint32_t>(length - kLengthBase[static_cast<std::size_t>(lc)]),
                      kLengthExtra[static_cast<std::size_t>(lc)]);
        }
        int dc = 29;
        while (kDistBase[static_cast<std::size_t>(dc)] > distance) --dc;
        bits_.Put(codes_.distance[static_cast<std::size_t>(dc)], 5);
        if (kDistExtra[static_cast<std::size_t>(dc)] > 0) {
            bits_.Put(static_cast<std::uint32_t>(distance - kDistBase[static_cast<std::size_t>(dc)]),
                      kDistExtra[static_cast<std::size_t>(dc)]);
        }
    }
    void Begin() { bits_.Put(0b011, 3); }  // the last block, fixed codes
    void End() {
        Symbol(256);
        bits_.Flush();
    }

private:
    void Symbol(int s) {
        bits_.Put(codes_.code[static_cast<std::size_t>(s)], codes_.length[static_cast<std::size_t>(s)]);
    }
    static inline const FixedCodes codes_{};
    BitWriter bits_;
};

// How many bytes from `at` repeat the bytes `distance` back, up to `limit`.
std::size_t RunLength(const std::vector<std::uint8_t>& d, std::size_t at, std::size_t distance,
                      std::size_t limit) {
    if (at < distance) return 0;
    std::size_t n = 0;
    while (n < limit && d[at + n] == d[at + n - distance]) ++n;
    return n;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodeScreenPng(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return std::nullopt;
    const std::size_t w = static_cast<std::size_t>(image.width);
    const std::size_t h = static_cast<std::size_t>(image.height);
    if (w > (std::numeric_limits<std::size_t>::max() / 3 - 1) / h ||
        image.rgb.size() != w * h * 3) {
        return std::nullopt;
    }
    const std::size_t stride = w * 3 + 1;
    if (stride + 1 > 32768) return std::nullopt;  // the row above must lie inside the window

    // Each row: filter Sub (1), then every byte minus the byte of the pixel to its left.
    std::vector<std::uint8_t> filtered(stride * h);
    for (std::size_t y = 0; y < h; ++y) {
        std::uint8_t* row = &filtered[y * stride];
        const std::uint8_t* src = &image.rgb[y * w * 3];
        row[0] = 1;
        for (std::size_t i = 0; i < w * 3; ++i) {
            row[1 + i] = static_cast<std::uint8_t>(src[i] - (i >= 3 ? src[i - 3] : 0));
        }
    }

    std::vector<std::uint8_t> z = {0x78, 0x01};
    z.reserve(filtered.size() / 8);
    Deflater deflate(z);
    deflate.Begin();
    const std::size_t up = stride;  // the same byte one row up
    std::size_t i = 0;
    while (i < filtered.size()) {
        const std::size_t limit = std::min<std::size_t>(258, filtered.size() - i);
        // The byte before is the cheaper distance to write: it wins ties.
        const std::size_t fromLeft = RunLength(filtered, i, 1, limit);
        const std::size_t fromUp = fromLeft == limit ? 0 : RunLength(filtered, i, up, limit);
        const std::size_t best = std::max(fromUp, fromLeft);
        if (best >= 3) {
            deflate.Match(static_cast<int>(best), static_cast<int>(fromLeft >= fromUp ? 1 : up));
            i += best;
        } else {
            deflate.Literal(filtered[i]);
            ++i;
        }
    }
    deflate.End();
    PutU32(z, Adler32(filtered));

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(w));
    PutU32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, standard filters, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace zk

#pragma once

// The software renderer's blend of one colour over a row of 0x00RRGGBB pixels, four pixels at
// a time where SSE2 is there: each channel becomes c * a / 255 + d * (255 - a) / 255, both
// divided rounding down, and the unused top byte 0. The same pixels as SDL's own blend.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/math.h"

namespace zk {

class RowBlend {
public:
    RowBlend(Color color, std::uint8_t a) : inva_(255u - a) {
        src_[0] = color.b * a / 255u;
        src_[1] = color.g * a / 255u;
        src_[2] = color.r * a / 255u;
    }

    void Apply(std::uint32_t* p, int n) const {
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at once in 16-bit lanes; v / 255 == (v + 1 + (v >> 8)) >> 8 for every
        // v up to 255 * 255, so the result is exact.
        const __m128i zero = _mm_setzero_si128();
        const __m128i one = _mm_set1_epi16(1);
        const auto i = static_cast<short>(inva_);
        const __m128i inva = _mm_setr_epi16(i, i, i, 0, i, i, i, 0);
        const __m128i src =
            _mm_setr_epi16(static_cast<short>(src_[0]), static_cast<short>(src_[1]),
                           static_cast<short>(src_[2]), 0, static_cast<short>(src_[0]),
                           static_cast<short>(src_[1]), static_cast<short>(src_[2]), 0);
        auto half = [&](__m128i d) {
            const __m128i v = _mm_mullo_epi16(d, inva);
            const __m128i q =
                _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
            return _mm_add_epi16(q, src);
        };
        for (; x + 4 <= n; x += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
            const __m128i lo = half(_mm_unpacklo_epi8(d, zero));
            const __m128i hi = half(_mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < n; ++x) {
            const std::uint32_t d = p[x];
            p[x] = (Channel(d >> 16, 2) << 16) | (Channel(d >> 8, 1) << 8) | Channel(d, 0);
        }
    }

private:
    std::uint32_t Channel(std::uint32_t d, int c) const {
        return src_[c] + inva_ * (d & 0xFFu) / 255u;
    }

    unsigned inva_;
    unsigned src_[3];
};

}  // namespace zk

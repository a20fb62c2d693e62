#include "platform/sdl/text_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zk {

namespace {

std::size_t NextCodePoint(const std::string& s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(i + length, s.size());
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The lines' texts and sizes: each line's width, the tallest row and the widest line.
struct MeasuredLines {
    std::vector<std::string> texts;
    std::vector<int> widths;
    int rowHeight = 0;
    int widest = 0;
};

MeasuredLines MeasureLines(TTF_Font* font, const std::string& text,
                           const std::vector<TextLine>& lines) {
    MeasuredLines m;
    m.texts.reserve(lines.size());
    m.rowHeight = TTF_FontLineSkip(font);
    for (const TextLine& line : lines) {
        m.texts.emplace_back(text, line.begin, line.end - line.begin);
        int w = 0;
        int h = 0;
        if (!m.texts.back().empty() && TTF_SizeUTF8(font, m.texts.back().c_str(), &w, &h) == 0) {
            m.rowHeight = std::max(m.rowHeight, h);
        }
        m.widths.push_back(w);
        m.widest = std::max(m.widest, w);
    }
    return m;
}

// Copies one rendered line into `out` at row `top`; lines may overlap (a descender into the
// next line), so the stronger coverage is kept.
void PutLine(SDL_Surface* out, SDL_Surface* argb, long top, int align, std::uint32_t rgb) {
    const int width = out->w;
    const int height = out->h;
    auto* dst = static_cast<std::uint32_t*>(out->pixels);
    const int dstPitch = out->pitch / 4;
    const int left = align == TTF_WRAPPED_ALIGN_RIGHT    ? width - argb->w
                     : align == TTF_WRAPPED_ALIGN_CENTER ? (width - argb->w + 1) / 2
                                                         : 0;
    const auto* src = static_cast<const std::uint32_t*>(argb->pixels);
    const int srcPitch = argb->pitch / 4;
    for (int y = 0; y < argb->h; ++y) {
        const long ty = top + y;
        if (ty < 0 || ty >= height) continue;
        for (int x = 0; x < argb->w; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= width) continue;
            const std::uint32_t a = src[y * srcPitch + x] >> 24;
            std::uint32_t& d = dst[ty * dstPitch + tx];
            if (a > (d >> 24)) d = (a << 24) | rgb;
        }
    }
}

// How many characters from `at` fit in the wrap width, as SDL_ttf counts them when it measures
// the rest of the text: no limit when the whole of [at, pieceEnd) does. Only a piece is
// measured, starting at `guess` bytes and doubled while it all fits, so a line costs time in
// proportion to its own length, never to the rest of the text.
int FitFrom(TTF_Font* font, const std::string& text, std::size_t at, std::size_t pieceEnd,
            std::size_t guess, int wrap, std::string& piece) {
    for (std::size_t length = guess;; length *= 2) {
        std::size_t end = at;
        int chars = 0;
        while (end < pieceEnd && end - at < length) {
            end = NextCodePoint(text, end);
            ++chars;
        }
        piece.assign(text, at, end - at);
        int extent = 0;
        int count = 0;
        if (TTF_MeasureUTF8(font, piece.c_str(), wrap, &extent, &count) != 0) count = chars;
        if (count < chars) return std::max(count, 1);
        if (end >= pieceEnd) return std::numeric_limits<int>::max();
    }
}

}  // namespace

// Each line is measured on a piece of the text about twice what fit in the line before (so
// mostly once), not on the rest of the text as the library does.
std::vector<TextLine> BreakLines(TTF_Font* font, const std::string& text, int wrap) {
    std::vector<TextLine> lines;
    std::string piece;
    const std::size_t n = text.size();
    std::size_t at = 0;
    std::size_t lineEnd = 0;
    std::size_t guess = 64;
    do {
        // The piece measured runs to the line end and takes the line end itself too: SDL_ttf
        // measures across it, so a line that fits only up to its line end breaks at its last
        // blank instead. The line end is looked for again only once it is passed.
        if (at > lineEnd || lines.empty()) lineEnd = std::min(text.find_first_of("\r\n", at), n);
        const std::size_t pieceEnd = std::min(lineEnd + 1, n);
        const int fit = FitFrom(font, text, at, pieceEnd, guess, wrap, piece);
        std::size_t p = at;
        std::size_t afterBlank = std::string::npos;
        std::size_t end = std::string::npos;
        int count = 0;
        while (p < n) {
            const char c = text[p];
            p = NextCodePoint(text, p);
            ++count;
            if (IsBlank(c)) {
                afterBlank = p;
                if (c == '\n' || c == '\r') {
                    end = p - 1;
                    break;
                }
            }
            if (count == fit) break;
        }
        const std::size_t next = afterBlank != std::string::npos && p < n ? afterBlank : p;
        lines.push_back(TextLine{at, end != std::string::npos ? end : next});
        guess = std::max<std::size_t>(64, 2 * (p - at));
        at = next;
    } while (at < n);
    return lines;
}

namespace {

// The lines and the size of the surface they are drawn in; 0 x 0 when nothing is drawn.
struct WrappedLayout {
    MeasuredLines lines;
    int lineSkip = 0;
    int width = 0;
    int height = 0;
};

WrappedLayout LayOut(TTF_Font* font, const std::string& text, int wrap, int align) {
    WrappedLayout l;
    const std::vector<TextLine> lines = BreakLines(font, text, wrap);
    l.lines = MeasureLines(font, text, lines);
    if (l.lines.widest == 0) return l;
    l.lineSkip = TTF_FontLineSkip(font);
    // Like SDL_ttf: the wrap width, but a single left-aligned line only as wide as it is.
    l.width = std::min(
        lines.size() > 1 || align != TTF_WRAPPED_ALIGN_LEFT ? wrap : std::min(wrap, l.lines.widest),
        kMaxLabelSide);
    const long fullHeight =
        l.lines.rowHeight + static_cast<long>(l.lineSkip) * static_cast<long>(lines.size() - 1);
    l.height = static_cast<int>(std::min<long>(fullHeight, kMaxLabelSide));
    return l;
}

}  // namespace

SDL_Point WrappedTextSize(TTF_Font* font, const std::string& text, int wrap, int align) {
    const WrappedLayout l = LayOut(font, text, wrap, align);
    return SDL_Point{l.width, l.height};
}

SDL_Surface* RenderWrappedText(TTF_Font* font, const std::string& text, SDL_Color fg, int wrap,
                               int align) {
    const WrappedLayout l = LayOut(font, text, wrap, align);
    if (l.width <= 0 || l.height <= 0) return nullptr;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, l.width, l.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    const std::uint32_t rgb = (std::uint32_t{fg.r} << 16) | (std::uint32_t{fg.g} << 8) | fg.b;
    auto* dst = static_cast<std::uint32_t*>(out->pixels);
    const std::ptrdiff_t pitch = out->pitch / 4;
    for (int y = 0; y < l.height; ++y) std::fill_n(dst + y * pitch, l.width, rgb);
    // Only the lines that fall inside the surface are drawn.
    for (std::size_t i = 0; i < l.lines.texts.size(); ++i) {
        const long top = static_cast<long>(i) * l.lineSkip;
        if (top >= l.height) break;
        if (l.lines.widths[i] == 0) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, l.lines.texts[i].c_str(), fg);
        if (line == nullptr) continue;
        SDL_Surface* argb = line->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? line
                                : SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb != nullptr) {
            PutLine(out, argb, top, align, rgb);
            if (argb != line) SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(line);
    }
    return out;
}

}  // namespace zk

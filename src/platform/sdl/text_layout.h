#pragma once

// Wrapped text as SDL_ttf's wrapped rendering lays it out (the same line breaks, the same
// pixels), but in time linear in the text's length: the library measures the whole rest of the
// text for every line.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zk {

// A label texture is at most this many output pixels wide and tall (renderers hold no larger
// texture); a taller text keeps its first lines.
inline constexpr int kMaxLabelSide = 4096;

// One line of wrapped text: a byte range of the text.
struct TextLine {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Where wrapped text breaks at `wrap` pixels, as SDL_ttf breaks it: after the last blank
// before the wrap width, inside a word wider than the line, and at a line end.
std::vector<TextLine> BreakLines(TTF_Font* font, const std::string& text, int wrap);

// The size of the surface RenderWrappedText makes, without drawing it; 0 x 0 when nothing
// would be drawn.
SDL_Point WrappedTextSize(TTF_Font* font, const std::string& text, int wrap, int align);

// Text wrapped to `wrap` output pixels, in one ARGB8888 surface of colour `fg` (alpha is the
// coverage) at most kMaxLabelSide pixels a side. `align` is a TTF_WRAPPED_ALIGN_* value. Null
// when nothing would be drawn; the caller frees the surface.
SDL_Surface* RenderWrappedText(TTF_Font* font, const std::string& text, SDL_Color fg, int wrap,
                               int align);

}  // namespace zk

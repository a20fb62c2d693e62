/*
 * Draws a scene and its overlays through an SDL renderer, converting logical coordinates (y up) to
 * output pixels (y down) with the letterbox in box_. Paint advances the paint counter, fills the
 * background, draws the objects in tree order and then lets old textures go; PaintOverlays adds
 * the banner, video cover and notice on top without advancing the counter. Labels, sprites, fonts
 * and corner discs are cached, and labels and sprites are stamped with the counter so that idle
 * ones can be dropped. Measuring shares its layout code with drawing, so asking for bounds may
 * itself render a label into the cache.
 */
#include "platform/sdl/scene_painter.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/image_file.h"
#include "platform/sdl/row_blend.h"
#include "platform/sdl/text_layout.h"

namespace zk {

namespace {

#ifndef ZK_FONT_FILE
// A build may define its own path; this one applies otherwise. Font opens the file when a size is
// first needed, and if that fails the labels of that size are left out while the rest is still
// painted.
#define ZK_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef ZK_FONT_BOLD_FILE
#define ZK_FONT_BOLD_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

// Textures not used for this many paints are let go (labels of a scene long gone).
constexpr long kStalePaints = 600;

// Scales a colour or alpha byte, rounding to nearest: 255 at 0.78 is 198.9 and becomes 199. The
// clamp comes before the narrowing cast, which would otherwise wrap values above 255.
std::uint8_t Mul(std::uint8_t a, float f) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(static_cast<float>(a) * f), 0L, 255L));
}

// Any value other than left or right is centred, the empty string included.
int AlignCode(const std::string& align) {
    if (align == "left") return TTF_WRAPPED_ALIGN_LEFT;
    if (align == "right") return TTF_WRAPPED_ALIGN_RIGHT;
    return TTF_WRAPPED_ALIGN_CENTER;
}

// Font sizes in output pixels stay within 1 to kMaxFontPixels, whatever the canvas and the
// animation scale them by.
constexpr float kMaxFontPixels = 1024.0f;

}  // namespace

// The smaller of the two ratios makes the whole logical screen fit, and the rest is split evenly
// into bars. An output twice the logical width at exactly the logical height gets scale 1 and an
// offsetX of half the logical width.
Letterbox Letterbox::Fit(int outputWidth, int outputHeight) {
    Letterbox b;
    if (outputWidth <= 0 || outputHeight <= 0) return b;
    b.scale = std::min(static_cast<float>(outputWidth) / kScreenWidth,
                       static_cast<float>(outputHeight) / kScreenHeight);
    b.offsetX = static_cast<int>(
        std::lround((static_cast<float>(outputWidth) - kScreenWidth * b.scale) / 2));
    b.offsetY = static_cast<int>(
        std::lround((static_cast<float>(outputHeight) - kScreenHeight * b.scale) / 2));
    return b;
}

// May be called again, first without and later with `video`: the two flags remember what has
// succeeded, so finished steps are not repeated and a failed one is tried anew on the next call.
bool InitSdl(bool video, std::string& error) {
    static bool core = false;
    static bool videoDone = false;
    if (!core) {
        // SDL reads this hint when a texture is created, so it has to be set before the first one.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_Init(0) != 0) {
            error = std::string("SDL: ") + SDL_GetError();
            return false;
        }
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            error = std::string("SDL_ttf: ") + TTF_GetError();
            return false;
        }
        IMG_Init(IMG_INIT_PNG);
        core = true;
    }
    if (video && !videoDone) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open the display: ") + SDL_GetError();
            return false;
        }
        videoDone = true;
    }
    return true;
}

ScenePainter::ScenePainter(SDL_Renderer* renderer, std::string imageDir)
    : renderer_(renderer), imageDir_(std::move(imageDir)) {}

// Textures belong to the renderer, so the painter has to be destroyed before the renderer is, and
// before SDL_ttf shuts down because of the fonts.
ScenePainter::~ScenePainter() {
    for (auto& [r, t] : corners_) SDL_DestroyTexture(t);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    for (auto& [k, l] : labels_) SDL_DestroyTexture(l.texture);
    for (auto& [k, s] : sprites_) SDL_DestroyTexture(s.texture);
}

// Rounds the edges and takes the size from their difference, so neighbours that touch in logical
// pixels touch in the output. At scale 0.5 with no offset, x 1 and width 3 become 1 to 2, and the
// next rectangle, x 4 and width 3, becomes 2 to 4. Rounding the widths on their own would make the
// first one 2 wide and overlap the second.
SDL_Rect ScenePainter::ToOutput(const ScreenRect& r) const {
    const float s = box_.scale;
    const float left = static_cast<float>(box_.offsetX) + r.x * s;
    const float top = static_cast<float>(box_.offsetY) + (kScreenHeight - (r.y + r.h)) * s;
    const int x0 = static_cast<int>(std::lround(left));
    const int y0 = static_cast<int>(std::lround(top));
    const int x1 = static_cast<int>(std::lround(left + r.w * s));
    const int y1 = static_cast<int>(std::lround(top + r.h * s));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// The radius is in output pixels and is the whole cache key: the disc is white, and the caller's
// colour and alpha are applied when it is copied. These textures stay until the painter goes, as
// EvictStale does not touch them.
SDL_Texture* ScenePainter::CornerTexture(int radius) {
    auto it = corners_.find(radius);
    if (it != corners_.end()) return it->second;
    // A white disc of that radius with smooth edges (4 x 4 samples per pixel), drawn as four
    // quarter corners.
    const int size = radius * 2;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return nullptr;
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    // The pitch is given in bytes and may include padding, so rows are stepped by it and not by
    // `size`.
    const int pitch = s->pitch / 4;
    const float r = static_cast<float>(radius);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the middle of their quarter pixel, at 0.125, 0.375, 0.625 and
                    // 0.875, measured from the disc's centre.
                    const float dx =
                        static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4 - r;
                    const float dy =
                        static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4 - r;
                    if (dx * dx + dy * dy <= r * r) ++inside;
                }
            }
            // Coverage becomes alpha: 8 of 16 samples inside give 8 * 255 / 16 = 127, and all 16
            // give 255.
            const auto a = static_cast<std::uint32_t>(inside * 255 / 16);
            // Pixels outside the disc are white as well, with alpha 0, so that filtering does not
            // pull a dark rim into the edge.
            px[y * pitch + x] = (a << 24) | 0x00FFFFFFu;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (t != nullptr) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    corners_[radius] = t;
    return t;
}

// Writes straight into the target surface when there is one in the expected 32-bit format, else
// goes through the renderer. The caller must have set the renderer's draw colour and blend mode
// beforehand, because the fallbacks rely on them.
void ScenePainter::FillOutputRect(const SDL_Rect& r, Color color, std::uint8_t a) {
    SDL_Surface* s = target_;
    if (s == nullptr || s->format->format != SDL_PIXELFORMAT_RGB888) {
        SDL_RenderFillRect(renderer_, &r);
        return;
    }
    SDL_Rect bounds{0, 0, s->w, s->h};
    // Under the renderer's clip rectangle only the pixels inside it may change.
    if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &bounds);
    SDL_Rect clip;
    // Direct writes have no bounds check of their own, so the rectangle is cut to the surface or
    // to the clip here; with nothing left there is nothing to flush.
    if (!SDL_IntersectRect(&r, &bounds, &clip)) return;
    // What is queued lies under this rectangle.
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
        SDL_RenderFillRect(renderer_, &r);
        return;
    }
    auto* rows = static_cast<std::uint8_t*>(s->pixels);
    const std::uint32_t pixel = SDL_MapRGB(s->format, color.r, color.g, color.b);
    const RowBlend blend(color, a);
    for (int y = clip.y; y < clip.y + clip.h; ++y) {
        // The pitch counts bytes, so the row is found on the byte pointer first and clip.x is
        // added only after the cast to pixels.
        auto* p =
            reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * s->pitch) +
            clip.x;
        // Plain stores for an opaque fill: the renderer's own fill writes past the cache, and
        // the blends and copies that follow would read every pixel back from memory.
        if (a == 255)
            std::fill(p, p + clip.w, pixel);
        else
            blend.Apply(p, clip.w);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// Takes output pixels. A radius of 0, or a disc that could not be made, gives a plain rectangle.
void ScenePainter::FillOutputRounded(const SDL_Rect& r, int radius, Color color, float alpha) {
    if (r.w <= 0 || r.h <= 0) return;
    const std::uint8_t a = Mul(color.a, alpha);
    if (a == 0) return;
    // Half the shorter side is the limit, where the ends become semicircles: a 100 x 40 box with
    // radius 30 is drawn with 20.
    radius = std::clamp(radius, 0, std::min(r.w, r.h) / 2);
    // Set before any fill, since FillOutputRect may hand the rectangle to the renderer with
    // whatever state it has.
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, a);
    SDL_Texture* corner = radius > 0 ? CornerTexture(radius) : nullptr;
    if (corner == nullptr) {
        FillOutputRect(r, color, a);
        return;
    }
    // Three rectangles that do not overlap (so a translucent fill stays even) and four corners.
    const SDL_Rect middle{r.x + radius, r.y, r.w - 2 * radius, r.h};
    const SDL_Rect left{r.x, r.y + radius, radius, r.h - 2 * radius};
    const SDL_Rect right{r.x + r.w - radius, r.y + radius, radius, r.h - 2 * radius};
    if (middle.w > 0) FillOutputRect(middle, color, a);
    // At the largest radius for the height, nothing is left between the upper and lower corners:
    // in the 100 x 40 box with radius 20 the sides have height 0, and the middle and corners cover
    // it all.
    if (left.h > 0) {
        FillOutputRect(left, color, a);
        FillOutputRect(right, color, a);
    }
    // The disc is shared by all fills of this radius and keeps its last modulation, so both values
    // are set again before the copies.
    SDL_SetTextureColorMod(corner, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(corner, a);
    const SDL_Rect srcs[4] = {{0, 0, radius, radius},
                              {radius, 0, radius, radius},
                              {0, radius, radius, radius},
                              {radius, radius, radius, radius}};
    const SDL_Rect dsts[4] = {{r.x, r.y, radius, radius},
                              {r.x + r.w - radius, r.y, radius, radius},
                              {r.x, r.y + r.h - radius, radius, radius},
                              {r.x + r.w - radius, r.y + r.h - radius, radius, radius}};
    // These copies go through the renderer and may still be queued when the next direct fill
    // starts, which is why FillOutputRect flushes first.
    for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer_, corner, &srcs[i], &dsts[i]);
}

void ScenePainter::FillRounded(const ScreenRect& r, float radius, Color color, float alpha) {
    FillOutputRounded(ToOutput(r), static_cast<int>(std::lround(radius * box_.scale)), color,
                      alpha);
}

// A failed open is cached as null too, so a missing font file is not tried again on each paint.
// Open fonts are kept until the painter is destroyed.
TTF_Font* ScenePainter::Font(int px, bool bold) {
    const auto key = std::make_pair(px, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? ZK_FONT_BOLD_FILE : ZK_FONT_FILE, px);
    if (f != nullptr) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;
    return f;
}

// Holds one texture per owner address and renders again when any input differs. If a new object
// happens to get the address of a deleted one, the comparison keeps it from showing the old text.
ScenePainter::LabelTexture& ScenePainter::Label(const void* owner, const std::string& text, int px,
                                                Color color, bool bold, int align, int wrap) {
    LabelTexture& l = labels_[owner];
    // Stamped before the cache test, so a label that is merely reused also counts as in use for
    // EvictStale.
    l.lastUsed = paints_;
    if (l.texture != nullptr && l.text == text && l.px == px && l.color == color &&
        l.bold == bold && l.align == align && l.wrap == wrap) {
        return l;
    }
    if (l.texture != nullptr) SDL_DestroyTexture(l.texture);
    // The entry is reset with a null texture before anything can fail, so an early return never
    // leaves a pointer to the texture just destroyed.
    l = LabelTexture{text, px, color, bold, align, wrap, nullptr, 0, 0, paints_};
    TTF_Font* font = Font(px, bold);
    if (font == nullptr || text.empty()) return l;
    // Drawn white and coloured at copy time would lose the font's own edge blending on dark
    // backgrounds; render in the label's colour instead.
    const SDL_Color fg{color.r, color.g, color.b, 255};
    SDL_Surface* s = RenderWrappedText(font, text, fg, std::max(wrap, 1), align);
    if (s == nullptr) return l;
    l.texture = SDL_CreateTextureFromSurface(renderer_, s);
    l.w = s->w;
    l.h = s->h;
    SDL_FreeSurface(s);
    if (l.texture != nullptr) SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
    ++labelRenders_;
    return l;
}

// Finds or renders the texture and works out where it goes, without drawing it. DrawLabel,
// BoundsOf and TextBox all use it, so the reported place is the drawn one. On null, `placed` is
// left untouched.
SDL_Texture* ScenePainter::PlaceLabel(const void* owner, const std::string& text,
                                      const ScreenRect& r, const TextStyle& style, float scale,
                                      float padding, SDL_Rect& placed) {
    if (text.empty()) return nullptr;
    const float s = box_.scale * scale;
    // Clamped as a float, before rounding, so an extreme scale cannot overflow the integer. With a
    // letterbox scale of 0.5 and an object scale of 1, size 24 gives 12 pixels.
    const int px = static_cast<int>(std::lround(std::clamp(style.size * s, 1.0f, kMaxFontPixels)));
    const SDL_Rect out = ToOutput(r);
    const int pad =
        static_cast<int>(std::lround(std::clamp(padding * s, 0.0f, float{kMaxLabelSide})));
    // At least 1, even when the padding uses up the whole width: 200 pixels with a padding of 5
    // leave 190.
    const int wrap = std::clamp(out.w - 2 * pad, 1, kMaxLabelSide);
    const int align = AlignCode(style.align);
    LabelTexture& l = Label(owner, text, px, style.color, style.bold, align, wrap);
    if (l.texture == nullptr) return nullptr;
    SDL_Rect dst{0, 0, l.w, l.h};
    if (align == TTF_WRAPPED_ALIGN_LEFT)
        dst.x = out.x + pad;
    else if (align == TTF_WRAPPED_ALIGN_RIGHT)
        dst.x = out.x + out.w - pad - l.w;
    else
        dst.x = out.x + (out.w - l.w) / 2;
    // Centred text ignores the padding, which would cancel out. Text taller than its box spills
    // evenly: 60 pixels in a box of 40 start 10 above its top.
    if (style.valign == "top")
        dst.y = out.y + pad;
    else if (style.valign == "bottom")
        dst.y = out.y + out.h - pad - l.h;
    else
        dst.y = out.y + (out.h - l.h) / 2;
    placed = dst;
    return l.texture;
}

void ScenePainter::DrawLabel(const void* owner, const std::string& text, const ScreenRect& r,
                             const TextStyle& style, float scale, float alpha, float padding,
                             float shade) {
    SDL_Rect dst{};
    SDL_Texture* t = PlaceLabel(owner, text, r, style, scale, padding, dst);
    if (t == nullptr) return;
    // Darkened at copy time: the texture keeps the label's own colour, so a press makes none.
    const std::uint8_t dim = Mul(255, shade);
    SDL_SetTextureColorMod(t, dim, dim, dim);
    // Set at each draw because the modulation stays on the cached texture from one paint to the
    // next.
    SDL_SetTextureAlphaMod(t, Mul(style.color.a, alpha));
    SDL_RenderCopy(renderer_, t, nullptr, &dst);
}

// Works in logical pixels: the font is opened at the style's own size, without the letterbox
// scale. Empty text or a missing font measures zero.
Vec2 ScenePainter::MeasureText(const std::string& text, const TextStyle& style, float wrapWidth) {
    if (text.empty()) return Vec2{};
    TTF_Font* font = Font(std::max(1, static_cast<int>(std::lround(style.size))), style.bold);
    if (font == nullptr) return Vec2{};
    // Laid out exactly as a label is, so the size is the drawn one.
    const int wrap = static_cast<int>(std::clamp(std::lround(wrapWidth), 1L, long{kMaxLabelSide}));
    const SDL_Point size = WrappedTextSize(font, text, wrap, AlignCode(style.align));
    return Vec2{static_cast<float>(size.x), static_cast<float>(size.y)};
}

// Text, size and weight make the slot, so the same word at 22 and at 40 keeps two textures. Colour
// and width are not part of it: two uses that differ just in those share a slot, and Label renders
// again at each switch between them.
void ScenePainter::DrawText(const std::string& text, const ScreenRect& r, const TextStyle& style,
                            float alpha) {
    // Texts of the overlays: cached by their text, so a countdown makes one texture a second.
    // The map node's address is the texture's key in the label cache.
    const char& slot =
        freeTexts_[text + '\x1f' + std::to_string(style.size) + (style.bold ? "b" : "")];
    DrawLabel(&slot, text, r, style, 1.0f, alpha, 0.0f);
}

// The requested size steers vector art alone; other images load at their own size, which is why
// the real one comes back in outW and outH. They are not written when the image is missing.
SDL_Texture* ScenePainter::SpriteTexture(const std::string& name, int w, int h, int& outW,
                                         int& outH) {
    const auto key = std::make_tuple(name, w, h);
    auto it = sprites_.find(key);
    if (it != sprites_.end()) {
        it->second.lastUsed = paints_;
        outW = it->second.w;
        outH = it->second.h;
        return it->second.texture;
    }
    // Looked up by name without the size, so an image that was not found or could not be decoded
    // is not searched for again at another size.
    if (missingSprites_.contains(name)) return nullptr;
    SDL_Surface* s = nullptr;
    const std::string path = FindImage(imageDir_, name);
    if (SDL_RWops* rw = path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb")) {
        // Vector art is rasterised at the size it is drawn, so it stays sharp.
        s = path.ends_with(".svg") ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (s == nullptr) {
        // Covers both a file that is absent and one that does not decode.
        missingSprites_[name] = true;
        return nullptr;
    }
    SpriteEntry e;
    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.w = s->w;
    e.h = s->h;
    e.lastUsed = paints_;
    SDL_FreeSurface(s);
    if (e.texture != nullptr) {
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    }
    sprites_[key] = e;
    outW = e.w;
    outH = e.h;
    return e.texture;
}

// Fits the image inside the rectangle with its proportions kept, and centres it. A 50 x 50 bitmap
// in a 200 x 100 box is scaled by 2 to 100 x 100 and starts 50 from the left.
void ScenePainter::DrawSprite(const std::string& name, const ScreenRect& r, float alpha,
                              const Color* tint) {
    const SDL_Rect out = ToOutput(r);
    if (out.w <= 0 || out.h <= 0) return;
    // Square art in a square box is the common case; rasterise at the box's smaller side.
    const int side = std::min(out.w, out.h);
    int tw = 0;
    int th = 0;
    SDL_Texture* t = SpriteTexture(name, side, side, tw, th);
    if (t == nullptr || tw <= 0 || th <= 0) return;
    const float fit = std::min(static_cast<float>(out.w) / static_cast<float>(tw),
                               static_cast<float>(out.h) / static_cast<float>(th));
    const int dw = static_cast<int>(std::lround(static_cast<float>(tw) * fit));
    const int dh = static_cast<int>(std::lround(static_cast<float>(th) * fit));
    const SDL_Rect dst{out.x + (out.w - dw) / 2, out.y + (out.h - dh) / 2, dw, dh};
    // The texture is shared by objects with the same sprite and size, so the untinted case must
    // reset to white or it would inherit the last tint.
    if (tint != nullptr)
        SDL_SetTextureColorMod(t, tint->r, tint->g, tint->b);
    else
        SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, Mul(tint != nullptr ? tint->a : 255, alpha));
    SDL_RenderCopy(renderer_, t, nullptr, &dst);
}

// Paints back to front: material, shadow, outline, face, sprite, label. Colours fill the face,
// while sprite and label are placed in the whole rectangle. Whatever is drawn outside these areas
// must also be added to BoundsOf.
void ScenePainter::PaintObject(const SceneObject& o, const DrawnAs& as) {
    const float alpha = as.alpha;
    const ScreenRect whole = RectOf(o);
    // The colour box may be smaller than the rectangle: a touch target larger than its face.
    const ScreenRect r = FaceOf(o, whole);
    const float radius = o.cornerRadius * UnitOf(o);
    if (o.hasRenderer && o.material != nullptr)
        FillRounded(r, radius, Shaded(o.material->color, as.shade), alpha);
    if (o.imageColor) {
        if (const std::string* sh = StyleOf(o, "shadow"); sh != nullptr && *sh == "true") {
            // BoundsOf repeats this offset of 6 times the scale; the two must change together.
            const float d = 6.0f * o.scale;
            FillRounded(ScreenRect{r.x, r.y - d, r.w, r.h}, radius, Color{0, 0, 0, 70}, alpha);
        }
        const Color face = Shaded(*o.imageColor, as.shade);
        Color outline;
        if (StyleColor(o, "outline", outline)) {
            const float width = StyleNumber(o, "outline-width", 3.0f);
            // The outline is a full shape with the face laid over it, inset by the width, so a
            // translucent face lets the outline colour through. Taking the width off the radius
            // keeps the corners concentric: 20 with a width of 3 gives 17 inside.
            FillRounded(r, radius, Shaded(outline, as.shade), alpha);
            const ScreenRect inner{r.x + width, r.y + width, r.w - 2 * width, r.h - 2 * width};
            FillRounded(inner, std::max(0.0f, radius - width), face, alpha);
        } else {
            FillRounded(r, radius, face, alpha);
        }
    }
    if (!o.sprite.empty()) {
        Color tint{255, 255, 255, 255};
        // A held object without a tint still needs one: white shaded by 0.78 becomes 199 in each
        // channel and darkens the image.
        const bool tinted = StyleColor(o, "tint", tint) || as.shade != 1.0f;
        tint = Shaded(tint, as.shade);
        DrawSprite(o.sprite, whole, alpha, tinted ? &tint : nullptr);
    }
    if (o.label && !o.label->text.empty()) {
        DrawLabel(&o, o.label->text, whole, LabelStyle(o), UnitOf(o), alpha,
                  StyleNumber(o, "padding", 0.0f), as.shade);
    }
}

// The object must have a label; it is read here without a check, so callers test for it first.
TextStyle ScenePainter::LabelStyle(const SceneObject& o) {
    TextStyle st;
    st.size = o.label->fontSize;
    st.color = o.label->color;
    st.bold = o.label->bold;
    st.align = o.label->align;
    if (const std::string* v = StyleOf(o, "valign")) st.valign = *v;
    return st;
}

// The output rectangle that holds what PaintObject draws, under the current letterbox. It may
// render the label, as only the laid out text tells its height.
SDL_Rect ScenePainter::BoundsOf(const SceneObject& o) {
    SDL_Rect bounds{0, 0, 0, 0};
    const auto grow = [&bounds](const SDL_Rect& r) {
        // Empty parts are skipped so that they neither start the union nor stretch it towards
        // their position.
        if (r.w <= 0 || r.h <= 0) return;
        if (SDL_RectEmpty(&bounds))
            bounds = r;
        else
            SDL_UnionRect(&bounds, &r, &bounds);
    };
    const ScreenRect whole = RectOf(o);
    const ScreenRect r = FaceOf(o, whole);
    // The whole rectangle counts even when the face is smaller, because the sprite and label use
    // it.
    grow(ToOutput(whole));
    // The shadow falls below the face.
    grow(ToOutput(ScreenRect{r.x, r.y - 6.0f * o.scale, r.w, r.h}));
    if (o.label && !o.label->text.empty()) {
        // A label may be taller than its rectangle.
        SDL_Rect placed{};
        if (PlaceLabel(&o, o.label->text, whole, LabelStyle(o), UnitOf(o),
                       StyleNumber(o, "padding", 0.0f), placed) != nullptr)
            grow(placed);
    }
    // An object without area stays empty; the margin would turn it into a 4 x 4 patch.
    if (SDL_RectEmpty(&bounds)) return bounds;
    // A pixel of room for rounding and smoothed edges.
    return SDL_Rect{bounds.x - 2, bounds.y - 2, bounds.w + 4, bounds.h + 4};
}

// Pairs the hash of each drawn object with its bounds. Comparing two such maps shows which objects
// changed, came or went, and the bounds from both are the areas to repaint.
std::map<const SceneObject*, DrawnObject> ScenePainter::DrawnObjects(const Scene& scene) {
    std::map<const SceneObject*, DrawnObject> drawn;
    ForEachDrawn(scene, [&](const SceneObject& o, const DrawnAs& as) {
        drawn[&o] = DrawnObject{ObjectLook(o, as), BoundsOf(o)};
    });
    return drawn;
}

void ScenePainter::Paint(const Scene& scene) {
    // Advanced before drawing, so that textures used in this paint, and in the overlays after it,
    // carry the new number.
    ++paints_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The game's navy behind everything (also the letterbox bars), so a scene without a
    // background still looks like the game.
    SDL_SetRenderDrawColor(renderer_, 0x1B, 0x24, 0x40, 255);
    if (SDL_RenderIsClipEnabled(renderer_))
        SDL_RenderFillRect(renderer_, nullptr);  // a clear would ignore the clip
    else
        SDL_RenderClear(renderer_);

    ForEachDrawn(scene, [this](const SceneObject& o, const DrawnAs& as) { PaintObject(o, as); });
    // Runs after the objects, when those drawn in this paint already carry a fresh stamp.
    EvictStale();
}

// The order matters: the opaque video cover hides the banner and the scene, and the notice comes
// last so that it shows over both.
void ScenePainter::PaintOverlays(const Overlays& ov) {
    if (ov.banner && ov.bannerHeight > 0.0f) {
        const ScreenRect strip{0, 0, kScreenWidth, ov.bannerHeight};
        FillRounded(strip, 0, Color{0xF5, 0xF1, 0xE6, 255});
        FillRounded(ScreenRect{0, ov.bannerHeight - 2, kScreenWidth, 2}, 0,
                    Color{0x9A, 0xA6, 0xC8, 255});
        TextStyle st;
        st.size = 22;
        st.color = Color{0x1B, 0x24, 0x40, 255};
        st.bold = true;
        DrawText("Advertisement", strip, st);
    }
    if (ov.covering) {
        FillRounded(ScreenRect{0, 0, kScreenWidth, kScreenHeight}, 0, Color{0x0B, 0x16, 0x30, 255});
        FillRounded(ScreenRect{80, 420, 560, 440}, 28, Color{0x2A, 0x35, 0x58, 255});
        TextStyle title;
        title.size = 40;
        title.bold = true;
        title.color = Color{0xFF, 0xFF, 0xFF, 255};
        DrawText("Advertisement", ScreenRect{80, 740, 560, 80}, title);
        TextStyle count;
        count.size = 120;
        count.bold = true;
        count.color = Color{0xFF, 0xD1, 0x66, 255};
        // The number gives way to a symbol at zero, together with the caption below.
        DrawText(ov.secondsLeft > 0 ? std::to_string(ov.secondsLeft) : "\xE2\x9C\x93",
                 ScreenRect{80, 540, 560, 200}, count);
        TextStyle caption;
        caption.size = 24;
        caption.color = Color{0x9A, 0xA6, 0xC8, 255};
        DrawText(ov.secondsLeft > 0 ? "Your reward is on its way" : "Reward earned",
                 ScreenRect{80, 460, 560, 60}, caption);
        if (ov.close.w > 0 && ov.close.h > 0) {
            // Half the shorter side as radius makes a square button a circle.
            FillRounded(ov.close, std::min(ov.close.w, ov.close.h) / 2,
                        Color{0xEF, 0x47, 0x6F, 255});
            TextStyle x;
            x.size = ov.close.h * 0.5f;
            x.bold = true;
            x.color = Color{0xFF, 0xFF, 0xFF, 255};
            DrawText("\xC3\x97", ov.close, x);
        }
    }
    if (!ov.notice.empty() && ov.noticeAlpha > 0.0f) {
        const ScreenRect box = NoticeBox(ov);
        FillRounded(box, 24, Color{0x0B, 0x16, 0x30, 230}, ov.noticeAlpha);
        const ScreenRect inner{box.x + kNoticePadding, box.y, box.w - 2 * kNoticePadding, box.h};
        DrawText(ov.notice, inner, NoticeStyle(), ov.noticeAlpha);
    }
}

// Shared by measuring in NoticeBox and drawing in PaintOverlays; separate styles would let the
// text outgrow its box.
TextStyle ScenePainter::NoticeStyle() {
    TextStyle st;
    st.size = 22;
    st.color = Color{0xE8, 0xEC, 0xF8, 255};
    return st;
}

// Centres the notice in its place if that has an area, else near the bottom of the screen. The
// width is settled first, since the line breaks and with them the height depend on it.
ScreenRect ScenePainter::NoticeBox(const Overlays& ov) {
    const ScreenRect& place = ov.noticePlace;
    const bool placed = place.w > 0.0f && place.h > 0.0f;
    const float w = placed ? std::min(kNoticeWidth, place.w) : kNoticeWidth;
    // As tall as its lines need, never less than one comfortable row.
    const Vec2 text = MeasureText(ov.notice, NoticeStyle(), w - 2 * kNoticePadding);
    // A place 60 high lowers the minimum from 90 to 60, but longer text still makes the box taller
    // than the place, and it then extends evenly above and below.
    const float h =
        std::max(placed ? std::min(90.0f, place.h) : 90.0f, text.y + 2 * kNoticePadding);
    if (placed) return ScreenRect{place.x + (place.w - w) / 2, place.y + (place.h - h) / 2, w, h};
    // Keeps clear of the banner: with one 100 high the notice starts at 124, without one at 40.
    const float bottom = ov.banner ? ov.bannerHeight + 24 : 40;
    return ScreenRect{(kScreenWidth - w) / 2, bottom, w, h};
}

// Undoes ToOutput for the placed label: takes off the letterbox offset, divides by the scale and
// flips y. At scale 0.5 without offset, a label at y 100 and 20 high has its top 200 below the
// screen's top and is 40 high. Without text or a texture the result is empty.
ScreenRect ScenePainter::TextBox(const SceneObject& o) {
    if (!o.label || o.label->text.empty()) return ScreenRect{};
    SDL_Rect out{};
    if (PlaceLabel(&o, o.label->text, RectOf(o), LabelStyle(o), UnitOf(o),
                   StyleNumber(o, "padding", 0.0f), out) == nullptr)
        return ScreenRect{};
    const float s = box_.scale;
    const float w = static_cast<float>(out.w) / s;
    const float h = static_cast<float>(out.h) / s;
    const float top = static_cast<float>(out.y - box_.offsetY) / s;
    return ScreenRect{static_cast<float>(out.x - box_.offsetX) / s, kScreenHeight - top - h, w, h};
}

// The last shown match in tree order wins. With none the rectangle stays empty, which NoticeBox
// takes as no place given.
ScreenRect NoticePlace(const Scene& scene) {
    ScreenRect place;
    for (const auto& o : scene.objects) {
        const std::string* v = StyleOf(*o, "notice-place");
        if (v != nullptr && *v == "true" && o->ShownInHierarchy()) place = RectOf(*o);
    }
    return place;
}

void ScenePainter::EvictStale() {
    // Sweeping on each 120th paint lets a texture go 601 to 720 paints after its last use. One
    // last used at paint 130 survives the sweep at 720 (590 paints) and goes at 840 (710).
    if (paints_ % 120 != 0) return;
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (paints_ - it->second.lastUsed > kStalePaints) {
            // The map entry does not free its texture, so it is destroyed before the entry is
            // erased.
            SDL_DestroyTexture(it->second.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
    // Has to follow the label sweep: a slot's address is the label's key, so a slot may go only
    // once its label has. Freed earlier, its address could be reused while the old entry still
    // stands under it.
    for (auto it = freeTexts_.begin(); it != freeTexts_.end();) {
        if (!labels_.contains(&it->second)) {
            it = freeTexts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (paints_ - it->second.lastUsed > kStalePaints) {
            SDL_DestroyTexture(it->second.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zk

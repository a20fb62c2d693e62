#pragma once

// Draws a scene tree with an SDL renderer: the same code serves the window (hardware
// renderer, possibly at a higher pixel density) and the software screen of the headless mode.
//
// What gets drawn, per shown object in tree order (parents under their children):
//   renderer material  a rectangle of the material's colour
//   color / radius     a rounded rectangle
//   sprite             resources/images/NAME.svg or NAME.png, fitted into the rectangle
//   text               the label, wrapped and aligned in the rectangle
// An object's alpha multiplies down to its children. Extra scene attributes the painter reads
// (SceneObject::style), declared in kStyleAttributes (scene.h) so the loader refuses others:
//   outline="#RRGGBB" outline-width="3"  a border inside the rounded rectangle
//   shadow="true"                        a soft drop shadow under the rectangle
//   valign="top|center|bottom"           vertical placement of the text (default center)
//   tint="#RRGGBB"                       colours a sprite (white art becomes that colour)
//   padding="12"                         text inset from the rectangle's sides
//   opacity="0.3"                        a fixed alpha, multiplied with the animated one
//   face-width="72" face-height="72"     the colour box (with its shadow and outline) drawn at
//                                        this size, centred in a larger rectangle; the text
//                                        and sprite still use the whole rectangle
//   notice-place="true"                  draws nothing: the free space where the window's
//                                        notice goes while the object shows (NoticePlace)

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/scene.h"
#include "platform/sdl/scene_look.h"
#include "platform/sdl/text_layout.h"

namespace zk {

// What the desktop services put on top of the scene: a covering video ad with its countdown
// and close button, a banner strip at the bottom, a short notice.
struct Overlays {
    bool covering = false;
    int secondsLeft = 0;
    ScreenRect close;
    bool banner = false;
    float bannerHeight = 0.0f;
    std::string notice;
    float noticeAlpha = 1.0f;
    // Where the scene leaves room for the notice (NoticePlace); none when empty.
    ScreenRect noticePlace;
};

// Where logical 720 x 1280 lands in the renderer's output: output = logical * scale + offset
// (output pixels, origin top left).
struct Letterbox {
    float scale = 1.0f;
    int offsetX = 0;
    int offsetY = 0;
    // The largest 720 x 1280 fit centred in an output of that size.
    static Letterbox Fit(int outputWidth, int outputHeight);
};

struct TextStyle {
    float size = 28.0f;  // logical pixels
    Color color{255, 255, 255, 255};
    bool bold = false;
    std::string align = "center";
    std::string valign = "center";
};

// What one shown object draws: how it looks (ObjectLook: equal hashes, same pixels) and the
// output pixels it may touch.
struct DrawnObject {
    std::uint64_t look = 0;
    SDL_Rect bounds{0, 0, 0, 0};
};

class ScenePainter {
public:
    // `imageDir` holds the sprites. The renderer stays the caller's.
    ScenePainter(SDL_Renderer* renderer, std::string imageDir);
    ~ScenePainter();
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;

    void SetLetterbox(const Letterbox& box) { box_ = box; }
    const Letterbox& GetLetterbox() const { return box_; }

    // The surface a software renderer draws into. Translucent rectangles are then blended on
    // its pixels directly, with the renderer's own arithmetic (the same pixels), several times
    // faster than the renderer's per-pixel blend: a full-screen dim is a million pixels.
    void SetSoftwareTarget(SDL_Surface* surface) { target_ = surface; }

    // Clears the output (navy bars outside the letterbox) and draws the scene. Under the
    // renderer's clip rectangle only the pixels inside it change.
    void Paint(const Scene& scene);
    // The objects Paint would draw, by object, each with its look as SceneSignature hashes it.
    std::map<const SceneObject*, DrawnObject> DrawnObjects(const Scene& scene);
    void PaintOverlays(const Overlays& overlays);

    // Primitives in logical pixels (origin bottom left).
    void FillRounded(const ScreenRect& r, float radius, Color color, float alpha = 1.0f);
    void DrawText(const std::string& text, const ScreenRect& r, const TextStyle& style,
                  float alpha = 1.0f);
    void DrawSprite(const std::string& name, const ScreenRect& r, float alpha = 1.0f,
                    const Color* tint = nullptr);
    // The size, in logical pixels, of `text` drawn in this style and wrapped at `wrapWidth`
    // (a label's wrap width is its rectangle's width less twice its padding).
    Vec2 MeasureText(const std::string& text, const TextStyle& style, float wrapWidth);

    // Where the label of a shown object draws its text, in logical pixels; empty without text.
    ScreenRect TextBox(const SceneObject& o);

    // The notice's box and text style: centred in the notice place, or above the bottom edge
    // (and the banner) without one; the box grows to hold every line of the notice.
    static constexpr float kNoticeWidth = 600.0f;
    static constexpr float kNoticePadding = 22.0f;
    static TextStyle NoticeStyle();
    ScreenRect NoticeBox(const Overlays& overlays);

    // Label textures made so far (a label's texture is made again only when its text, size,
    // colour, weight, alignment or width changes).
    long LabelRenders() const { return labelRenders_; }

private:
    struct LabelTexture {
        std::string text;
        int px = 0;
        Color color;
        bool bold = false;
        int align = 0;
        int wrap = 0;
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        long lastUsed = 0;
    };

    void PaintObject(const SceneObject& o, const DrawnAs& as);
    // The output pixels the object may touch.
    SDL_Rect BoundsOf(const SceneObject& o);
    SDL_Rect ToOutput(const ScreenRect& r) const;
    void FillOutputRounded(const SDL_Rect& r, int radius, Color color, float alpha);
    // One rectangle in the colour and blend mode already set; `a` is the colour's alpha.
    void FillOutputRect(const SDL_Rect& r, Color color, std::uint8_t a);
    SDL_Texture* CornerTexture(int radius);
    TTF_Font* Font(int px, bool bold);
    // The cached texture of a text, made again when what it shows changes.
    LabelTexture& Label(const void* owner, const std::string& text, int px, Color color, bool bold,
                        int align, int wrap);
    // The label's texture and where it goes, or null when nothing is drawn.
    SDL_Texture* PlaceLabel(const void* owner, const std::string& text, const ScreenRect& r,
                            const TextStyle& style, float scale, float padding, SDL_Rect& placed);
    static TextStyle LabelStyle(const SceneObject& o);
    // `shade` darkens the text (a held button's caption).
    void DrawLabel(const void* owner, const std::string& text, const ScreenRect& r,
                   const TextStyle& style, float scale, float alpha, float padding,
                   float shade = 1.0f);
    SDL_Texture* SpriteTexture(const std::string& name, int w, int h, int& outW, int& outH);
    void EvictStale();

    SDL_Renderer* renderer_;
    SDL_Surface* target_ = nullptr;
    std::string imageDir_;
    Letterbox box_;
    std::map<int, SDL_Texture*> corners_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<const void*, LabelTexture> labels_;
    std::map<std::string, char> freeTexts_;  // overlay texts; values are only keys
    struct SpriteEntry {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        long lastUsed = 0;
    };
    std::map<std::tuple<std::string, int, int>, SpriteEntry> sprites_;
    std::map<std::string, bool> missingSprites_;
    long paints_ = 0;
    long labelRenders_ = 0;
};

// Sets SDL's hints and initialises the libraries the painter needs (video when asked, fonts,
// images). Safe to call again. Returns false with the reason in `error`.
bool InitSdl(bool video, std::string& error);

// The rectangle of the last shown object marked notice-place, in logical pixels; empty when
// none shows.
ScreenRect NoticePlace(const Scene& scene);

}  // namespace zk

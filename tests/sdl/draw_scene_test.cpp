/*
 * Parses a sample scene, draws it with the software screen and checks the outcome by its pixels,
 * by the count of rendered labels and by the PNG saved to disk. The fixture parses the scene
 * afresh for each test, so a test may change objects before or between draws. Pixels come from a
 * frame captured after Draw, or from the saved file decoded back into an Image. The last test
 * needs no scene: it shrinks a small image built by hand.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../pixels.h"
#include "platform/component.h"
#include "platform/fakes/fakes.h"
#include "platform/files.h"
#include "platform/scene_file.h"
#include "platform/sdl/software_screen.h"

namespace zk {
namespace {

// A failed read is recorded as a test failure but does not stop here: the caller still gets
// whatever the text holds.
std::string SampleText() {
    std::string text;
    EXPECT_TRUE(ReadFile(std::string(ZK_SOURCE_DIR) + "/tests/sdl/scenes/Sample.xml", text));
    return text;
}

class DrawSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        loaded_ = ParseScene(SampleText(), "Sample.xml", registry_, Services{});
        scene_ = loaded_.scene.get();
    }
    Vec2 Center(const char* name) {
        const Vec3 c = scene_->FindAny(name)->ScreenCenter();
        return Vec2{c.x, c.y};
    }
    // How many pixels of the object's rectangle differ from `plain`.
    int Differing(const Image& img, const char* name, Rgb plain) {
        // The name must be one the scene holds, as the object is used right away.
        const SceneObject* o = scene_->FindAny(name);
        const Vec3 c = o->ScreenCenter();
        const Vec2 s = o->ScreenSize();
        const float in = o->cornerRadius + 1;  // clear of the rounded corners
        int n = 0;
        // Both ranges stop before the far edge. With a centre at 360, a width of 600 and a corner
        // radius of 24, the inset is 25 and x runs from 85 to 634.
        for (int y = static_cast<int>(c.y - s.y / 2 + in); float(y) < c.y + s.y / 2 - in; ++y) {
            for (int x = static_cast<int>(c.x - s.x / 2 + in); float(x) < c.x + s.x / 2 - in; ++x) {
                if (!Near(PixelAt(img, Vec2{float(x), float(y)}), plain, 8)) ++n;
            }
        }
        return n;
    }

    // Declared before loaded_, so it is destroyed after the scene that was parsed with it.
    ComponentRegistry registry_;
    LoadedScene loaded_;
    // Borrowed from loaded_, which keeps the scene alive.
    Scene* scene_ = nullptr;
    SoftwareScreen screen_;
};

TEST_F(DrawSceneTest, ObjectsShowTheirColoursAtTheirCentres) {
    // Half white and half navy should give 141, 145, 159. The check below allows 4 either way,
    // since 0.5 has no exact eight-bit value (127.5 of 255).
    scene_->FindAny("Faded")->alpha = 0.5f;
    screen_.Draw(*scene_);
    const auto img = screen_.CaptureFrame();
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 720);
    ASSERT_EQ(img->height, 1280);
    EXPECT_TRUE(Near(PixelAt(*img, Center("Slot")), {0xFF, 0xD1, 0x66}));
    EXPECT_TRUE(Near(PixelAt(*img, Center("Swatch")), {0x3A, 0x86, 0xFF}));  // renderer material
    EXPECT_TRUE(Near(PixelAt(*img, Vec2{20, 20}), {0x1B, 0x24, 0x40}));      // background
    // Half-transparent white over navy.
    EXPECT_TRUE(Near(PixelAt(*img, Center("Faded")),
                     {(0xFF + 0x1B) / 2, (0xFF + 0x24) / 2, (0xFF + 0x40) / 2}, 4));
    // A hidden object leaves the background visible.
    EXPECT_TRUE(Near(PixelAt(*img, Center("Hidden")), {0x1B, 0x24, 0x40}));
    // Rounded corners: the panel's very corner pixel is the background, not the panel.
    const SceneObject* panel = scene_->FindAny("Panel");
    const Vec3 pc = panel->ScreenCenter();
    EXPECT_TRUE(Near(PixelAt(*img, Vec2{pc.x - 299, pc.y + 199}), {0x1B, 0x24, 0x40}));
    // 49 pixels further in on both axes, past the rounding, the panel's own colour must show.
    EXPECT_TRUE(Near(PixelAt(*img, Vec2{pc.x - 250, pc.y + 150}), {0x2A, 0x35, 0x58}));
}

TEST_F(DrawSceneTest, LabelsDrawTextInsideTheirRectangles) {
    screen_.Draw(*scene_);
    const auto img = screen_.CaptureFrame();
    ASSERT_TRUE(img);
    // The colour passed in is the one behind the label, so the pixels counted are ink.
    EXPECT_GT(Differing(*img, "Title", {0x2A, 0x35, 0x58}), 200);
    EXPECT_GT(Differing(*img, "Cell", {0xF5, 0xF1, 0xE6}), 100);
    EXPECT_EQ(Differing(*img, "Slot", {0xFF, 0xD1, 0x66}), 0);  // empty text draws nothing
    // The long hint wraps into more than one line of its rectangle.
    const SceneObject* hint = scene_->FindAny("Hint");
    const Vec3 c = hint->ScreenCenter();
    int rowsWithInk = 0;
    for (int y = static_cast<int>(c.y - 60); float(y) < c.y + 60; ++y) {
        for (int x = 60; x < 660; ++x) {
            // The wider tolerance of 30 leaves out faint traces of ink. The first hit ends the
            // row, so a row counts once however much ink it has.
            if (!Near(PixelAt(*img, Vec2{float(x), float(y)}), {0x1B, 0x24, 0x40}, 30)) {
                ++rowsWithInk;
                break;
            }
        }
    }
    EXPECT_GT(rowsWithInk, 30);  // one line of 22 px text inks about 17 rows
}

TEST_F(DrawSceneTest, ALabelIsRenderedAgainOnlyWhenItChanges) {
    screen_.Draw(*scene_);
    // The count runs on over all draws. The new text makes it 5, then a colour and a font size
    // changed on two other labels make it 7 after a single draw.
    const long first = screen_.Painter().LabelRenders();
    EXPECT_EQ(first, 4);                             // Title, Cell, Hint, PlayButton
    scene_->FindAny("Cell")->localPosition.x += 10;  // moving keeps the texture
    screen_.Draw(*scene_);
    EXPECT_EQ(screen_.Painter().LabelRenders(), first);
    scene_->FindAny("Cell")->label->text = "3";
    screen_.Draw(*scene_);
    EXPECT_EQ(screen_.Painter().LabelRenders(), first + 1);
    scene_->FindAny("Title")->label->color = Color{255, 0, 0, 255};
    scene_->FindAny("Hint")->label->fontSize = 24;
    screen_.Draw(*scene_);
    EXPECT_EQ(screen_.Painter().LabelRenders(), first + 3);
}

TEST_F(DrawSceneTest, ScreenshotIsA24BitPngThatASecondCaptureReplacesWhole) {
    const std::string dir = ::testing::TempDir() + "/zk-capture-test";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/shot.png";
    screen_.Draw(*scene_);
    ASSERT_TRUE(screen_.SavePng(path));
    const auto firstSize = std::filesystem::file_size(path);

    // Without the panel the second picture compresses to another size, which shows that the file
    // was really replaced.
    scene_->FindAny("Panel")->shown = false;
    screen_.Draw(*scene_);
    ASSERT_TRUE(screen_.SavePng(path));
    EXPECT_NE(std::filesystem::file_size(path), firstSize);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // 33 bytes are the 8-byte PNG signature and the whole 25-byte IHDR chunk, so the offsets read
    // below exist.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes[1], 'P');
    // IHDR: width, height, bit depth 8, colour type 2 (RGB, no alpha).
    auto be32 = [&](int at) {
        // PNG stores numbers with the highest byte first: 720 is 0, 0, 2, 208, and 2 * 256 + 208 =
        // 720.
        return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    EXPECT_EQ(be32(16), 720);
    EXPECT_EQ(be32(20), 1280);
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], 2);

    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr);
    // Converted so that each pixel is three bytes in red, green, blue order, whatever format the
    // loader chose.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    Image decoded{rgb->w, rgb->h, {}};
    for (int y = 0; y < rgb->h; ++y) {
        // Rows may be padded, so the step is the pitch while only the width * 3 bytes of pixels
        // are copied.
        const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) +
                          static_cast<std::ptrdiff_t>(y) * rgb->pitch;
        decoded.rgb.insert(decoded.rgb.end(), row, row + static_cast<std::ptrdiff_t>(rgb->w) * 3);
    }
    SDL_FreeSurface(rgb);
    // The second picture: the panel is gone, the slot's place shows the background.
    EXPECT_TRUE(Near(PixelAt(decoded, Center("Slot")), {0x1B, 0x24, 0x40}));
    std::filesystem::remove_all(dir);
}

TEST_F(DrawSceneTest, SavingIntoAFolderThatCannotExistFails) {
    screen_.Draw(*scene_);
    std::string error;
    // /proc is the kernel's own file system, where no folder can be made even by root.
    EXPECT_FALSE(screen_.SavePng("/proc/zk-no-such/shot.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST(ImageResize, AveragesTheSourcePixelsItCovers) {
    Image img{4, 2, {}};
    for (int i = 0; i < 8; ++i) {
        // The width is even, so columns alternate between 0 and 200 in both rows. Each result
        // pixel covers two by two of them: (0 + 200 + 0 + 200) / 4 = 100.
        const std::uint8_t v = (i % 2 == 0) ? 0 : 200;
        img.rgb.insert(img.rgb.end(), {v, v, v});
    }
    const Image half = ResizeImage(img, 2, 1);
    ASSERT_EQ(half.rgb.size(), 6u);
    // Bytes 0 and 3 are the red values of the two result pixels.
    EXPECT_EQ(half.rgb[0], 100);
    EXPECT_EQ(half.rgb[3], 100);
}

}  // namespace
}  // namespace zk

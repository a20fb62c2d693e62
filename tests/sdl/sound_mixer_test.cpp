/*
 * Tests MixerSound without sound hardware by choosing SDL's audio driver through the environment.
 * Each test declares the AudioDriver first, then the log and the mixer: SDL reads the variable
 * when audio is opened, and the reverse order of destruction ends the mixer before the old value
 * returns. The checks go by the mixer's own counts of started plays and cached clips, as nothing
 * can be heard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/fakes/fakes.h"
#include "platform/sdl/sound.h"

namespace zk {
namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        had_ = old != nullptr;
        // Copied before setenv, which may invalidate the pointer from getenv. had_ keeps a
        // variable that was set but empty apart from one that was not set.
        if (had_) old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        if (had_)
            setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    bool had_ = false;
    std::string old_;
};

const SoundClip kClick{"click", 880.0f, 0.08f};

TEST(MixerSound, NoDeviceIsSilentAndSafe) {
    // SDL has no driver of this name, so opening the device fails.
    AudioDriver driver("none");
    MemoryLog log;
    MixerSound sound(log);
    EXPECT_FALSE(sound.DeviceOpen());
    EXPECT_EQ(log.Count("sound:"), 1) << "says once why nothing plays";
    sound.PlayOneShot(kClick, false);
    sound.PlayOneShot(kClick, true);
    EXPECT_EQ(sound.PlaysStarted(), 0);
}

TEST(MixerSound, DummyDeviceHonoursMuteAndCachesClips) {
    AudioDriver driver("dummy");
    MemoryLog log;
    MixerSound sound(log);
    if (!sound.DeviceOpen()) GTEST_SKIP() << "this SDL has no dummy audio driver";
    sound.PlayOneShot(kClick, true);
    EXPECT_EQ(sound.PlaysStarted(), 0);
    EXPECT_EQ(sound.CachedClips(), 0u) << "a muted clip is not even made";
    sound.PlayOneShot(kClick, false);
    sound.PlayOneShot(kClick, false);  // on top of the first
    EXPECT_EQ(sound.PlaysStarted(), 2);
    // The same clip played twice is made once; a different one adds a second entry.
    EXPECT_EQ(sound.CachedClips(), 1u);
    sound.PlayOneShot(SoundClip{"low", 440.0f, 0.2f}, false);
    EXPECT_EQ(sound.CachedClips(), 2u);
    EXPECT_EQ(sound.PlaysStarted(), 3);
}

TEST(MixerSound, OddClipsDoNotCrash) {
    AudioDriver driver("dummy");
    MemoryLog log;
    MixerSound sound(log);
    // NaN makes every ordered comparison false, so a check such as x <= 0 does not catch it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const SoundClip& clip : {SoundClip{"empty", 880.0f, 0.0f}, SoundClip{"neg", -5.0f, -1.0f},
                                  SoundClip{"nan", nan, nan}, SoundClip{"long", 200.0f, 1e9f}}) {
        sound.PlayOneShot(clip, false);
    }
    SUCCEED();
}

TEST(MixerSound, ManyAtOnceNeverFails) {
    AudioDriver driver("dummy");
    MemoryLog log;
    MixerSound sound(log);
    if (!sound.DeviceOpen()) GTEST_SKIP() << "this SDL has no dummy audio driver";
    // More one-shots than mixer channels: the extra ones are dropped, not an error.
    for (int i = 0; i < 40; ++i) sound.PlayOneShot(SoundClip{"long", 300.0f, 2.0f}, false);
    // Only bounds, since how many plays find a free channel depends on the mixer.
    EXPECT_GE(sound.PlaysStarted(), 1);
    EXPECT_LE(sound.PlaysStarted(), 40);
}

}  // namespace
}  // namespace zk

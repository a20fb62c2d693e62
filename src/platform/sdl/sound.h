#pragma once

// Sound on SDL2_mixer. The program makes its own clips: each SoundClip is a short tone,
// synthesised once in the device's format and kept. Without an audio device every call is
// silent.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/services.h"

struct Mix_Chunk;

namespace zk {

class MixerSound : public SoundPlayer {
public:
    explicit MixerSound(DiagnosticLog& log);
    ~MixerSound() override;
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    void PlayOneShot(const SoundClip& clip, bool muted) override;

    bool DeviceOpen() const { return open_; }
    // Clips handed to the mixer so far.
    int PlaysStarted() const { return started_; }
    // Distinct clips synthesised so far.
    std::size_t CachedClips() const { return chunks_.size(); }

private:
    struct Chunk {
        std::vector<std::uint8_t> samples;  // the chunk points into these
        Mix_Chunk* chunk = nullptr;
    };
    Chunk* ChunkFor(const SoundClip& clip);

    DiagnosticLog& log_;
    bool sdlAudio_ = false;
    bool open_ = false;
    int rate_ = 0;
    std::uint16_t format_ = 0;
    int channels_ = 0;
    int started_ = 0;
    std::map<std::tuple<std::string, float, float>, std::unique_ptr<Chunk>> chunks_;
};

}  // namespace zk

/*
 * Plays short sine tones through SDL_mixer, computing each clip from its frequency and length.
 * PlayOneShot asks ChunkFor for a playable chunk; on the first request that calls Tone, converts
 * the samples to the device's format and caches the result. The constructor opens the device and
 * records the format that the conversion needs. When audio cannot be opened the failure is logged
 * and later requests do nothing.
 */
#include "platform/sdl/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace zk {

namespace {

constexpr int kSourceRate = 44100;
constexpr int kMixChannels = 16;
constexpr float kMaxSeconds = 5.0f;     // a clip longer than this is cut
constexpr float kFadeSeconds = 0.005f;  // soft edges, no click at start and end
constexpr float kVolume = 0.35f;

// Mono signed 16-bit samples of a sine tone with short fades at both ends.
std::vector<std::int16_t> Tone(float frequency, float seconds) {
    // Non-finite lengths become 0 and negative ones are clamped to 0, which gives an empty vector;
    // the cap bounds the memory a clip can take.
    seconds = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, kMaxSeconds);
    if (!std::isfinite(frequency) || frequency < 0.0f) frequency = 0.0f;
    const int count = static_cast<int>(seconds * kSourceRate);
    // 0.005 s at 44100 Hz is 220 samples; the lower bound of 1 keeps the divisions below valid.
    const int fade = std::max(1, static_cast<int>(kFadeSeconds * kSourceRate));
    std::vector<std::int16_t> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSourceRate;
        double envelope = 1.0;
        if (i < fade) envelope = static_cast<double>(i) / fade;
        // The smaller of the two ramps wins, so a clip shorter than two fades rises and falls
        // without reaching full volume. The first and last samples are both zero.
        if (count - 1 - i < fade)
            envelope = std::min(envelope, static_cast<double>(count - 1 - i) / fade);
        const double v = std::sin(2.0 * std::numbers::pi * frequency * t) * envelope * kVolume;
        // With kVolume at 0.35 the peak is about 11468, well inside the 16-bit range, which leaves
        // headroom when several channels are mixed.
        out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(v * 32767.0));
    }
    return out;
}

}  // namespace

MixerSound::MixerSound(DiagnosticLog& log) : log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Log(std::string("sound: no audio (") + SDL_GetError() + "), playing nothing");
        return;
    }
    // Recorded apart from open_, because the subsystem has to be shut down even if opening the
    // device fails afterwards.
    sdlAudio_ = true;
    if (Mix_OpenAudio(kSourceRate, AUDIO_S16SYS, 2, 1024) != 0) {
        log_.Log(std::string("sound: no audio device (") + Mix_GetError() + "), playing nothing");
        return;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have settled on another rate, format or channel count than requested, and
    // ChunkFor must convert to the actual one.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        log_.Log("sound: audio device gives no format, playing nothing");
        Mix_CloseAudio();
        return;
    }
    open_ = true;
    rate_ = rate;
    format_ = format;
    channels_ = channels;
    Mix_AllocateChannels(kMixChannels);
}

MixerSound::~MixerSound() {
    if (open_) {
        // Playback stops before the chunks are freed, since a playing channel still reads their
        // samples. The sample buffers themselves go later, with the map.
        Mix_HaltChannel(-1);
        for (auto& [key, c] : chunks_) {
            if (c->chunk != nullptr) Mix_FreeChunk(c->chunk);
        }
        Mix_CloseAudio();
    }
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerSound::Chunk* MixerSound::ChunkFor(const SoundClip& clip) {
    // NaN would break the map's ordering.
    const float frequency = std::isfinite(clip.frequency) ? clip.frequency : 0.0f;
    const float seconds = std::isfinite(clip.seconds) ? clip.seconds : 0.0f;
    // The key holds the length before Tone clamps it, so clips of 6 and 7 seconds get separate
    // entries with the same five-second sound.
    auto key = std::make_tuple(clip.name, frequency, seconds);
    auto found = chunks_.find(key);
    if (found != chunks_.end()) return found->second.get();

    auto made = std::make_unique<Chunk>();
    const std::vector<std::int16_t> tone = Tone(frequency, seconds);
    if (!tone.empty()) {
        // Convert the mono tone into whatever the device took.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, kSourceRate, format_,
                              static_cast<Uint8>(channels_), rate_) < 0) {
            log_.Log(std::string("sound: cannot convert a clip (") + SDL_GetError() + ")");
        } else {
            const int bytes = static_cast<int>(tone.size() * sizeof(std::int16_t));
            // SDL converts in place, so the buffer must have room for the largest intermediate
            // result, len_mult times the input. For example, 0.1 s is 4410 samples or 8820 bytes,
            // and going from mono to stereo at the same rate and format yields 17640.
            std::vector<std::uint8_t> buffer(static_cast<std::size_t>(bytes) *
                                             static_cast<std::size_t>(std::max(1, cvt.len_mult)));
            std::memcpy(buffer.data(), tone.data(), static_cast<std::size_t>(bytes));
            cvt.buf = buffer.data();
            cvt.len = bytes;
            if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                const int length = cvt.needed ? cvt.len_cvt : bytes;
                buffer.resize(static_cast<std::size_t>(length));
                made->samples = std::move(buffer);
                // The chunk only points at the samples and does not copy them, so it is made after
                // the buffer has moved to its final owner, and that owner must live as long as the
                // chunk.
                made->chunk = Mix_QuickLoad_RAW(made->samples.data(),
                                                static_cast<Uint32>(made->samples.size()));
            } else {
                log_.Log(std::string("sound: cannot convert a clip (") + SDL_GetError() + ")");
            }
        }
    }
    Chunk* result = made.get();
    // Entries without a chunk are stored too, so an empty or unconvertible clip is neither built
    // nor logged again. The map owns the object through a pointer, so the returned address stays
    // valid as the map grows.
    chunks_.emplace(std::move(key), std::move(made));
    return result;
}

void MixerSound::PlayOneShot(const SoundClip& clip, bool muted) {
    if (muted || !open_) return;
    Chunk* c = ChunkFor(clip);
    if (c == nullptr || c->chunk == nullptr) return;
    // Every channel busy: this one-shot is simply not heard.
    if (Mix_PlayChannel(-1, c->chunk, 0) >= 0) ++started_;
}

}  // namespace zk

#pragma once

// What a won level earns by the band of its time: score, stars and gold coins per difficulty,
// and the level counts that wrap the counters. Kept as data so tests can walk every edge.

#include <array>
#include <cstdint>

#include "play/difficulty.h"

namespace zk {

enum class TimeBand : int { Under60, Under120, Under180, Under300, Over300 };

struct TimeBandRow {
    TimeBand band;
    float upTo;  // the band holds times below this (the last band has no upper end)
    int stars;
    std::array<std::int32_t, 4> score;  // Beginner, Easy, Difficult, Insane
    std::array<std::int32_t, 4> coins;
};

inline constexpr std::array<TimeBandRow, 5> kTimeBands{{
    {TimeBand::Under60, 60.0f, 3, {50, 80, 200, 300}, {10, 20, 30, 50}},
    {TimeBand::Under120, 120.0f, 2, {40, 70, 150, 250}, {10, 20, 30, 50}},
    {TimeBand::Under180, 180.0f, 2, {30, 50, 120, 200}, {5, 10, 20, 30}},
    {TimeBand::Under300, 300.0f, 1, {20, 40, 80, 150}, {5, 10, 20, 30}},
    {TimeBand::Over300, 0.0f, 0, {10, 20, 50, 100}, {0, 0, 10, 20}},
}};

// The band of a won game's time in seconds. A time that is not a number lands in the last
// band, as a time that never stopped would.
constexpr const TimeBandRow& BandOf(float seconds) {
    for (std::size_t i = 0; i + 1 < kTimeBands.size(); ++i) {
        if (seconds < kTimeBands[i].upTo) return kTimeBands[i];
    }
    return kTimeBands.back();
}

// Score and coins of a band for difficulty 1..4; 0 for any other value.
constexpr std::int32_t BandScore(const TimeBandRow& row, std::int32_t levelOpt) {
    return InfoOf(levelOpt) ? row.score[static_cast<std::size_t>(levelOpt - 1)] : 0;
}
constexpr std::int32_t BandCoins(const TimeBandRow& row, std::int32_t levelOpt) {
    return InfoOf(levelOpt) ? row.coins[static_cast<std::size_t>(levelOpt - 1)] : 0;
}

// The counter after a won or skipped level: the next level, or 1 after the last one (and for
// a counter that already stands past the end).
constexpr std::int32_t NextLevelCounter(std::int32_t stored, std::int32_t levelCount) {
    const std::int64_t next = static_cast<std::int64_t>(stored) + 1;
    return next > levelCount ? 1 : static_cast<std::int32_t>(next);
}

// Lives refill and hint prices in coins.
inline constexpr std::int32_t kLivesPrice = 100;
inline constexpr std::int32_t kLivesRefill = 3;
inline constexpr std::array<std::int32_t, 4> kHintPrices{50, 100, 150, 200};

// The hint price of difficulty 1..4; 0 for any other value.
constexpr std::int32_t HintPrice(std::int32_t levelOpt) {
    return InfoOf(levelOpt) ? kHintPrices[static_cast<std::size_t>(levelOpt - 1)] : 0;
}

}  // namespace zk

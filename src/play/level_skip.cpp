/*
 * Turns the label into a difficulty and stores its counter's successor: with a count of 1000, a
 * stored 1000 becomes 1, 41 becomes 42.
 */
#include "play/level_skip.h"

#include "platform/text_number.h"
#include "play/difficulty.h"
#include "play/time_band.h"

namespace zk {

bool SkipLevel(StoredSettings& record, std::string_view hintLevelText) {
    const DifficultyInfo* info = InfoOf(ParseLabelNumber(hintLevelText));
    if (info == nullptr) return false;
    const std::int32_t stored = record.GetInt(info->levelCounterKey);
    record.SetInt(info->levelCounterKey, NextLevelCounter(stored, info->levelCount));
    return true;
}

}  // namespace zk

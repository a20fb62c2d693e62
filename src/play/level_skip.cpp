#include "play/level_skip.h"

#include <charconv>

#include "play/difficulty.h"
#include "play/time_band.h"

namespace zk {

std::int32_t ParseHintLevel(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return 0;
    return value;
}

bool SkipLevel(StoredSettings& settings, std::string_view hintLevelText) {
    const DifficultyInfo* info = InfoOf(ParseHintLevel(hintLevelText));
    if (info == nullptr) return false;
    const std::int32_t stored = settings.GetInt(info->levelCounterKey);
    settings.SetInt(info->levelCounterKey, NextLevelCounter(stored, info->levelCount));
    return true;
}

}  // namespace zk

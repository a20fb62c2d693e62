#pragma once

// The level skip of a bought or rewarded hint: the counter of the difficulty named by the
// hint-level label moves on by one, back to 1 after the difficulty's last level.

#include <cstdint>
#include <string_view>

#include "platform/services.h"

namespace zk {

// Skips a level of the difficulty in `hintLevelText` (1..4); any other text changes nothing.
// True when a counter was stored.
bool SkipLevel(StoredSettings& record, std::string_view hintLevelText);

}  // namespace zk

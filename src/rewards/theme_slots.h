#pragma once

// The eighteen background colours (theme slots 1..18): the expiry rule and the setting of an
// expiry, shared by the theme shop and the theme reward.

#include <string_view>

#include "platform/services.h"

namespace zk {

inline constexpr int kThemeSlots = 18;
inline constexpr int kFallbackSlot = 15;

// Usable while the stored expiry is strictly later than now.
bool SlotUsable(StoredSettings& record, Clock& clock, std::string_view expiryKey);
// Expired when the stored expiry is strictly earlier than now (an unreadable one is year 1).
bool SlotExpired(StoredSettings& record, Clock& clock, std::string_view expiryKey);
// The slot's expiry becomes today's local midnight plus 7 days; other values write nothing.
void SetSlotExpiry(StoredSettings& record, Clock& clock, int slot);

}  // namespace zk

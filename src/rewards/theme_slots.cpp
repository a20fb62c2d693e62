/*
 * Compares a slot's stored expiry text with the clock, and writes a new one.
 */
#include "rewards/theme_slots.h"

#include "record/date_time_text.h"
#include "record/saved_record.h"

namespace zk {

bool SlotUsable(StoredSettings& settings, Clock& clock, std::string_view expiryKey) {
    return ParseDateTimeLenient(settings.GetString(expiryKey)) > clock.Now();
}

// An expiry equal to now is neither expired here nor usable above.
bool SlotExpired(StoredSettings& settings, Clock& clock, std::string_view expiryKey) {
    return ParseDateTimeLenient(settings.GetString(expiryKey)) < clock.Now();
}

void SetSlotExpiry(StoredSettings& settings, Clock& clock, int slot) {
    const std::string_view key = ThemeExpiryKeyOf(slot);
    // Without a key for the slot, nothing is stored.
    if (key.empty()) return;
    settings.SetString(key, FormatDateTime(AddDays(clock.Today(), 7)));
}

}  // namespace zk

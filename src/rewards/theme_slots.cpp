/*
 * Slot expiries are kept as date text and compared with the clock; at the exact moment of expiry a
 * slot is neither usable nor expired.
 */
#include "rewards/theme_slots.h"

#include "record/date_time_text.h"
#include "record/saved_record.h"

namespace zk {

bool SlotUsable(StoredSettings& record, Clock& clock, std::string_view expiryKey) {
    return ParseDateTimeLenient(record.GetString(expiryKey)) > clock.Now();
}

bool SlotExpired(StoredSettings& record, Clock& clock, std::string_view expiryKey) {
    return ParseDateTimeLenient(record.GetString(expiryKey)) < clock.Now();
}

void SetSlotExpiry(StoredSettings& record, Clock& clock, int slot) {
    const std::string_view key = ThemeExpiryKeyOf(slot);
    if (key.empty()) return;
    // Set at any hour on 27 December, it runs out on 3 January at 00:00.
    record.SetString(key, FormatDateTime(AddDays(clock.Today(), 7)));
}

}  // namespace zk

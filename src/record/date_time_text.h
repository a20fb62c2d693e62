#pragma once

// The one text form in which the saved record keeps a moment: "MM/dd/yyyy HH:mm:ss", local
// wall-clock time, the same on every machine whatever its locale; and its one reader, which
// serves both the record (lenient) and a moment typed on the command line (exact).

#include <optional>
#include <string>
#include <string_view>

#include "platform/local_time.h"

namespace zk {

// "MM/dd/yyyy HH:mm:ss"; the fraction of the second is dropped, not rounded.
std::string FormatDateTime(const LocalTime& t);

// Reads the form above, also with one-digit fields (the year always has four digits),
// without seconds ("HH:mm"), or as a date alone (00:00:00 of that day), with blanks around.
// Anything else, an impossible date or time included, reads as LocalTime::Earliest().
LocalTime ParseDateTimeLenient(std::string_view text);

// The form above and nothing else: one-digit fields are allowed, but the year has four digits.
// nullopt for anything else, an impossible date or time included.
std::optional<LocalTime> ParseDateTimeExact(std::string_view text);

}  // namespace zk

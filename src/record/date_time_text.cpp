/*
 * Turns a LocalTime into the record's text and back. Parsing walks one position through the
 * trimmed text: ReadNumber and Expect each move it past what they accept, and a chain of them
 * stops at the first mismatch. A mismatch ends in LocalTime::Earliest(), so callers get no
 * separate error signal.
 */
#include "record/date_time_text.h"

#include <cmath>
#include <cstdio>

namespace zk {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads minDigits..maxDigits ASCII digits at `pos`; false for fewer or more.
bool ReadNumber(std::string_view s, std::size_t& pos, std::size_t minDigits, std::size_t maxDigits,
                int& out) {
    std::size_t n = 0;
    int value = 0;
    while (pos + n < s.size() && IsDigit(s[pos + n])) {
        // A digit beyond the maximum fails the whole read instead of being left for the next one:
        // "123/" is no month. The cap also keeps value far from overflow.
        if (n == maxDigits) return false;
        value = value * 10 + (s[pos + n] - '0');
        ++n;
    }
    if (n < minDigits) return false;
    pos += n;
    out = value;
    return true;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::string FormatDateTime(const LocalTime& t) {
    int second = 0;
    if (std::isfinite(t.second) && t.second > 0.0) {
        // Capped at 59 and otherwise cut, so 42.9 gives 42 and 59.99 gives 59; NaN, infinity and
        // negatives keep 0.
        second = t.second >= 59.0 ? 59 : static_cast<int>(t.second);
    }
    // Wide enough for any int fields, so a hand-made bad value cannot overflow it.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year,
                  t.hour, t.minute, second);
    return buffer;
}

LocalTime ParseDateTimeLenient(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    const std::string_view s = text.substr(begin, end - begin);

    LocalTime t;
    std::size_t pos = 0;
    int second = 0;
    if (!ReadNumber(s, pos, 1, 2, t.month) || !Expect(s, pos, '/') ||
        !ReadNumber(s, pos, 1, 2, t.day) || !Expect(s, pos, '/') ||
        !ReadNumber(s, pos, 4, 4, t.year)) {
        return LocalTime::Earliest();
    }
    if (pos < s.size()) {
        if (!IsBlank(s[pos])) return LocalTime::Earliest();
        while (pos < s.size() && IsBlank(s[pos])) ++pos;
        if (!ReadNumber(s, pos, 1, 2, t.hour) || !Expect(s, pos, ':') ||
            !ReadNumber(s, pos, 1, 2, t.minute)) {
            return LocalTime::Earliest();
        }
        // Seconds may be missing, but a colon promises them: "9:05" passes and "9:05:" does not.
        if (pos < s.size() && (!Expect(s, pos, ':') || !ReadNumber(s, pos, 1, 2, second))) {
            return LocalTime::Earliest();
        }
        if (pos != s.size()) return LocalTime::Earliest();
    }
    t.second = second;
    // The reads limit only the digit counts, so 13/45/2024 gets this far and is left to IsValid.
    return t.IsValid() ? t : LocalTime::Earliest();
}

}  // namespace zk

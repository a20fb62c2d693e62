#include "record/date_time_text.h"

#include <cmath>
#include <cstdio>

namespace zk {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A cursor over the text; each step moves on only when it matches.
class Cursor {
public:
    explicit Cursor(std::string_view s) : s_(s) {}

    // minDigits..maxDigits ASCII digits; false for fewer or more.
    bool Number(std::size_t minDigits, std::size_t maxDigits, int& out) {
        std::size_t n = 0;
        int value = 0;
        while (pos_ + n < s_.size() && IsDigit(s_[pos_ + n])) {
            if (n == maxDigits) return false;
            value = value * 10 + (s_[pos_ + n] - '0');
            ++n;
        }
        if (n < minDigits) return false;
        pos_ += n;
        out = value;
        return true;
    }

    bool Char(char c) {
        if (pos_ >= s_.size() || s_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // One blank or more.
    bool Blanks() {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && IsBlank(s_[pos_])) ++pos_;
        return pos_ > start;
    }

    bool AtEnd() const { return pos_ == s_.size(); }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// "MM/dd/yyyy": the year always has four digits, so "12/27/26" is not year 26.
bool ReadDate(Cursor& c, LocalTime& t) {
    return c.Number(1, 2, t.month) && c.Char('/') && c.Number(1, 2, t.day) && c.Char('/') &&
           c.Number(4, 4, t.year);
}

// "HH:mm:ss" after the date; the lenient reader also takes "HH:mm".
bool ReadTime(Cursor& c, bool lenient, LocalTime& t, int& second) {
    if (!(lenient ? c.Blanks() : c.Char(' '))) return false;
    if (!c.Number(1, 2, t.hour) || !c.Char(':') || !c.Number(1, 2, t.minute)) return false;
    if (lenient && c.AtEnd()) return true;
    return c.Char(':') && c.Number(1, 2, second);
}

std::optional<LocalTime> Read(std::string_view text, bool lenient) {
    Cursor c(lenient ? Trimmed(text) : text);
    LocalTime t;
    int second = 0;
    if (!ReadDate(c, t)) return std::nullopt;
    const bool dateAlone = lenient && c.AtEnd();
    if (!dateAlone && (!ReadTime(c, lenient, t, second) || !c.AtEnd())) return std::nullopt;
    t.second = second;
    if (!t.IsValid()) return std::nullopt;
    return t;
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
    return Read(text, true).value_or(LocalTime::Earliest());
}

std::optional<LocalTime> ParseDateTimeExact(std::string_view text) { return Read(text, false); }

}  // namespace zk

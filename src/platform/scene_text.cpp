/*
 * Scans the raw text of a scene file and reads typed values out of its parsed XML nodes; what is
 * wrong ends in Fail, which throws a SceneError naming file and line. The scans work on byte
 * offsets: one checks the encoding and the characters, the other walks the markup to find each '&'
 * that stands for a reference. The attribute readers work on pugixml nodes and give a fallback
 * only for a missing attribute, not for a malformed one. LineAt turns offsets into line numbers
 * using the newline table that the constructor builds, so that table must be complete before
 * anything can fail.
 */
#include "platform/scene_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/errors.h"
#include "platform/scene_file.h"
#include "platform/text_number.h"

namespace zk {

SceneText::SceneText(std::string_view text, std::string_view fileName)
    : text_(text), file_(fileName) {
    // Where each line ends, found once: a line number is then a binary search.
    for (const char *p = text_.data(), *end = text_.data() + text_.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) !=
         nullptr;
         ++p) {
        // Offsets are added in ascending order, which the binary search in LineAt depends on.
        newlines_.push_back(static_cast<std::size_t>(p - text_.data()));
    }
}

// Does not return. Callers such as Flag and CheckReference end in a call to it without a return
// value, and others go on to use a value it has vouched for, so it has to keep throwing.
void SceneText::Fail(int line, const std::string& message) const {
    throw SceneError(std::string(file_) + ":" + std::to_string(line) + ": " + message);
}

namespace {

// Leaves out the control characters except tab, line feed and carriage return, the surrogates, and
// U+FFFE and U+FFFF. Raw characters and numeric references are both held to it.
constexpr bool IsXmlChar(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

std::string Hex(unsigned value) {
    // Room for "0x", five digits and the terminator. The longest value that arrives is 0xFFFF,
    // since IsXmlChar accepts everything from 0x10000 up to the limit ReadCharacter enforces.
    std::array<char, 8> out{};
    std::snprintf(out.data(), out.size(), "0x%02X", value);
    return out.data();
}

// "text" in quotes. (Built by appending: GCC 12 warns wrongly about `"\"" + std::string(...)`
// once it is inlined.)
std::string Quoted(std::string_view text) {
    std::string q;
    q.reserve(text.size() + 2);
    q += '"';
    q += text;
    q += '"';
    return q;
}

// Past the first `end` at or after `from`; the text's size when there is none.
std::size_t After(std::string_view text, std::size_t from, std::string_view end) {
    const std::size_t at = text.find(end, from);
    return at == std::string_view::npos ? text.size() : at + end.size();
}

// The value of a character reference's body ("#65", "#x41"); none when it is not one.
std::optional<std::uint32_t> CharacterReference(std::string_view body) {
    if (body.size() < 2 || body[0] != '#') return std::nullopt;
    const bool hex = body[1] == 'x';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    // Eight digits fit in 32 bits in either base. The value is not checked against XML's ranges
    // here; CheckReference does that.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    // Parsing must use up every digit, so "#x4G" is refused. So is "#X41", because only a
    // lowercase x selects hex.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Eight printable ASCII bytes: no high bit, none below 0x20.
bool PrintableAscii8(const unsigned char* bytes) {
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    constexpr std::uint64_t kSpace = 0x2020202020202020u;
    std::uint64_t w = 0;
    std::memcpy(&w, bytes, 8);
    // Setting each high bit first keeps the subtraction from borrowing out of the neighbouring
    // byte. After the flip, a high bit marks a byte below 0x20: 0x41 gives 0xC1, 0xA1, 0x21 and
    // passes, while 0x0A gives 0x8A, 0x6A, 0xEA and is caught. Or-ing in w catches bytes of 0x80
    // and above. 0x7F passes too, as it does in IsXmlChar.
    return ((w | (((w | kHigh) - kSpace) ^ kHigh)) & kHigh) == 0;
}

}  // namespace

void SceneText::NotUtf8(std::size_t at) const {
    Fail(LineAt(static_cast<std::ptrdiff_t>(at)), "bytes that are not UTF-8 (" +
                                                      Hex(static_cast<unsigned char>(text_[at])) +
                                                      " at byte " + std::to_string(at) + ")");
}

void SceneText::CheckCharacters() const {
    const auto* p = reinterpret_cast<const unsigned char*>(text_.data());
    const std::size_t n = text_.size();
    for (std::size_t i = 0; i < n;) {
        // The length test keeps the eight-byte read inside the text.
        if (n - i >= 8 && PrintableAscii8(p + i)) {
            i += 8;
            continue;
        }
        // Steps through a block that failed the test above, and through the last few bytes of the
        // text. Tabs and newlines go on to the full check below.
        if (p[i] >= 0x20 && p[i] < 0x80) {
            ++i;
            continue;
        }
        std::uint32_t c = 0;
        const std::size_t length = ReadCharacter(i, c);
        if (!IsXmlChar(c)) {
            Fail(LineAt(static_cast<std::ptrdiff_t>(i)), "a character that XML does not allow (" +
                                                             Hex(c) + " at byte " +
                                                             std::to_string(i) + ")");
        }
        i += length;
    }
}

// Decodes the character that starts at `at`, which must lie inside the text, and returns its
// length in bytes. Whether XML allows the character is left to the caller.
std::size_t SceneText::ReadCharacter(std::size_t at, std::uint32_t& c) const {
    const auto* p = reinterpret_cast<const unsigned char*>(text_.data());
    const unsigned lead = p[at];
    c = lead;
    if (lead < 0x80) return 1;
    // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only start overlong two-byte
    // forms, and leads above 0xF4 go past U+10FFFF. That is why the overlong test below needs only
    // lengths 3 and 4.
    if (lead < 0xC2 || lead > 0xF4) NotUtf8(at);
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (text_.size() - at < length) NotUtf8(at);
    // Keeps the lead byte's payload bits. For 0xC3 0xA9 the mask is 0x1F, leaving 3; the next byte
    // adds 0x29, giving 0xE9.
    c = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((p[at + k] & 0xC0) != 0x80) NotUtf8(at);
        c = (c << 6) | (p[at + k] & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) NotUtf8(at);
    return length;
}

// pugixml keeps an unknown entity as literal text instead of failing, so this pass over the raw
// text is what reports it.
void SceneText::CheckReferences() const {
    const std::string_view t = text_;
    std::size_t i = 0;
    while (i < t.size()) {
        // Text up to the next markup, then the markup.
        const std::size_t lt = std::min(t.find('<', i), t.size());
        CheckReferencesIn(i, lt);
        i = lt;
        if (i == t.size()) break;
        // Comments and CDATA sections must be tested before the plain "<!", which would match them
        // as well. An '&' inside them, or inside a processing instruction, is ordinary text and is
        // skipped.
        if (t.compare(i, 4, "<!--") == 0)
            i = After(t, i + 4, "-->");
        else if (t.compare(i, 9, "<![CDATA[") == 0)
            i = After(t, i + 9, "]]>");
        else if (t.compare(i, 2, "<?") == 0)
            i = After(t, i + 2, "?>");
        else if (t.compare(i, 2, "<!") == 0)
            i = SkipDeclaration(i + 2);
        else
            i = CheckTag(i + 1);
    }
}

// `at` is an '&'; returns where the text goes on after its reference.
std::size_t SceneText::CheckReference(std::size_t at) const {
    constexpr std::size_t kLongest = 12;  // "&#x10FFFF;" and a little more
    // The short window keeps a stray '&' from being paired with a semicolon far away.
    const std::string_view rest = text_.substr(at + 1, kLongest);
    const std::size_t semi = rest.find(';');
    if (semi != std::string_view::npos) {
        const std::string_view body = rest.substr(0, semi);
        const bool named =
            body == "lt" || body == "gt" || body == "amp" || body == "quot" || body == "apos";
        const std::optional<std::uint32_t> code = CharacterReference(body);
        // For "&#x41;" at offset 10 the semicolon is at 4 in `rest`, so the text goes on at 16.
        if (named || (code && IsXmlChar(*code))) return at + 1 + semi + 1;
        // A well-formed number for a forbidden character, such as "&#0;", gets its own message.
        if (code) {
            Fail(LineAt(static_cast<std::ptrdiff_t>(at)),
                 "\"&" + std::string(body) + ";\" refers to a character that XML does not allow");
        }
        Fail(LineAt(static_cast<std::ptrdiff_t>(at)),
             "unknown entity \"&" + std::string(body) +
                 ";\" (XML has &lt; &gt; &amp; &quot; &apos; and references to characters)");
    }
    const std::string_view shown =
        rest.substr(0, std::min(rest.find_first_of("\"'<>\n"), rest.size()));
    Fail(LineAt(static_cast<std::ptrdiff_t>(at)),
         "\"&" + std::string(shown) + "\" starts no entity (an '&' is written &amp;)");
}

// Every '&' from `from` up to `to`. (Searched up to `to` only: a search to the text's end
// for every value would make a load quadratic.)
void SceneText::CheckReferencesIn(std::size_t from, std::size_t to) const {
    // Cutting only the end keeps offsets in `part` equal to offsets in the whole text.
    const std::string_view part = text_.substr(0, to);
    for (std::size_t amp = part.find('&', from); amp != std::string_view::npos;
         amp = part.find('&', amp + 1)) {
        CheckReference(amp);
    }
}

// `at` follows the '<' of a tag; checks its quoted values and returns where the tag ends.
std::size_t SceneText::CheckTag(std::size_t at) const {
    const std::string_view t = text_;
    while (at < t.size()) {
        const char c = t[at];
        if (c == '>') return at + 1;
        if (c != '"' && c != '\'') {
            ++at;
            continue;
        }
        // Jumping from quote to quote keeps a '>' inside a value from ending the tag. With no
        // closing quote the value runs to the end of the text and the loop stops.
        const std::size_t close = std::min(t.find(c, at + 1), t.size());
        CheckReferencesIn(at + 1, close);
        at = close + 1;
    }
    return t.size();
}

// `at` follows "<!" of a declaration (a DOCTYPE): past its end, over an internal subset in
// brackets and the quoted strings and comments within it.
std::size_t SceneText::SkipDeclaration(std::size_t at) const {
    const std::string_view t = text_;
    int depth = 0;
    while ((at = t.find_first_of("\"'[]<>", at)) != std::string_view::npos) {
        const char c = t[at];
        if (c == '"' || c == '\'') {
            at = t.find(c, at + 1);
            if (at == std::string_view::npos) break;
        } else if (c == '<' && t.compare(at, 4, "<!--") == 0) {
            // One less than the position after the comment, because the step at the bottom of the
            // loop adds it back.
            at = After(t, at + 4, "-->") - 1;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (c == '>' && depth <= 0) {
            // Inside the brackets a '>' only ends an inner declaration, so it counts only once the
            // subset is closed.
            return at + 1;
        }
        ++at;
    }
    return t.size();
}

int SceneText::LineAt(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    const auto before =
        std::lower_bound(newlines_.begin(), newlines_.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(before - newlines_.begin()) + 1;
}

void SceneText::CheckAttributes(const pugi::xml_node& n, AttributeList allowed) const {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name();
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            Fail(Line(n), "unknown attribute \"" + std::string(name) + "\" of <" +
                              std::string(n.name()) + ">");
        }
        CheckOnce(n, a);
    }
}

// Only the attributes before `a` can repeat it. Called once each attribute is known to be
// allowed, so at most as many attributes as there are allowed names come before it.
void SceneText::CheckOnce(const pugi::xml_node& n, const pugi::xml_attribute& a) const {
    // pugixml keeps both copies and a lookup by name finds the first, so a repeated attribute's
    // second value would otherwise be ignored silently.
    for (pugi::xml_attribute b = n.first_attribute(); b != a; b = b.next_attribute()) {
        if (std::strcmp(a.name(), b.name()) == 0) {
            Fail(Line(n), "attribute \"" + std::string(a.name()) + "\" written twice");
        }
    }
}

void SceneText::CheckChildren(const pugi::xml_node& n, const char* child) const {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        // Looks at direct child elements only; text and comments between them pass.
        if (c.type() == pugi::node_element && std::strcmp(c.name(), child) != 0) {
            Fail(Line(c), "only <" + std::string(child) + "> may stand inside <" +
                              std::string(n.name()) + ">, not <" + std::string(c.name()) + ">");
        }
    }
}

std::string SceneText::Required(const pugi::xml_node& n, const char* attr) const {
    const pugi::xml_attribute a = n.attribute(attr);
    // Only a missing attribute fails; an empty value is returned as it is.
    if (!a) Fail(Line(n), "<" + std::string(n.name()) + "> needs a \"" + attr + "\" attribute");
    return a.as_string();
}

double SceneText::NumberOf(const pugi::xml_node& n, const pugi::xml_attribute& a) const {
    const std::optional<double> v = ParseDecimal(a.as_string());
    if (!v) {
        Fail(Line(n),
             Quoted(a.as_string()) + " is not a finite number (attribute " + a.name() + ")");
    }
    return *v;
}

double SceneText::Number(const pugi::xml_node& n, const char* attr, double fallback) const {
    const pugi::xml_attribute a = n.attribute(attr);
    return a ? NumberOf(n, a) : fallback;
}

float SceneText::Float(const pugi::xml_node& n, const pugi::xml_attribute& a,
                       float fallback) const {
    if (!a) return fallback;
    const double v = NumberOf(n, a);
    // Checked before the cast, since converting a double beyond float's range, such as 1e39, is
    // undefined.
    if (std::abs(v) > std::numeric_limits<float>::max()) {
        Fail(Line(n), Quoted(a.as_string()) + " is out of range (attribute " + a.name() + ")");
    }
    return static_cast<float>(v);
}

double SceneText::Seconds(const pugi::xml_node& n, const char* attr, double fallback) const {
    const double v = Number(n, attr, fallback);
    // Both bounds are allowed. The fallback goes through the same test, so it must lie in the
    // range too.
    if (v < 0.0 || v > kMaxSceneSeconds) {
        Fail(Line(n), Quoted(n.attribute(attr).as_string()) + " seconds (" + attr +
                          ") is outside 0 to " +
                          std::to_string(static_cast<int>(kMaxSceneSeconds)));
    }
    return v;
}

bool SceneText::Flag(const pugi::xml_node& n, const pugi::xml_attribute& a, bool fallback) const {
    if (!a) return fallback;
    const std::string_view s = a.as_string();
    // The match is exact: "True" and an empty value both fail.
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    Fail(Line(n), Quoted(s) + " is not true or false (attribute " + a.name() + ")");
}

Color SceneText::ColorOf(const pugi::xml_node& n, const pugi::xml_attribute& a) const {
    Color c;
    if (!ParseColor(a.as_string(), c)) {
        Fail(Line(n), Quoted(a.as_string()) + " is not a colour #RRGGBB or #RRGGBBAA (attribute " +
                          a.name() + ")");
    }
    return c;
}

Color SceneText::ColorOf(const pugi::xml_node& n, const char* attr) const {
    const pugi::xml_attribute a = n.attribute(attr);
    if (!a) Fail(Line(n), "<" + std::string(n.name()) + "> needs a \"" + attr + "\" attribute");
    return ColorOf(n, a);
}

bool ParseColor(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Reads two hex digits at `i`. Both must be consumed, so "1G" fails even though its first
    // digit parses.
    auto hex = [&](std::size_t i, std::uint8_t& v) {
        unsigned value = 0;
        const auto [p, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (ec != std::errc() || p != text.data() + i + 2) return false;
        v = static_cast<std::uint8_t>(value);
        return true;
    };
    // Filled in separately so that `out` stays untouched on failure. "#F4D35E" gives 244, 211, 94
    // and, with no alpha digits, an opaque 255.
    Color c;
    if (!hex(1, c.r) || !hex(3, c.g) || !hex(5, c.b)) return false;
    c.a = 255;
    if (text.size() == 9 && !hex(7, c.a)) return false;
    out = c;
    return true;
}

}  // namespace zk

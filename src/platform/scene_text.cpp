#include "platform/scene_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/errors.h"
#include "platform/scene_file.h"
#include "platform/text_number.h"

namespace zk {

namespace {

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

}  // namespace

SceneText::SceneText(std::string_view text, std::string_view fileName)
    : text_(text), file_(fileName) {
    // Where each line ends, found once: a line number is then a binary search.
    for (const char *p = text_.data(), *end = text_.data() + text_.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) !=
         nullptr;
         ++p) {
        newlines_.push_back(static_cast<std::size_t>(p - text_.data()));
    }
}

void SceneText::Fail(int line, const std::string& message) const {
    throw SceneError(std::string(file_) + ":" + std::to_string(line) + ": " + message);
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
    for (pugi::xml_attribute b = n.first_attribute(); b != a; b = b.next_attribute()) {
        if (std::strcmp(a.name(), b.name()) == 0) {
            Fail(Line(n), "attribute \"" + std::string(a.name()) + "\" written twice");
        }
    }
}

void SceneText::CheckChildren(const pugi::xml_node& n, const char* child) const {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && std::strcmp(c.name(), child) != 0) {
            Fail(Line(c), "only <" + std::string(child) + "> may stand inside <" +
                              std::string(n.name()) + ">, not <" + std::string(c.name()) + ">");
        }
    }
}

std::string SceneText::Required(const pugi::xml_node& n, const char* attr) const {
    const pugi::xml_attribute a = n.attribute(attr);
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
    if (std::abs(v) > std::numeric_limits<float>::max()) {
        Fail(Line(n), Quoted(a.as_string()) + " is out of range (attribute " + a.name() + ")");
    }
    return static_cast<float>(v);
}

bool SceneText::Flag(const pugi::xml_node& n, const pugi::xml_attribute& a, bool fallback) const {
    if (!a) return fallback;
    const std::string_view s = a.as_string();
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
    auto hex = [&](std::size_t i, std::uint8_t& v) {
        unsigned value = 0;
        const auto [p, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (ec != std::errc() || p != text.data() + i + 2) return false;
        v = static_cast<std::uint8_t>(value);
        return true;
    };
    Color c;
    if (!hex(1, c.r) || !hex(3, c.g) || !hex(5, c.b)) return false;
    c.a = 255;
    if (text.size() == 9 && !hex(7, c.a)) return false;
    out = c;
    return true;
}

}  // namespace zk

#pragma once

// The text of one scene file as the loader reads it: where its lines end, and the attributes
// of its XML nodes read as values of a kind. Every failure is a SceneError that names the file
// and the line. Internal to the scene loader (it includes pugixml).

#include <cstddef>
#include <initializer_list>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace zk {

class SceneText {
public:
    using AttributeList = std::initializer_list<std::string_view>;

    SceneText(std::string_view text, std::string_view fileName);

    std::string_view Text() const { return text_; }
    std::string_view File() const { return file_; }

    [[noreturn]] void Fail(int line, const std::string& message) const;

    // The whole text is UTF-8 of XML characters (tabs and line breaks, no other control
    // character).
    void CheckCharacters() const;
    // Every '&' in markup and text starts one of XML's five entities or a character reference
    // to an XML character: the parser would keep any other as it stands. For a text the
    // parser has read.
    void CheckReferences() const;
    // The line of a byte offset (1 for the first line), from the newline index.
    int LineAt(std::ptrdiff_t offset) const;
    int Line(const pugi::xml_node& n) const { return LineAt(n.offset_debug()); }

    // Every attribute of `n` must be one of `allowed`, and written once.
    void CheckAttributes(const pugi::xml_node& n, AttributeList allowed) const;
    // `a` must not repeat an attribute written before it.
    void CheckOnce(const pugi::xml_node& n, const pugi::xml_attribute& a) const;
    // Children of `n` must all be <child> elements.
    void CheckChildren(const pugi::xml_node& n, const char* child) const;

    std::string Required(const pugi::xml_node& n, const char* attr) const;
    // A whole-text finite decimal.
    double NumberOf(const pugi::xml_node& n, const pugi::xml_attribute& a) const;
    double Number(const pugi::xml_node& n, const char* attr, double fallback) const;
    // A decimal that fits a float.
    float Float(const pugi::xml_node& n, const pugi::xml_attribute& a, float fallback) const;
    float Float(const pugi::xml_node& n, const char* attr, float fallback) const {
        return Float(n, n.attribute(attr), fallback);
    }
    // A duration in game seconds, 0 to kMaxSceneSeconds.
    double Seconds(const pugi::xml_node& n, const char* attr, double fallback) const;
    // true, false, 1 or 0.
    bool Flag(const pugi::xml_node& n, const pugi::xml_attribute& a, bool fallback) const;
    bool Flag(const pugi::xml_node& n, const char* attr, bool fallback) const {
        return Flag(n, n.attribute(attr), fallback);
    }
    // #RRGGBB or #RRGGBBAA.
    Color ColorOf(const pugi::xml_node& n, const pugi::xml_attribute& a) const;
    Color ColorOf(const pugi::xml_node& n, const char* attr) const;

private:
    [[noreturn]] void NotUtf8(std::size_t at) const;
    // The character whose first byte is at `at` (not printable ASCII): its length in bytes,
    // and its code point in `c`. Bytes that are not UTF-8 fail the load.
    std::size_t ReadCharacter(std::size_t at, std::uint32_t& c) const;
    std::size_t CheckReference(std::size_t at) const;
    void CheckReferencesIn(std::size_t from, std::size_t to) const;
    std::size_t CheckTag(std::size_t at) const;
    std::size_t SkipDeclaration(std::size_t at) const;

    std::string_view text_;
    std::string_view file_;
    std::vector<std::size_t> newlines_;
};

}  // namespace zk

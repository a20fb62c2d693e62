#pragma once

// A small XML reader over pugixml, so that game code never includes the parser's headers.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class XmlDocument;

// An element of a parsed document; valid while its document lives.
class XmlElement {
public:
    std::string Name() const;
    // Direct child elements with exactly this name, in document order.
    std::vector<XmlElement> Children(std::string_view name) const;
    // The element's markup as written: start tag, content, end tag, no added blanks.
    std::string MarkupText() const;
    // The text of an element without attributes that holds only text its markup writes
    // unchanged (so the markup is the start tag, this text and the end tag); none otherwise.
    std::optional<std::string_view> PlainText() const;
    // The first direct child element of that name; the next sibling element of that name.
    // Walking with these allocates nothing.
    std::optional<XmlElement> FirstChild(std::string_view name) const;
    std::optional<XmlElement> NextSibling(std::string_view name) const;

private:
    friend class XmlDocument;
    explicit XmlElement(const void* node) : node_(node) {}
    const void* node_;
};

class XmlDocument {
public:
    // Throws ResourceError for text that is not well-formed XML.
    static XmlDocument Parse(std::string_view text);
    // The same, parsing the text in its own buffer instead of a copy of it.
    static XmlDocument Parse(std::string&& text);
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    ~XmlDocument();

    // The root element when it has this name; throws ResourceError otherwise.
    XmlElement Root(std::string_view name) const;

private:
    XmlDocument();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zk

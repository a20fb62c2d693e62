#include "platform/xml_tree.h"

#include <algorithm>
#include <pugixml.hpp>

#include "platform/errors.h"

namespace zk {

namespace {

// Whitespace-only text is kept when it is an element's only content, so "<string> </string>"
// reads back with its blank instead of as empty. An element's leading text is kept in the
// element itself rather than in a node of its own: a level table is mostly such text, and
// the tree is then less than half the size to build and to walk.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

pugi::xml_node NodeOf(const void* node) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(node)));
}

// True when pugixml would write the text unchanged: no markup character, no control
// character that it writes as a character reference.
bool PrintsVerbatim(std::string_view text) {
    return std::ranges::none_of(text, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= '>' && (c == '&' || c == '<' || c == '>' ||
                            (u < 32 && c != '\t' && c != '\n' && c != '\r'));
    });
}

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

// Calls `use` with `name` as a terminated string (the parser's name search wants one).
template <class F>
auto WithTerminated(std::string_view name, F&& use) {
    char buffer[64];
    if (name.size() < sizeof buffer) {
        name.copy(buffer, name.size());
        buffer[name.size()] = '\0';
        return use(static_cast<const char*>(buffer));
    }
    const std::string longName(name);
    return use(longName.c_str());
}

}  // namespace

std::string XmlElement::Name() const { return NodeOf(node_).name(); }

std::vector<XmlElement> XmlElement::Children(std::string_view name) const {
    std::vector<XmlElement> out;
    for (auto c = FirstChild(name); c; c = c->NextSibling(name)) out.push_back(*c);
    return out;
}

std::string XmlElement::MarkupText() const {
    const pugi::xml_node node = NodeOf(node_);
    // The common case, an element holding plain text or nothing, is built directly: the
    // level lookup reads one or two of these per row.
    if (!node.first_child() && !node.first_attribute()) {
        const std::string_view name = node.name();
        const std::string_view text = node.value();
        if (PrintsVerbatim(text)) {
            std::string out;
            out.reserve(2 * name.size() + text.size() + 5);
            out.append("<", 1).append(name).append(">", 1).append(text);
            out.append("</", 2).append(name).append(">", 1);
            return out;
        }
    }
    std::string out;
    StringWriter writer(out);
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return out;
}

std::optional<std::string_view> XmlElement::PlainText() const {
    const pugi::xml_node node = NodeOf(node_);
    if (node.first_child() || node.first_attribute()) return std::nullopt;
    const std::string_view text = node.value();
    if (!PrintsVerbatim(text)) return std::nullopt;
    return text;
}

std::optional<XmlElement> XmlElement::FirstChild(std::string_view name) const {
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    return WithTerminated(name, [&](const char* wanted) -> std::optional<XmlElement> {
        for (pugi::xml_node c = NodeOf(node_).child(wanted); c; c = c.next_sibling(wanted)) {
            if (c.type() == pugi::node_element) return XmlElement(c.internal_object());
        }
        return std::nullopt;
    });
}

std::optional<XmlElement> XmlElement::NextSibling(std::string_view name) const {
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    return WithTerminated(name, [&](const char* wanted) -> std::optional<XmlElement> {
        for (pugi::xml_node c = NodeOf(node_).next_sibling(wanted); c; c = c.next_sibling(wanted)) {
            if (c.type() == pugi::node_element) return XmlElement(c.internal_object());
        }
        return std::nullopt;
    });
}

struct XmlDocument::Impl {
    pugi::xml_document doc;
    std::string buffer;  // the text parsed in place, which the tree points into
};

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

namespace {

// A second top-level element is taken by the parser without complaint; the document would
// then have no single root.
void CheckParsed(const pugi::xml_document& doc, const pugi::xml_parse_result& parsed) {
    if (!parsed) {
        throw ResourceError(std::string("not well-formed XML at offset ") +
                            std::to_string(parsed.offset) + ": " + parsed.description());
    }
    int elements = 0;
    for (pugi::xml_node child = doc.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) ++elements;
    }
    if (elements != 1) throw ResourceError("not well-formed XML: more than one root element");
}

}  // namespace

XmlDocument XmlDocument::Parse(std::string_view text) {
    XmlDocument result;
    CheckParsed(result.impl_->doc,
                result.impl_->doc.load_buffer(text.data(), text.size(), kParseOptions,
                                              pugi::encoding_auto));
    return result;
}

XmlDocument XmlDocument::Parse(std::string&& text) {
    XmlDocument result;
    result.impl_->buffer = std::move(text);
    std::string& buffer = result.impl_->buffer;
    CheckParsed(result.impl_->doc,
                result.impl_->doc.load_buffer_inplace(buffer.data(), buffer.size(), kParseOptions,
                                                      pugi::encoding_auto));
    return result;
}

XmlElement XmlDocument::Root(std::string_view name) const {
    const pugi::xml_node root = impl_->doc.document_element();
    if (!root || name != root.name()) {
        throw ResourceError("XML root element is \"" + std::string(root.name()) + "\", not \"" +
                            std::string(name) + "\"");
    }
    return XmlElement(root.internal_object());
}

}  // namespace zk

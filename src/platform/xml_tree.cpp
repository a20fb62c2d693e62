#include "platform/xml_tree.h"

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
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= '>' &&
            (c == '&' || c == '<' || c == '>' || (u < 32 && c != '\t' && c != '\n' && c != '\r'))) {
            return false;
        }
    }
    return true;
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

}  // namespace

std::string XmlElement::Name() const { return NodeOf(node_).name(); }

std::vector<XmlElement> XmlElement::Children(std::string_view name) const {
    std::vector<XmlElement> out;
    // The parser's own name search wants a terminated name; names asked for are short.
    char buffer[64];
    std::string longName;
    const char* wanted = buffer;
    if (name.size() < sizeof buffer) {
        name.copy(buffer, name.size());
        buffer[name.size()] = '\0';
    } else {
        longName.assign(name);
        wanted = longName.c_str();
    }
    if (name.find('\0') != std::string_view::npos) return out;  // no element has such a name
    // Most elements asked for children have a few (a table row has two): one allocation.
    out.reserve(4);
    for (pugi::xml_node child = NodeOf(node_).child(wanted); child;
         child = child.next_sibling(wanted)) {
        // Only elements are named with the parse options used (no declarations or PIs); the
        // test keeps it so if those options change.
        if (child.type() == pugi::node_element) out.push_back(XmlElement(child.internal_object()));
    }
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

struct XmlDocument::Impl {
    pugi::xml_document doc;
};

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

XmlDocument XmlDocument::Parse(std::string_view text) {
    XmlDocument result;
    const pugi::xml_parse_result parsed =
        result.impl_->doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_auto);
    if (!parsed) {
        throw ResourceError(std::string("not well-formed XML at offset ") +
                            std::to_string(parsed.offset) + ": " + parsed.description());
    }
    // The parser takes a second top-level element without complaint; the document would
    // then have no single root.
    int elements = 0;
    for (pugi::xml_node child = result.impl_->doc.first_child(); child;
         child = child.next_sibling()) {
        if (child.type() == pugi::node_element) ++elements;
    }
    if (elements != 1) throw ResourceError("not well-formed XML: more than one root element");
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

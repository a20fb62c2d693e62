#include "play/level_table.h"

#include <array>
#include <vector>

#include "platform/errors.h"
#include "platform/xml_tree.h"

namespace zk::levels {

namespace {

using Tokens = std::array<std::string_view, 10>;

// Token of digit 0..9, one table per place of use. These values are shared with the shipped
// level tables: changing one makes every table unreadable until levelgen writes them again.
constexpr Tokens kGameTokens{"PI:v", "Pcj0", "gM|e", "{nzd", "@+xO",
                             "h|Z0", "q56V", "I!%M", "9s)C", "ei-1"};
constexpr Tokens kAnsTokens{"-Reo", "ra)?", "8q(L", "(aE#", "[XGi",
                            "gzwT", "s7h_", "#Vkw", "HT4a", "M.E4"};
constexpr Tokens kQ1Tokens{"NS}f", "xjQw", "_mnq", "QyoR", "9Nk;",
                           "MddK", "4THx", "uG,)", "wX1R", "j}fI"};
constexpr Tokens kQ2Tokens{"mm+A", "%Rso", "_BPX", "5cCn", "Jnoj",
                           "t9U|", "VJx4", "A^m3", "g/.t", "d7s,"};
constexpr Tokens kQ3Tokens{"p.nd", "qWnN", "-?SM", "cnQp", "V;WV",
                           "tCn#", "^wB,", "yPt1", "QN=w", "dw$g"};
constexpr Tokens kQ4Tokens{"~AVN", "-:dI", "-dqt", "TGWz", "GgjE",
                           "vQ+2", "OnaX", "YFiu", "l*oP", "k1~t"};
constexpr Tokens kQ5Tokens{"_HF:", "mlGK", "0@Ng", "AJW:", "_dg,",
                           ",9Cu", "]KeS", "|DWc", "o)sc", "ZYGU"};
constexpr std::string_view kFiller = "Q)Z;";

constexpr std::array<std::string_view, 10> kDigits{"0", "1", "2", "3", "4",
                                                   "5", "6", "7", "8", "9"};

const Tokens& TokensOf(TokenTable table) {
    switch (table) {
        case TokenTable::Game:
            return kGameTokens;
        case TokenTable::Ans:
            return kAnsTokens;
        case TokenTable::Q1:
            return kQ1Tokens;
        case TokenTable::Q2:
            return kQ2Tokens;
        case TokenTable::Q3:
            return kQ3Tokens;
        case TokenTable::Q4:
            return kQ4Tokens;
        case TokenTable::Q5:
            return kQ5Tokens;
    }
    return kGameTokens;
}

// The markup of a "string" element without its own tags, as the board reads it: every
// "<string>" goes first, then every "</string>". Compacts in place, no extra allocation.
std::string StripStringTags(std::string text) {
    constexpr std::string_view open = "<string>";
    constexpr std::string_view close = "</string>";
    // A plain element: its own two tags and no other markup in between.
    if (text.size() >= open.size() + close.size() && text.starts_with(open) &&
        text.ends_with(close) && text.find('<', open.size()) == text.size() - close.size()) {
        text.resize(text.size() - close.size());
        text.erase(0, open.size());
        return text;
    }
    for (const std::string_view tag :
         {std::string_view("<string>"), std::string_view("</string>")}) {
        std::size_t at = text.find(tag);
        if (at == std::string::npos) continue;
        std::size_t write = at;
        std::size_t read = at;
        while (read < text.size()) {
            if (text[read] == '<' && text.compare(read, tag.size(), tag) == 0) {
                read += tag.size();
            } else {
                text[write++] = text[read++];
            }
        }
        text.resize(write);
    }
    return text;
}

// A "string" element's text: its markup without the "<string>" and "</string>" tags. Plain
// elements, nearly every one in a table, are read in place.
class StringText {
public:
    explicit StringText(const XmlElement& e) {
        if (auto plain = e.PlainText())
            view_ = *plain;
        else {
            owned_ = StripStringTags(e.MarkupText());
            view_ = owned_;
        }
    }
    StringText(const StringText&) = delete;  // the view may point into owned_
    StringText& operator=(const StringText&) = delete;
    operator std::string_view() const { return view_; }
    friend bool operator==(const StringText& a, std::string_view b) { return a.view_ == b; }

private:
    std::string owned_;
    std::string_view view_;
};

}  // namespace

std::string_view FillerToken() { return kFiller; }

std::optional<std::string> DigitToToken(TokenTable table, std::string_view digit) {
    const Tokens& tokens = TokensOf(table);
    for (std::size_t d = 0; d < kDigits.size(); ++d) {
        if (digit == kDigits[d]) return std::string(tokens[d]);
    }
    return std::nullopt;
}

std::optional<std::string> TokenToDigit(TokenTable table, std::string_view token) {
    const Tokens& tokens = TokensOf(table);
    for (std::size_t d = 0; d < tokens.size(); ++d) {
        if (token == tokens[d]) return std::string(kDigits[d]);
    }
    return std::nullopt;
}

std::string LevelKey(std::int32_t level) {
    const std::string s = std::to_string(level);
    std::string key;
    key.reserve(3 * kTokenLength);
    // A minus sign has no token: it adds nothing, and the two fillers follow.
    if (auto part1 = DigitToToken(TokenTable::Game, std::string_view(s).substr(0, 1))) {
        key += *part1;
    }
    // Only the first three digits count: 1000..1009 share the key of 100.
    for (int place = 1; place <= 2; ++place) {
        const std::int32_t threshold = place == 1 ? 10 : 100;
        if (level >= threshold) {
            if (auto part =
                    DigitToToken(TokenTable::Game,
                                 std::string_view(s).substr(static_cast<std::size_t>(place), 1))) {
                key += *part;
            }
        } else {
            key += kFiller;
        }
    }
    return key;
}

namespace {

std::optional<std::string> LookUpIn(const XmlDocument& doc, std::string_view key) {
    const XmlElement root = doc.Root("document");
    // The whole table is walked: the last row with the key wins, and one row without two
    // "string" elements fails every lookup, wherever it stands.
    std::optional<XmlElement> match;
    std::size_t number = 0;
    for (auto row = root.FirstChild("row"); row; row = row->NextSibling("row")) {
        ++number;
        const std::optional<XmlElement> first = row->FirstChild("string");
        const std::optional<XmlElement> second =
            first ? first->NextSibling("string") : std::optional<XmlElement>();
        if (!second) {
            throw ResourceError("level table row " + std::to_string(number) +
                                " has fewer than two \"string\" elements");
        }
        if (StringText(*first) == key) match = second;
    }
    if (!match) return std::nullopt;
    return std::string(StringText(*match));
}

}  // namespace

std::optional<std::string> LookUpText(std::string_view tableText, std::string_view key) {
    return LookUpIn(XmlDocument::Parse(tableText), key);
}

std::optional<std::string> LookUp(TextResources& resources, std::string_view key,
                                  std::string_view resourceName) {
    // The file's path in every message, so the player can find the file at fault.
    const std::string path = resources.PathOf(resourceName);
    const std::string at = path.empty() ? std::string() : " (" + path + ")";
    std::optional<std::string> text = resources.Load(resourceName);
    if (!text) {
        throw ResourceError("no level table named \"" + std::string(resourceName) + "\"" + at);
    }
    try {
        return LookUpIn(XmlDocument::Parse(std::move(*text)), key);
    } catch (const ResourceError& e) {
        throw ResourceError("level table \"" + std::string(resourceName) + "\"" + at + ": " +
                            e.what());
    }
}

}  // namespace zk::levels

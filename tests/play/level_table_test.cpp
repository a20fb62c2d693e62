#include "play/level_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "platform/errors.h"
#include "platform/files.h"

namespace zk::levels {
namespace {

using ::testing::HasSubstr;

constexpr TokenTable kAllTables[] = {TokenTable::Game, TokenTable::Ans, TokenTable::Q1,
                                     TokenTable::Q2,   TokenTable::Q3,  TokenTable::Q4,
                                     TokenTable::Q5};

std::string Tok(TokenTable table, char digit) {
    return DigitToToken(table, std::string(1, digit)).value();
}
std::string Key(char digit) { return Tok(TokenTable::Game, digit); }
std::string Filler() { return std::string(FillerToken()); }

// Tables by name, held in memory; a missing name is a missing resource.
class MapResources : public TextResources {
public:
    std::optional<std::string> Load(std::string_view name) override {
        ++loads;
        const auto it = tables.find(std::string(name));
        if (it == tables.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> tables;
    int loads = 0;
};

std::string Row(const std::string& key, const std::string& value) {
    return "<row><string>" + key + "</string><string>" + value + "</string></row>";
}
std::string Table(const std::string& rows) { return "<document>" + rows + "</document>"; }

// --- tokens ----------------------------------------------------------------------------------

TEST(TokenTables, SeventyTokensAndTheFillerAreDistinctAndReadBackFromMarkup) {
    std::set<std::string> seen{Filler()};
    for (const TokenTable table : kAllTables) {
        for (char d = '0'; d <= '9'; ++d) {
            const std::string token = Tok(table, d);
            EXPECT_TRUE(seen.insert(token).second) << token;
        }
    }
    EXPECT_EQ(seen.size(), 71u);
    for (const std::string& token : seen) {
        ASSERT_EQ(token.size(), kTokenLength) << token;
        for (const char c : token) {
            const auto u = static_cast<unsigned char>(c);
            EXPECT_TRUE(u > 32 && u < 127) << token;
            EXPECT_EQ(std::string("\\<>&\"'").find(c), std::string::npos) << token;
        }
    }
}

TEST(TokenTables, EachTableDecodesOnlyItsOwnTokens) {
    for (const TokenTable table : kAllTables) {
        for (char d = '0'; d <= '9'; ++d) {
            EXPECT_EQ(TokenToDigit(table, Tok(table, d)), std::string(1, d));
            for (const TokenTable other : kAllTables) {
                if (other != table) {
                    EXPECT_EQ(TokenToDigit(other, Tok(table, d)), std::nullopt);
                }
            }
        }
        EXPECT_EQ(TokenToDigit(table, FillerToken()), std::nullopt);
    }
}

TEST(TokenTables, LookupsAreExactOnTheWholeText) {
    const std::string token = Tok(TokenTable::Ans, '7');
    std::string otherCase = token;
    for (char& c : otherCase)
        c = static_cast<char>(std::isupper(c) ? std::tolower(c) : std::toupper(c));
    for (const std::string& bad :
         {std::string(), token.substr(0, 3), token + "x", " " + token, otherCase}) {
        if (bad == token) continue;  // a token without letters has no other case
        EXPECT_EQ(TokenToDigit(TokenTable::Ans, bad), std::nullopt) << "'" << bad << "'";
    }
    for (const std::string bad : {"", "10", "a", "-", " 1", "\xd9\xa1"}) {
        EXPECT_EQ(DigitToToken(TokenTable::Game, bad), std::nullopt) << "'" << bad << "'";
    }
}

// --- level keys ------------------------------------------------------------------------------

TEST(LevelKey, KeysByNumberOfDigits) {
    const std::string f = Filler();
    const struct {
        std::int32_t level;
        std::string key;
    } cases[] = {
        {5, Key('5') + f + f},
        {50, Key('5') + Key('0') + f},
        {500, Key('5') + Key('0') + Key('0')},
        {0, Key('0') + f + f},
        {9, Key('9') + f + f},
        {10, Key('1') + Key('0') + f},
        {99, Key('9') + Key('9') + f},
        {100, Key('1') + Key('0') + Key('0')},
        {999, Key('9') + Key('9') + Key('9')},
        // Four digits: only the first three count.
        {1000, Key('1') + Key('0') + Key('0')},
        {1009, Key('1') + Key('0') + Key('0')},
        {1010, Key('1') + Key('0') + Key('1')},
        {1227, Key('1') + Key('2') + Key('2')},
        // A minus sign has no token: two fillers, 8 characters.
        {-1, f + f},
        {-57, f + f},
        {INT_MIN, f + f},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelKey(c.level), c.key) << c.level;
    EXPECT_EQ(LevelKey(1000), LevelKey(100));
    EXPECT_NE(LevelKey(5), LevelKey(50));
    EXPECT_NE(LevelKey(50), LevelKey(500));
}

// --- lookup ----------------------------------------------------------------------------------

class LookUpTest : public ::testing::Test {
protected:
    std::optional<std::string> Find(const std::string& table, const std::string& key) {
        resources.tables["t"] = table;
        return LookUp(resources, key, "t");
    }
    MapResources resources;
    const std::string k1 = LevelKey(1);
    const std::string k2 = LevelKey(2);
    const std::string k3 = LevelKey(3);
};

TEST_F(LookUpTest, FindsTheValueOfTheKeyAndLoadsTheTableEveryTime) {
    const std::string table = Table(Row(k1, "one") + Row(k2, "two") + Row(k3, "three"));
    EXPECT_EQ(Find(table, k2), "two");
    EXPECT_EQ(Find(table, k1), "one");
    EXPECT_EQ(Find(table, k3), "three");
    EXPECT_EQ(resources.loads, 3);
}

TEST_F(LookUpTest, NoRowWithTheKeyGivesNone) {
    EXPECT_EQ(Find(Table(Row(k1, "one")), k2), std::nullopt);
    EXPECT_EQ(Find(Table(""), k1), std::nullopt);
    EXPECT_EQ(Find("<document/>", k1), std::nullopt);
    // Keys are compared exactly: a blank or another case is another key.
    EXPECT_EQ(Find(Table(Row(k1, "one")), " " + k1), std::nullopt);
    EXPECT_EQ(Find(Table(Row("abc", "one")), "ABC"), std::nullopt);
}

TEST_F(LookUpTest, TheLastRowWithTheKeyWins) {
    EXPECT_EQ(Find(Table(Row(k1, "first") + Row(k2, "two") + Row(k1, "second")), k1), "second");
    EXPECT_EQ(Find(Table(Row(k1, "first") + Row(k1, "second") + Row(k2, "two")), k1), "second");
}

TEST_F(LookUpTest, OnlyTheFirstTwoStringsOfARowCount) {
    EXPECT_EQ(Find(Table("<row><string>" + k1 + "</string><string>v</string><string>" + k2 +
                         "</string></row>"),
                   k1),
              "v");
    EXPECT_EQ(Find(Table("<row><string>" + k2 + "</string><string>v</string><string>" + k1 +
                         "</string></row>"),
                   k1),
              std::nullopt);
    // Other elements, in the root or in a row, are passed over.
    EXPECT_EQ(
        Find(Table("<note/><row><x>" + k1 + "</x><string>" + k1 +
                   "</string><y/><string>v</string></row><other>" + Row(k1, "w") + "</other>"),
             k1),
        "v");
    // Element names are exact: no other case, no namespace prefix.
    EXPECT_EQ(Find(Table("<row><String>" + k1 + "</String><string>" + k1 +
                         "</string><n:string xmlns:n='u'>x</n:string><string>v</string></row>"),
                   k1),
              "v");
}

TEST_F(LookUpTest, ARowWithFewerThanTwoStringsFailsEveryLookupOfTheTable) {
    const std::string shortRow = "<row><string>" + k3 + "</string></row>";
    const std::string good = Row(k1, "one") + Row(k2, "two");
    for (const std::string& table :
         {Table(shortRow + good), Table(Row(k1, "one") + shortRow + Row(k2, "two")),
          Table(good + shortRow), Table(good + "<row/>"),
          Table(good + "<row><string>a</string><other>b</other></row>")}) {
        for (const std::string& key : {k1, k2, k3, LevelKey(9)}) {
            try {
                Find(table, key);
                ADD_FAILURE() << "no failure for " << table;
            } catch (const ResourceError& e) {
                EXPECT_THAT(e.what(), HasSubstr("fewer than two"));
            }
        }
    }
}

TEST_F(LookUpTest, AStringWithAnAttributeOrBlanksKeepsThemInItsText) {
    // The board strips only the plain tags, so an attribute stays in the start tag.
    EXPECT_EQ(Find(Table("<row><string id=\"1\">" + k1 + "</string><string>v</string></row>"), k1),
              std::nullopt);
    EXPECT_EQ(Find(Table("<row><string>" + k1 + "</string><string id=\"1\">v</string></row>"), k1),
              "<string id=\"1\">v");
    EXPECT_EQ(Find(Table(Row(" " + k1, "v")), k1), std::nullopt);
    EXPECT_EQ(Find(Table(Row(k1 + "\n", "v")), k1), std::nullopt);
    EXPECT_EQ(Find(Table(Row(k1, " v ")), k1), " v ");
    EXPECT_EQ(Find(Table(Row(k1, " ")), k1), " ");
    EXPECT_EQ(Find(Table(Row(k1, "")), k1), "");
    EXPECT_EQ(Find(Table("<row><string>" + k1 + "</string><string/></row>"), k1), "");
}

TEST_F(LookUpTest, ValueMarkupBeyondPlainTextReadsAsWritten) {
    EXPECT_EQ(Find(Table(Row(k1, "a&amp;b")), k1), "a&amp;b");
    EXPECT_EQ(Find(Table(Row(k1, "<![CDATA[x]]>")), k1), "<![CDATA[x]]>");
    EXPECT_EQ(Find(Table(Row(k1, "a<b>c</b>d")), k1), "a<b>c</b>d");
    // Nested "string" tags are removed like the element's own.
    EXPECT_EQ(Find(Table(Row(k1, "a<string>b</string>c")), k1), "abc");
}

TEST_F(LookUpTest, BrokenTablesFail) {
    const struct {
        std::string text;
        std::string why;
    } cases[] = {
        {"", "well-formed"},
        {"not xml at all", "well-formed"},
        {"<document><row>", "well-formed"},
        {"<document>" + Row(k1, "one") + "</documnet>", "well-formed"},
        {std::string("\x00\x01\xff garbage\x00", 12), "well-formed"},
        {"<document/><document/>", "more than one root"},
        {"<table>" + Row(k1, "one") + "</table>", "root element"},
        {"<Document>" + Row(k1, "one") + "</Document>", "root element"},
    };
    for (const auto& c : cases) {
        try {
            Find(c.text, k1);
            ADD_FAILURE() << "no failure for " << c.text;
        } catch (const ResourceError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.why)) << c.text;
            EXPECT_THAT(e.what(), HasSubstr("\"t\"")) << "the message names the table";
        }
    }
}

TEST_F(LookUpTest, AMissingTableFails) {
    try {
        LookUp(resources, k1, "2pI6RudZrRsq9Ev3");
        ADD_FAILURE() << "no failure";
    } catch (const ResourceError& e) {
        EXPECT_THAT(e.what(), HasSubstr("2pI6RudZrRsq9Ev3"));
    }
}

TEST(LookUpText, WorksOnTextInMemory) {
    EXPECT_EQ(LookUpText(Table(Row(LevelKey(7), "seven")), LevelKey(7)), "seven");
    EXPECT_THROW(LookUpText("<document>", LevelKey(7)), ResourceError);
}

TEST(LookUpFiles, ErrorsNameTheFileAtFault) {
    std::string templ = (std::filesystem::temp_directory_path() / "zk-levels-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    const std::filesystem::path root = templ;
    std::filesystem::create_directory(root / "levels");
    const std::string file = (root / "levels" / "broken.xml").string();
    std::ofstream(file) << "<document><row><string>x</string>";
    std::ofstream(root / "levels" / "short.xml") << "<document><row/></document>";
    DirTextResources resources(root.string());
    const struct {
        const char* name;
        std::string path;
        const char* why;
    } cases[] = {
        {"broken", file, "well-formed"},
        {"short", (root / "levels" / "short.xml").string(), "row 1"},
        {"missing", (root / "levels" / "missing.xml").string(), "no level table"},
    };
    for (const auto& c : cases) {
        try {
            LookUp(resources, LevelKey(1), c.name);
            ADD_FAILURE() << "no failure for " << c.name;
        } catch (const ResourceError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.path)) << e.what();
            EXPECT_THAT(e.what(), HasSubstr(c.why)) << e.what();
        }
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace zk::levels

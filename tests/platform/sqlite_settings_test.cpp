#include "platform/sqlite_settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace zk {
namespace {

namespace fs = std::filesystem;

class RecordingLog : public DiagnosticLog {
public:
    void Log(std::string_view line) override { lines.emplace_back(line); }
    bool Mentions(std::string_view word) const {
        for (const std::string& l : lines) {
            if (l.find(word) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files beside the record whose names start with "<record>.damaged-", without the -shm
// index files (SQLite's own, rebuilt at will).
std::vector<fs::path> MovedAside(const fs::path& record) {
    std::vector<fs::path> found;
    const std::string prefix = record.filename().string() + ".damaged-";
    for (const auto& entry : fs::directory_iterator(record.parent_path())) {
        const std::string name = entry.path().filename().string();
        const bool shm = name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0;
        if (name.rfind(prefix, 0) == 0 && !shm) found.push_back(entry.path());
    }
    return found;
}

class SqliteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "zk-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        path_ = dir_ / "record.db";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    std::unique_ptr<SqliteSettings> Open() {
        return std::make_unique<SqliteSettings>(path_.string(), &log_);
    }

    fs::path dir_;
    fs::path path_;
    RecordingLog log_;
};

TEST_F(SqliteSettingsTest, MissingKeysReadZeroAndEmpty) {
    auto s = Open();
    EXPECT_EQ(s->GetInt("C67I78"), 0);
    EXPECT_EQ(s->GetString("I76M84"), "");
    EXPECT_FALSE(s->HasKey("G71S83"));
    EXPECT_TRUE(MovedAside(path_).empty());
}

TEST_F(SqliteSettingsTest, ValuesLastAcrossRuns) {
    {
        auto s = Open();
        s->SetInt("C67I78", 100);
        s->SetInt("C67I78", 150);
        s->SetInt("MIN", INT32_MIN);
        s->SetInt("MAX", INT32_MAX);
        s->SetInt("ZERO", 0);
        s->SetString("I76M84", "12/27/2026 12:00:00");
        s->SetString("EMPTY", "");
        EXPECT_EQ(s->GetInt("C67I78"), 150);
    }
    auto s = Open();
    EXPECT_EQ(s->GetInt("C67I78"), 150);
    EXPECT_EQ(s->GetInt("MIN"), INT32_MIN);
    EXPECT_EQ(s->GetInt("MAX"), INT32_MAX);
    EXPECT_TRUE(s->HasKey("ZERO"));
    EXPECT_EQ(s->GetString("I76M84"), "12/27/2026 12:00:00");
    EXPECT_TRUE(s->HasKey("EMPTY"));
    EXPECT_EQ(s->GetString("EMPTY"), "");
}

TEST_F(SqliteSettingsTest, AKeyHoldsOneKindAndTheOtherReadsAsMissing) {
    for (int run = 0; run < 2; ++run) {
        auto s = Open();
        if (run == 0) {
            s->SetString("TEXT", "123");
            s->SetInt("INT", 5);
            s->SetInt("SWAP", 7);
            s->SetString("SWAP", "now text");
        }
        // A text of digits stays a text, and the reverse, in the cache and on disk.
        EXPECT_EQ(s->GetInt("TEXT"), 0) << run;
        EXPECT_EQ(s->GetString("TEXT"), "123") << run;
        EXPECT_EQ(s->GetString("INT"), "") << run;
        EXPECT_EQ(s->GetInt("INT"), 5) << run;
        EXPECT_EQ(s->GetInt("SWAP"), 0) << run;
        EXPECT_EQ(s->GetString("SWAP"), "now text") << run;
    }
}

TEST_F(SqliteSettingsTest, AWriteIsCommittedBeforeItReturns) {
    auto s = Open();
    s->SetInt("L76V86", 2);
    s->SetString("I76M84", "01/01/2099");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM settings WHERE key = ?1", -1, &q,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_text(q, 1, "L76V86", -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_type(q, 0), SQLITE_INTEGER);
    EXPECT_EQ(sqlite3_column_int(q, 0), 2);
    sqlite3_reset(q);
    sqlite3_bind_text(q, 1, "I76M84", -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_type(q, 0), SQLITE_TEXT);
    sqlite3_finalize(q);

    ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "wal");
    sqlite3_finalize(q);
    sqlite3_close(other);
}

TEST_F(SqliteSettingsTest, WritesSurviveAnUncleanStop) {
    // Copy the files while the record is still open, as a power cut would leave them: the
    // committed writes are in the -wal, not yet in the main file.
    const fs::path copy = dir_ / "copy.db";
    {
        auto s = Open();
        s->SetInt("C67I78", 250);
        s->SetString("I76M84", "12/27/2026 12:00:00");
        ASSERT_TRUE(fs::exists(path_.string() + "-wal"));
        fs::copy_file(path_, copy);
        fs::copy_file(path_.string() + "-wal", copy.string() + "-wal");
    }
    SqliteSettings reopened(copy.string(), &log_);
    EXPECT_EQ(reopened.GetInt("C67I78"), 250);
    EXPECT_EQ(reopened.GetString("I76M84"), "12/27/2026 12:00:00");
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
}

TEST_F(SqliteSettingsTest, KeysAndTextsAreStoredLiterally) {
    std::string allBytes;
    for (int c = 1; c < 256; ++c) allBytes.push_back(static_cast<char>(c));
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"it's", "o'clock"},
        {"\"quoted\"", "\"\""},
        {"semi;colon", "a; b; c;"},
        {"'); DROP TABLE settings; --", "x'); DELETE FROM settings; --"},
        {"?1", "?2"},
        {"%s%n", "%d"},
        {"Zürich €", "日本語テキスト"},
        {"\xff\xfe\x80 not utf-8", "\xc3\x28\xa0\xa1"},
        {allBytes, allBytes},
        {"", "the empty key"},
        {"g71s83", "lower case is another key"},
        {"G71S83 ", "a trailing blank is another key"},
        {"long", std::string(200000, 'z')},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
    };
    {
        auto s = Open();
        for (const auto& [key, value] : pairs) s->SetString(key, value);
        s->SetInt("G71S83", 6);
        for (const auto& [key, value] : pairs) EXPECT_EQ(s->GetString(key), value) << key;
    }
    auto s = Open();
    for (const auto& [key, value] : pairs) {
        EXPECT_TRUE(s->HasKey(key)) << key;
        EXPECT_EQ(s->GetString(key), value) << key;
    }
    EXPECT_EQ(s->GetInt("G71S83"), 6);
    EXPECT_FALSE(s->HasKey("nul"));
    EXPECT_TRUE(MovedAside(path_).empty());
}

// Damaged files: each is kept under a new name and an empty record starts.
struct Damage {
    const char* name;
    std::string (*make)(const fs::path& path);
};

std::string Garbage(const fs::path&) { return "this is not a database, just some text\n"; }

std::string RandomBytes(const fs::path&) {
    std::string bytes;
    std::uint32_t x = 12345;
    for (int i = 0; i < 10000; ++i) {
        x = x * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(x >> 24));
    }
    return bytes;
}

std::string HeaderThenGarbage(const fs::path& path) {
    std::string bytes = "SQLite format 3";
    bytes.push_back('\0');
    return bytes + RandomBytes(path);
}

// A real record, cut in the middle of a page.
std::string Truncated(const fs::path& path) {
    {
        SqliteSettings s(path.string(), nullptr);
        for (int i = 0; i < 3000; ++i) {
            s.SetString("KEY" + std::to_string(i), std::string(40, static_cast<char>('a' + i % 26)));
        }
    }
    const std::string whole = ReadBytes(path);
    EXPECT_GT(whole.size(), 20000u);
    fs::remove(path);
    return whole.substr(0, 4096 * 5 + 1234);
}

// A database of some other program at the record's path.
std::string ForeignTable(const fs::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE settings (a, b); INSERT INTO settings VALUES (1, 2);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    const std::string bytes = ReadBytes(path);
    fs::remove(path);
    return bytes;
}

class DamagedRecordTest : public SqliteSettingsTest,
                          public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecordTest, IsMovedAsideAndAFreshRecordStarts) {
    const std::string bytes = GetParam().make(path_);
    WriteBytes(path_, bytes);
    WriteBytes(path_.string() + "-wal", "a stale log");

    auto s = Open();
    EXPECT_FALSE(s->HasKey("KEY1"));
    EXPECT_FALSE(s->HasKey("a"));
    EXPECT_TRUE(log_.Mentions("damaged")) << GetParam().name;

    // Kept byte for byte, with its log, never deleted.
    ASSERT_FALSE(s->MovedAsidePath().empty());
    EXPECT_TRUE(ReadBytes(s->MovedAsidePath()) == bytes) << "kept file differs";
    EXPECT_EQ(ReadBytes(s->MovedAsidePath() + "-wal"), "a stale log");
    EXPECT_EQ(s->MovedAsidePath().rfind(path_.string() + ".damaged-", 0), 0u);
    EXPECT_EQ(MovedAside(path_).size(), 2u);

    s->SetInt("C67I78", 100);
    s.reset();
    s = Open();
    EXPECT_EQ(s->GetInt("C67I78"), 100);
    EXPECT_TRUE(s->MovedAsidePath().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedRecordTest,
                         ::testing::Values(Damage{"Garbage", Garbage},
                                           Damage{"RandomBytes", RandomBytes},
                                           Damage{"HeaderThenGarbage", HeaderThenGarbage},
                                           Damage{"Truncated", Truncated},
                                           Damage{"ForeignTable", ForeignTable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteSettingsTest, AnEmptyFileIsAnEmptyRecord) {
    WriteBytes(path_, "");
    auto s = Open();
    EXPECT_FALSE(s->HasKey("G71S83"));
    EXPECT_TRUE(s->MovedAsidePath().empty());
    s->SetInt("G71S83", 0);
    s.reset();
    EXPECT_TRUE(Open()->HasKey("G71S83"));
}

TEST_F(SqliteSettingsTest, TwoDamagedFilesInOneSecondKeepBoth) {
    WriteBytes(path_, "first garbage");
    Open().reset();
    WriteBytes(path_.string(), "second garbage");
    auto s = Open();
    std::vector<std::string> kept;
    for (const fs::path& p : MovedAside(path_)) {
        const std::string name = p.filename().string();
        if (name.compare(name.size() - 4, 4, "-wal") != 0) kept.push_back(ReadBytes(p));
    }
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[0], kept[1]);
}

TEST_F(SqliteSettingsTest, AnUnopenablePathIsAClearErrorAtOpen) {
    WriteBytes(dir_ / "plain-file", "x");
    fs::create_directory(dir_ / "a-folder");
    const std::string paths[] = {
        (dir_ / "plain-file" / "record.db").string(),  // parent is a file
        (dir_ / "missing-folder" / "record.db").string(),
        (dir_ / "a-folder").string(),  // a folder, not a file
    };
    for (const std::string& p : paths) {
        try {
            SqliteSettings s(p, &log_);
            ADD_FAILURE() << "opened " << p;
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(fs::is_regular_file(dir_ / "plain-file"));
    EXPECT_TRUE(fs::is_directory(dir_ / "a-folder"));
}

TEST_F(SqliteSettingsTest, AReadOnlyRecordIsAClearErrorAtOpen) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    Open()->SetInt("C67I78", 5);
    fs::permissions(path_, fs::perms::owner_read);
    try {
        SqliteSettings s(path_.string(), &log_);
        ADD_FAILURE() << "opened a read-only record";
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find(path_.string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(MovedAside(path_).empty());
}

TEST_F(SqliteSettingsTest, ANewRecordInAReadOnlyFolderIsAClearErrorAtOpen) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    try {
        SqliteSettings s(path_.string(), &log_);
        ADD_FAILURE() << "opened a record in a read-only folder";
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("not writable"), std::string::npos) << e.what();
    }
}

TEST_F(SqliteSettingsTest, AnExistingRecordInAReadOnlyFolderStillWorks) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    // Its log files stay between runs, so nothing new has to be made in the folder.
    Open()->SetInt("C67I78", 5);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    Open()->SetInt("C67I78", 6);
    EXPECT_EQ(Open()->GetInt("C67I78"), 6);
}

TEST_F(SqliteSettingsTest, AFailedWriteThrowsAndLeavesTheOldValue) {
    auto s = Open();
    s->SetString("BIG", "small");
    s->SetInt("C67I78", 100);
    s->LimitPagesForTesting(4);
    EXPECT_THROW(s->SetString("BIG", std::string(64 * 1024, 'x')), SettingsError);
    EXPECT_EQ(s->GetString("BIG"), "small");
    EXPECT_THROW(s->SetString("NEW", std::string(64 * 1024, 'y')), SettingsError);
    EXPECT_FALSE(s->HasKey("NEW"));
    // Small writes that fit still work afterwards.
    s->SetInt("C67I78", 50);
    s.reset();
    s = Open();
    EXPECT_EQ(s->GetString("BIG"), "small");
    EXPECT_FALSE(s->HasKey("NEW"));
    EXPECT_EQ(s->GetInt("C67I78"), 50);
}

}  // namespace
}  // namespace zk

/*
 * Runs a SQLite-backed store of integer and text settings against real files and checks what lands
 * on disk, what a reopened store reads, and what happens to files it cannot use. The fixture gives
 * a test its own temporary folder, a record path inside it and a log that gathers lines from the
 * stores opened with it. Many tests write through one store, destroy it and open a second on the
 * same path, so the second round of reads comes from the file and not from memory. Kills are
 * imitated by copying the main file and its -wal while the store is still open. Damage cases are
 * tables of small builder functions, run through parameterized tests that compare the files before
 * and after opening.
 */
#include "platform/sqlite_settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zk {
namespace {

namespace fs = std::filesystem;

class RecordingLog : public DiagnosticLog {
public:
    // Makes an owned copy, so a line can still be searched after the caller's buffer is gone.
    void Log(std::string_view line) override { lines.emplace_back(line); }
    // Plain substring search, sensitive to case. Lines from earlier opens in the same test count
    // too, because nothing clears the list.
    bool Mentions(std::string_view word) const {
        for (const std::string& l : lines) {
            if (l.find(word) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

// A file that cannot be opened reads as an empty string, the same as an empty file. Callers that
// must tell the two apart check that the file exists first.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier contents. The explicit length lets NUL bytes through, which the page images
// and zero-filled files need.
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
        // The length check comes first because size() - 4 would wrap around for a shorter name,
        // and compare would then throw.
        const bool shm = name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0;
        // rfind with position 0 can only match at the start, so this is a "starts with" test. A
        // moved -wal does count: a damaged record that had a log gives two entries.
        if (name.rfind(prefix, 0) == 0 && !shm) found.push_back(entry.path());
    }
    return found;
}

class SqliteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the template has to be a writable string.
        // Afterwards templ holds the real folder name.
        std::string templ = (fs::temp_directory_path() / "zk-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        // Only a name so far. The file comes into being when a test opens or writes it.
        path_ = dir_ / "record.db";
    }
    void TearDown() override {
        std::error_code ec;
        // Some tests take write permission away from the folder, and its entries cannot be deleted
        // without it. The error code overloads keep a failed cleanup from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    // Each call makes a new store on the same path. In "s = Open()" the new store would be built
    // before the old one is destroyed, so tests that want a true reopen call s.reset() first.
    std::unique_ptr<SqliteSettings> Open() {
        return std::make_unique<SqliteSettings>(path_.string(), &log_);
    }

    fs::path dir_;
    fs::path path_;
    // Stores hold a pointer to this log. They are locals of the test body, so they are gone before
    // the fixture and its log are.
    RecordingLog log_;
};

TEST_F(SqliteSettingsTest, MissingKeysReadZeroAndEmpty) {
    auto s = Open();
    // GetInt gives 0 for a missing key as well as for a stored zero; HasKey is what separates the
    // two.
    EXPECT_EQ(s->GetInt("C67I78"), 0);
    EXPECT_EQ(s->GetString("I76M84"), "");
    EXPECT_FALSE(s->HasKey("G71S83"));
    // A path with no file yet is a normal first start, not damage.
    EXPECT_TRUE(MovedAside(path_).empty());
}

TEST_F(SqliteSettingsTest, ValuesLastAcrossRuns) {
    {
        // The inner block destroys this store before the next Open(), so the later reads have to
        // come from disk.
        auto s = Open();
        s->SetInt("C67I78", 100);
        s->SetInt("C67I78", 150);
        s->SetInt("MIN", INT32_MIN);
        s->SetInt("MAX", INT32_MAX);
        // A stored zero and a stored empty text must still count as present after a reopen,
        // although their reads look like those of a missing key.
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
    // Run 0 writes and reads through the same store; run 1 opens the file again and repeats the
    // reads without writing, so both paths must give the same answers.
    for (int run = 0; run < 2; ++run) {
        auto s = Open();
        if (run == 0) {
            s->SetString("TEXT", "123");
            s->SetInt("INT", 5);
            // The later write replaces the kind along with the value: SWAP goes from 7 to a text,
            // after which its integer read is 0.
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

    // A second connection sees only committed data. Since s is still open, finding the rows here
    // shows that the commit happened inside the Set calls and not at close.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(other, "SELECT value FROM settings WHERE key = ?1", -1, &q, nullptr),
        SQLITE_OK);
    sqlite3_bind_text(q, 1, "L76V86", -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    // The stored type matters as well as the value, since it is what keeps integers and texts
    // apart on disk.
    EXPECT_EQ(sqlite3_column_type(q, 0), SQLITE_INTEGER);
    EXPECT_EQ(sqlite3_column_int(q, 0), 2);
    // A statement that has been stepped must be reset before it takes a new binding; otherwise
    // SQLite refuses the bind and the old key stays.
    sqlite3_reset(q);
    sqlite3_bind_text(q, 1, "I76M84", -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_type(q, 0), SQLITE_TEXT);
    sqlite3_finalize(q);

    // WAL mode is recorded in the database file, so a connection that never asked for it still
    // reports it.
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
        // The copies must be taken before s goes away, because a clean close empties the log into
        // the main file and the test would no longer depend on the -wal.
        ASSERT_TRUE(fs::exists(path_.string() + "-wal"));
        fs::copy_file(path_, copy);
        fs::copy_file(path_.string() + "-wal", copy.string() + "-wal");
    }
    SqliteSettings reopened(copy.string(), &log_);
    EXPECT_EQ(reopened.GetInt("C67I78"), 250);
    EXPECT_EQ(reopened.GetString("I76M84"), "12/27/2026 12:00:00");
    // Replaying a leftover log is ordinary recovery and must not be taken for damage.
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
}

TEST_F(SqliteSettingsTest, KeysAndTextsAreStoredLiterally) {
    std::string allBytes;
    // Covers the values 1 to 255. NUL is left to its own pair below, so that a cut at NUL shows up
    // separately.
    for (int c = 1; c < 256; ++c) allBytes.push_back(static_cast<char>(c));
    // The last pair passes explicit lengths, 10 and 3, because building the strings from the
    // literals alone would stop at the first NUL.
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
        // An integer under a key whose neighbours differ only in case or a trailing blank. If keys
        // were folded or trimmed, one of those texts would overwrite it and the read of 6 would
        // fail.
        s->SetInt("G71S83", 6);
        for (const auto& [key, value] : pairs) EXPECT_EQ(s->GetString(key), value) << key;
    }
    auto s = Open();
    for (const auto& [key, value] : pairs) {
        EXPECT_TRUE(s->HasKey(key)) << key;
        EXPECT_EQ(s->GetString(key), value) << key;
    }
    EXPECT_EQ(s->GetInt("G71S83"), 6);
    // Would be true if the key with a NUL inside had been cut at that NUL.
    EXPECT_FALSE(s->HasKey("nul"));
    EXPECT_TRUE(MovedAside(path_).empty());
}

// Damaged files: each is kept under a new name and an empty record starts.
struct Damage {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Returns the damaged bytes and leaves writing them to the test. A maker may build a real
    // database at the path first, but removes that main file again before it returns.
    std::string (*make)(const fs::path& path);
};

std::string Garbage(const fs::path&) { return "this is not a database, just some text\n"; }

std::string RandomBytes(const fs::path&) {
    std::string bytes;
    // A fixed seed and arithmetic that wraps at 32 bits give the same bytes on every run, so a
    // failure can be repeated. The top byte of each step is used because the low bits of such a
    // generator follow short cycles.
    std::uint32_t x = 12345;
    for (int i = 0; i < 10000; ++i) {
        x = x * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(x >> 24));
    }
    return bytes;
}

std::string HeaderThenGarbage(const fs::path& path) {
    // The 15 characters plus the NUL make SQLite's 16-byte file signature, so the file passes a
    // look at its first bytes and fails only in what follows.
    std::string bytes = "SQLite format 3";
    bytes.push_back('\0');
    return bytes + RandomBytes(path);
}

// A real record, cut in the middle of a page.
std::string Truncated(const fs::path& path) {
    {
        // The block closes the store before the file is read, so the keys have moved from the log
        // into the main file.
        SqliteSettings s(path.string(), nullptr);
        for (int i = 0; i < 3000; ++i) {
            s.SetString("KEY" + std::to_string(i),
                        std::string(40, static_cast<char>('a' + i % 26)));
        }
    }
    const std::string whole = ReadBytes(path);
    EXPECT_GT(whole.size(), 20000u);
    fs::remove(path);
    // 4096 * 5 + 1234 is 21714, which ends the file 1234 bytes into its sixth page.
    return whole.substr(0, 4096 * 5 + 1234);
}

// A database of some other program at the record's path.
std::string ForeignTable(const fs::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The table has the name the store uses but not its columns, so looking for the name alone
    // would accept this file.
    sqlite3_exec(db, "CREATE TABLE settings (a, b); INSERT INTO settings VALUES (1, 2);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    const std::string bytes = ReadBytes(path);
    fs::remove(path);
    return bytes;
}

// Adds the table row to the fixture, so each kind of damage runs in its own fresh folder.
class DamagedRecordTest : public SqliteSettingsTest,
                          public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecordTest, IsMovedAsideAndAFreshRecordStarts) {
    const std::string bytes = GetParam().make(path_);
    WriteBytes(path_, bytes);
    // Written after the maker has run, so it also replaces any log left from building a real
    // record.
    WriteBytes(path_.string() + "-wal", "a stale log");

    auto s = Open();
    // KEY1 is a key the truncated record did hold; finding it would mean that part of a damaged
    // file had been read.
    EXPECT_FALSE(s->HasKey("KEY1"));
    EXPECT_FALSE(s->HasKey("a"));
    EXPECT_TRUE(log_.Mentions("damaged")) << GetParam().name;

    // Kept byte for byte, with its log, never deleted.
    ASSERT_FALSE(s->MovedAsidePath().empty());
    // Compared with == inside EXPECT_TRUE so that a failure does not print thousands of binary
    // bytes.
    EXPECT_TRUE(ReadBytes(s->MovedAsidePath()) == bytes) << "kept file differs";
    EXPECT_EQ(ReadBytes(s->MovedAsidePath() + "-wal"), "a stale log");
    EXPECT_EQ(s->MovedAsidePath().rfind(path_.string() + ".damaged-", 0), 0u);
    // The main file and its log. An -shm is not counted by the helper.
    EXPECT_EQ(MovedAside(path_).size(), 2u);

    s->SetInt("C67I78", 100);
    s.reset();
    s = Open();
    EXPECT_EQ(s->GetInt("C67I78"), 100);
    // The path is reported only by the store that did the move. This open found a sound record,
    // though the kept files still lie beside it.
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
    // SQLite takes a file of zero bytes as a new database, so there is nothing to keep aside.
    EXPECT_TRUE(s->MovedAsidePath().empty());
    s->SetInt("G71S83", 0);
    s.reset();
    EXPECT_TRUE(Open()->HasKey("G71S83"));
}

TEST_F(SqliteSettingsTest, TwoDamagedFilesInOneSecondKeepBoth) {
    WriteBytes(path_, "first garbage");
    // Moves the first garbage aside and leaves a fresh record, which the next line overwrites with
    // new damage.
    Open().reset();
    WriteBytes(path_.string(), "second garbage");
    auto s = Open();
    std::vector<std::string> kept;
    for (const fs::path& p : MovedAside(path_)) {
        const std::string name = p.filename().string();
        // Leaves out logs so that only main files are counted. The subtraction cannot wrap,
        // because each name found starts with the longer ".damaged-" prefix.
        if (name.compare(name.size() - 4, 4, "-wal") != 0) kept.push_back(ReadBytes(p));
    }
    ASSERT_EQ(kept.size(), 2u);
    // Directory order is not fixed, so the two are compared with each other and not with a given
    // text. Had both moves used one name, only one file would be left.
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
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << "opened " << p;
        } catch (const SettingsError& e) {
            // The message has to name the path, so that whoever reads it knows which file to look
            // at.
            EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
        }
    }
    // A refused open must leave what is already there as it was.
    EXPECT_TRUE(fs::is_regular_file(dir_ / "plain-file"));
    EXPECT_TRUE(fs::is_directory(dir_ / "a-folder"));
}

TEST_F(SqliteSettingsTest, AReadOnlyRecordIsAClearErrorAtOpen) {
    // Permission bits do not stop root, so the open would succeed and the test would fail for no
    // reason.
    if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    // The temporary store is destroyed at the end of this statement, so the record is closed
    // before its permissions change.
    Open()->SetInt("C67I78", 5);
    // Replaces the whole mode, leaving read for the owner and nothing else.
    fs::permissions(path_, fs::perms::owner_read);
    try {
        SqliteSettings s(path_.string(), &log_);
        ADD_FAILURE() << "opened a read-only record";
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find(path_.string()), std::string::npos) << e.what();
    }
    // A record that cannot be written is not a damaged one, so it has to stay in place with its
    // values.
    EXPECT_TRUE(MovedAside(path_).empty());
}

TEST_F(SqliteSettingsTest, ANewRecordInAReadOnlyFolderIsAClearErrorAtOpen) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    // Read and execute still allow listing and entering the folder, but no file can be created in
    // it.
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
    // Each statement opens and closes a store, so closing must also work without adding or
    // removing files in the folder.
    Open()->SetInt("C67I78", 6);
    EXPECT_EQ(Open()->GetInt("C67I78"), 6);
}

TEST_F(SqliteSettingsTest, AFailedWriteThrowsAndLeavesTheOldValue) {
    auto s = Open();
    s->SetString("BIG", "small");
    s->SetInt("C67I78", 100);
    // With 4096-byte pages, four pages hold 16384 bytes, so the 65536-byte texts below cannot fit
    // while a small integer can.
    s->LimitPagesForTesting(4);
    EXPECT_THROW(s->SetString("BIG", std::string(64 * 1024, 'x')), SettingsError);
    // Read through the same store, so this shows that the value in memory was not changed ahead of
    // the failed write.
    EXPECT_EQ(s->GetString("BIG"), "small");
    EXPECT_THROW(s->SetString("NEW", std::string(64 * 1024, 'y')), SettingsError);
    EXPECT_FALSE(s->HasKey("NEW"));
    // Small writes that fit still work afterwards.
    s->SetInt("C67I78", 50);
    s.reset();
    s = Open();
    // The same checks after a reopen, now against the file.
    EXPECT_EQ(s->GetString("BIG"), "small");
    EXPECT_FALSE(s->HasKey("NEW"));
    EXPECT_EQ(s->GetInt("C67I78"), 50);
}

// --- batches ---------------------------------------------------------------------------------

// Copies the record's files as a kill at this moment would leave them.
void CopyAsAfterAKill(const fs::path& from, const fs::path& to) {
    // The -shm is left out because SQLite rebuilds it from the -wal. The source store must still
    // be open, or its newest writes would already be in the main file.
    for (const char* suffix : {"", "-wal"}) {
        if (fs::exists(from.string() + suffix)) {
            fs::copy_file(from.string() + suffix, to.string() + suffix,
                          fs::copy_options::overwrite_existing);
        }
    }
}

TEST_F(SqliteSettingsTest, ABatchIsDurableAllAtOnceAtItsCommit) {
    auto s = Open();
    s->SetInt("C67I78", 5);
    const fs::path during = dir_ / "during.db";
    const fs::path after = dir_ / "after.db";
    {
        SettingsBatch batch(*s);
        // 39 integers, a text and a changed old value go into one batch, so that a partial commit
        // would show up in at least one of them.
        for (int i = 0; i < 39; ++i) s->SetInt("K" + std::to_string(i), i);
        s->SetString("TEXT", "in the batch");
        s->SetInt("C67I78", 6);
        EXPECT_EQ(s->GetInt("K38"), 38);  // reads see the batch at once
        EXPECT_EQ(s->GetInt("C67I78"), 6);
        // Taken with the batch still open. This copy must show 5 for C67I78 and no trace of the
        // other keys.
        CopyAsAfterAKill(path_, during);
        batch.Commit();
    }
    // Taken after the commit but before s closes, so the values must be durable through the commit
    // alone.
    CopyAsAfterAKill(path_, after);
    {
        SqliteSettings killed(during.string(), &log_);
        EXPECT_EQ(killed.GetInt("C67I78"), 5);
        for (int i = 0; i < 39; ++i) EXPECT_FALSE(killed.HasKey("K" + std::to_string(i))) << i;
        EXPECT_FALSE(killed.HasKey("TEXT"));
    }
    SqliteSettings committed(after.string(), &log_);
    EXPECT_EQ(committed.GetInt("C67I78"), 6);
    for (int i = 0; i < 39; ++i) EXPECT_EQ(committed.GetInt("K" + std::to_string(i)), i) << i;
    EXPECT_EQ(committed.GetString("TEXT"), "in the batch");
}

TEST_F(SqliteSettingsTest, ABatchLeftWithoutCommitIsRolledBack) {
    auto s = Open();
    s->SetInt("C67I78", 5);
    {
        // The block ends without Commit(), so the batch's destructor has to undo both writes.
        SettingsBatch batch(*s);
        s->SetInt("C67I78", 6);
        s->SetString("NEW", "x");
    }
    // Read before any reopen: the rollback must reach the values held in memory as well as the
    // file.
    EXPECT_EQ(s->GetInt("C67I78"), 5);
    EXPECT_FALSE(s->HasKey("NEW"));
    s->SetInt("AFTER", 1);  // single writes commit again
    s.reset();
    s = Open();
    EXPECT_EQ(s->GetInt("C67I78"), 5);
    EXPECT_FALSE(s->HasKey("NEW"));
    EXPECT_EQ(s->GetInt("AFTER"), 1);
}

TEST_F(SqliteSettingsTest, AFailedWriteInABatchDropsTheWholeBatch) {
    auto s = Open();
    s->SetInt("C67I78", 5);
    s->LimitPagesForTesting(4);
    {
        SettingsBatch batch(*s);
        s->SetInt("C67I78", 6);
        EXPECT_THROW(s->SetString("BIG", std::string(64 * 1024, 'x')), SettingsError);
        EXPECT_EQ(s->GetInt("C67I78"), 5);  // reads no longer see the batch
        // Nothing more goes in under this batch, not even a write that would fit.
        EXPECT_THROW(s->SetInt("SMALL", 1), SettingsError);
        // The commit fails too, so a caller that swallowed the earlier exception cannot take the
        // batch for stored.
        EXPECT_THROW(batch.Commit(), SettingsError);
    }
    EXPECT_EQ(s->GetInt("C67I78"), 5);
    EXPECT_FALSE(s->HasKey("SMALL"));
    // Once the batch object is gone, single writes are accepted again; this 7 is what the reopened
    // record must hold.
    s->SetInt("C67I78", 7);
    s.reset();
    EXPECT_EQ(Open()->GetInt("C67I78"), 7);
}

TEST_F(SqliteSettingsTest, WritesAreNotedForTrialsOnlyWhenAsked) {
    const fs::path acks = dir_ / "acks.txt";
    {
        auto s = Open();
        s->SetInt("C67I78", 1);
    }
    EXPECT_FALSE(fs::exists(acks));
    // Set before the store is opened. The first block above ran without it and must not have
    // created the file.
    ASSERT_EQ(setenv("ZERKAMO_RECORD_ACKS", acks.c_str(), 1), 0);
    {
        auto s = Open();
        s->SetInt("C67I78", 100);
        s->SetString("I76M84", "12/27/2026 12:00:00");
        // Holds a backslash and a newline. Both are expected in escaped form, so that one write
        // stays on one line.
        s->SetString("ODD", "a\\b\nc");
        {
            SettingsBatch batch(*s);
            s->SetInt("L76V86", 3);
            s->SetString("EMPTY", "");
            batch.Commit();
        }
        {
            SettingsBatch batch(*s);
            s->SetInt("L76V86", 0);
        }
    }
    // The environment belongs to the whole process, so leaving this set would make later tests
    // write notes as well.
    unsetenv("ZERKAMO_RECORD_ACKS");
    // A single write gives "try" and then "ack". A batch gives one "try" per write and a single
    // "ack" at its commit, or "undo" when it is dropped.
    EXPECT_EQ(ReadBytes(acks),
              "try C67I78 int 100\nack\n"
              "try I76M84 text 12/27/2026 12:00:00\nack\n"
              "try ODD text a\\\\b\\nc\nack\n"
              "try L76V86 int 3\ntry EMPTY text \nack\n"
              "try L76V86 int 0\nundo\n");
}

// --- damaged records, one table ---------------------------------------------------------------

// What opening a record does with the files a case leaves.
enum class Outcome {
    Fresh,  // the files are kept aside byte for byte and an empty record starts
    Error,  // SettingsError naming the path; nothing moves
    Kept,   // the record opens with its values
};

struct FileCase {
    // Used both as the test's name and to pick out the case that root has to skip.
    const char* name;
    Outcome outcome;
    // Leaves the files at `path` (its -wal and -shm too).
    void (*make)(const fs::path& path);
};

// A small record of this program, closed cleanly: B66L76 is 42.
void SmallRecord(const fs::path& path) {
    // The store closes when the function returns, which empties the log and leaves the values in
    // the main file.
    SqliteSettings s(path.string(), nullptr);
    s.SetInt("B66L76", 42);
    s.SetString("I76M84", "12/27/2026 12:00:00");
}

// A record with its newest writes still in the -wal, as a kill leaves it.
void KilledRecord(const fs::path& path) {
    // Built under another name and copied while open. When the live store then closes cleanly it
    // changes only its own files, so the copy keeps its full -wal.
    const fs::path live = path.string() + ".live";
    SqliteSettings s(live.string(), nullptr);
    s.SetInt("B66L76", 42);
    CopyAsAfterAKill(live, path);
}

// A killed record whose main file lost pages that its -wal does not hold: 3,000 keys
// checkpointed into the main file, one more write in the -wal, the main file cut to a page.
void KilledRecordCutShort(const fs::path& path) {
    const fs::path live = path.string() + ".live";
    SqliteSettings s(live.string(), nullptr);
    {
        // One batch turns 3,000 writes into a single commit.
        SettingsBatch batch(s);
        for (int i = 0; i < 3000; ++i) s.SetString("KEY" + std::to_string(i), std::string(40, 'k'));
        batch.Commit();
    }
    sqlite3* other = nullptr;
    sqlite3_open(live.c_str(), &other);
    // Moves the log's pages into the main file and cuts the log to nothing, so that afterwards the
    // -wal holds only what the next write touches.
    sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    s.SetInt("B66L76", 42);
    CopyAsAfterAKill(live, path);
    // Leaves only the first page. The -wal cannot supply the lost pages, since it covers a single
    // later write.
    fs::resize_file(path, 4096);
}

void WalAlone(const fs::path& path) {
    // Removing the main file leaves a log with a committed value and nothing to apply it to, so
    // that log is what has to be kept.
    KilledRecord(path);
    fs::remove(path);
}

void ShmAlone(const fs::path& path) {
    // No -wal lies beside it, so the table test expects this file to be kept and compares its
    // bytes.
    WriteBytes(path.string() + "-shm", std::string(32768, '\0'));
}

void GarbageFile(const fs::path& path) { WriteBytes(path, Garbage(path)); }

void FolderInItsPlace(const fs::path& path) { fs::create_directory(path); }

void ReadOnlyFile(const fs::path& path) {
    SmallRecord(path);
    fs::permissions(path, fs::perms::owner_read);
}

// The header says one page more than the file holds, with no -wal to account for it.
void HeaderSaysMorePages(const fs::path& path) {
    SmallRecord(path);
    std::string bytes = ReadBytes(path);
    // Bytes 28 to 31 of the header hold the page count, highest byte first, so this raises the
    // lowest byte. For a two-page record the header then says 3 while the file still has 8192
    // bytes.
    bytes[31] = static_cast<char>(bytes[31] + 1);
    WriteBytes(path, bytes);
}

// A page more than the header says (a whole page of zeros at the end).
void LongerThanItsHeader(const fs::path& path) {
    SmallRecord(path);
    // A record of 8192 bytes becomes 12288, while its header still counts two pages.
    WriteBytes(path, ReadBytes(path) + std::string(4096, '\0'));
}

// Taking the script as a template argument makes each one a plain function of its own, which fits
// the function pointer in FileCase. The scripts must be named arrays with static storage, since a
// string literal cannot be a template argument.
template <const char* Sql>
void ForeignShape(const fs::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, Sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Holds B66L76 as 42 like a good record, so a look at the values alone would accept it. Without
// the constraint a key could appear twice.
constexpr char kNoKeyConstraint[] =
    "CREATE TABLE settings (key TEXT NOT NULL, value NOT NULL);"
    "INSERT INTO settings VALUES ('B66L76', 42);";
// The key and value columns fit, but there is a third one that must have a value on each insert.
constexpr char kOtherColumns[] =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL, changed INTEGER) "
    "WITHOUT ROWID; INSERT INTO settings VALUES ('B66L76', 42, 0);";
constexpr char kOtherTypes[] =
    "CREATE TABLE settings (key INTEGER PRIMARY KEY, value TEXT);"
    "INSERT INTO settings VALUES (1, '42');";
// The same columns and constraints as in kUpperCaseName, but without WITHOUT ROWID. That
// difference alone is enough for the file to be set aside.
constexpr char kRowidTable[] =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
    "INSERT INTO settings VALUES ('B66L76', 42);";
// After each insert the trigger deletes all rows, so a value written to this table would vanish at
// once.
constexpr char kWithATrigger[] =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "CREATE TRIGGER keep AFTER INSERT ON settings BEGIN DELETE FROM settings; END;"
    "INSERT INTO settings VALUES ('B66L76', 42);";
// SQLite ignores case in table names, so queries on "settings" would work here. The record is
// still expected to be set aside.
constexpr char kUpperCaseName[] =
    "CREATE TABLE SETTINGS (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "INSERT INTO SETTINGS VALUES ('B66L76', 42);";

// A snapshot keyed by suffix. Files that do not exist are left out, as is a folder at the path, so
// comparing two snapshots also shows files that appeared or vanished.
std::map<std::string, std::string> FilesBeside(const fs::path& path) {
    std::map<std::string, std::string> files;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string p = path.string() + suffix;
        if (fs::is_regular_file(p)) files[suffix] = ReadBytes(p);
    }
    return files;
}

class DamagedFileTable : public SqliteSettingsTest,
                         public ::testing::WithParamInterface<FileCase> {};

TEST_P(DamagedFileTable, IsKeptAsideOrRefusedNeverReadAsZeros) {
    const FileCase& c = GetParam();
    // Only this case depends on permissions. The folder case must fail for root as well, so it is
    // not skipped.
    if (c.outcome == Outcome::Error && geteuid() == 0 && std::string(c.name) == "ReadOnlyFile") {
        GTEST_SKIP() << "root writes read-only files";
    }
    c.make(path_);
    // Must be taken before the open, which may move the files or replace them.
    const auto before = FilesBeside(path_);
    std::unique_ptr<SqliteSettings> s;
    switch (c.outcome) {
        case Outcome::Error:
            try {
                s = Open();
                ADD_FAILURE() << "opened";
            } catch (const SettingsError& e) {
                EXPECT_NE(std::string(e.what()).find(path_.string()), std::string::npos)
                    << e.what();
            }
            EXPECT_TRUE(MovedAside(path_).empty());
            // Equal maps mean that nothing changed and also that the failed open left no new -wal
            // or -shm behind.
            EXPECT_EQ(FilesBeside(path_), before);
            return;
        case Outcome::Kept:
            s = Open();
            EXPECT_TRUE(s->MovedAsidePath().empty()) << log_.lines.back();
            EXPECT_EQ(s->GetInt("B66L76"), 42);
            return;
        case Outcome::Fresh:
            s = Open();
            break;
    }
    ASSERT_FALSE(s->MovedAsidePath().empty());
    // Several of the cases do hold 42 under this key, so finding it would mean that a rejected
    // file had been read.
    EXPECT_FALSE(s->HasKey("B66L76"));
    // One line says what happened and why.
    int told = 0;
    for (const std::string& line : log_.lines) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        if (line.find("damaged") != std::string::npos) ++told;
    }
    // Exactly one line may mention the damage. The log belongs to this test, and only one store
    // has been opened with it so far.
    EXPECT_EQ(told, 1);
    // Every file is kept byte for byte under the stamped name; the -shm is SQLite's own index
    // and is kept only when it lay alone.
    for (const auto& [suffix, bytes] : before) {
        // When a -wal is present its index can be rebuilt, so the test does not ask for a kept
        // copy.
        if (suffix == "-shm" && before.count("-wal") != 0) continue;
        const std::string kept = s->MovedAsidePath() + suffix;
        ASSERT_TRUE(fs::exists(kept)) << kept;
        EXPECT_TRUE(ReadBytes(kept) == bytes) << kept << " differs";
    }
    s->SetInt("B66L76", 1);
    s.reset();
    s = Open();
    EXPECT_EQ(s->GetInt("B66L76"), 1);
    EXPECT_TRUE(s->MovedAsidePath().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTable,
    ::testing::Values(FileCase{"SmallRecord", Outcome::Kept, SmallRecord},
                      FileCase{"KilledRecord", Outcome::Kept, KilledRecord},
                      FileCase{"KilledRecordCutShort", Outcome::Fresh, KilledRecordCutShort},
                      FileCase{"WalAlone", Outcome::Fresh, WalAlone},
                      FileCase{"ShmAlone", Outcome::Fresh, ShmAlone},
                      FileCase{"Garbage", Outcome::Fresh, GarbageFile},
                      FileCase{"HeaderSaysMorePages", Outcome::Fresh, HeaderSaysMorePages},
                      FileCase{"LongerThanItsHeader", Outcome::Fresh, LongerThanItsHeader},
                      FileCase{"NoKeyConstraint", Outcome::Fresh, ForeignShape<kNoKeyConstraint>},
                      FileCase{"OtherColumns", Outcome::Fresh, ForeignShape<kOtherColumns>},
                      FileCase{"OtherTypes", Outcome::Fresh, ForeignShape<kOtherTypes>},
                      FileCase{"RowidTable", Outcome::Fresh, ForeignShape<kRowidTable>},
                      FileCase{"WithATrigger", Outcome::Fresh, ForeignShape<kWithATrigger>},
                      FileCase{"UpperCaseName", Outcome::Fresh, ForeignShape<kUpperCaseName>},
                      FileCase{"FolderInItsPlace", Outcome::Error, FolderInItsPlace},
                      FileCase{"ReadOnlyFile", Outcome::Error, ReadOnlyFile}),
    [](const auto& info) { return std::string(info.param.name); });

// A record of this program in pages of `pageSize` bytes, closed cleanly: B66L76 is 42.
std::string RecordBytes(const fs::path& path, int pageSize) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The page size has to come before the switch to WAL: the switch writes the first page and
    // fixes the size, and it cannot be changed in WAL mode.
    const std::string sql =
        "PRAGMA page_size = " + std::to_string(pageSize) + "; PRAGMA journal_mode = WAL";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    SmallRecord(path);
    // An empty log shows that the main file holds the whole record, so cutting that file alone is
    // a full test of truncation.
    EXPECT_EQ(fs::file_size(path.string() + "-wal"), 0u);
    return ReadBytes(path);
}

// The record cut to each length: kept aside, never read as zeros. A file cut to nothing is
// the one exception: SQLite's own empty database.
void ExpectEveryCutKeptAside(const fs::path& dir, const std::string& bytes,
                             const std::vector<std::size_t>& lengths) {
    for (std::size_t length : lengths) {
        // A folder for each length, so that logs and kept files of one cut cannot affect the next.
        const fs::path cut = dir / ("cut-" + std::to_string(length));
        fs::create_directory(cut);
        const fs::path record = cut / "record.db";
        WriteBytes(record, bytes.substr(0, length));
        SqliteSettings s(record.string(), nullptr);
        // The uncut record serves as a control: it must open with its value, or the other lengths
        // would prove nothing.
        if (length == bytes.size()) {
            EXPECT_EQ(s.GetInt("B66L76"), 42);
            EXPECT_TRUE(s.MovedAsidePath().empty());
        } else if (length == 0) {
            EXPECT_FALSE(s.HasKey("B66L76"));
            EXPECT_TRUE(s.MovedAsidePath().empty());
        } else {
            EXPECT_FALSE(s.HasKey("B66L76")) << length;
            ASSERT_FALSE(s.MovedAsidePath().empty()) << length;
            EXPECT_TRUE(ReadBytes(s.MovedAsidePath()) == bytes.substr(0, length)) << length;
        }
        std::error_code ec;
        // The store is still open here; POSIX lets its files be unlinked while it holds them.
        fs::remove_all(cut, ec);
    }
}

TEST_F(SqliteSettingsTest, EveryTruncationOfASmallRecordIsKeptAside) {
    // A thousand fresh records, each synced a few times: on a memory file system when the
    // machine has one, where a sync costs nothing.
    fs::path dir = dir_;
    std::error_code ec;
    // Falls back to the fixture's folder when the memory file system is absent or not writable.
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) {
        std::string templ = "/dev/shm/zk-settings-XXXXXX";
        if (mkdtemp(templ.data()) != nullptr) dir = templ;
    }
    // 512 is the smallest page SQLite allows. It gives a record of two pages, 1024 bytes, small
    // enough to try each length.
    const std::string bytes = RecordBytes(dir / "small.db", 512);
    ASSERT_EQ(bytes.size(), 1024u);
    std::vector<std::size_t> lengths;
    // Both ends are included, 0 and 1024, which makes 1025 records.
    for (std::size_t n = 0; n <= bytes.size(); ++n) lengths.push_back(n);
    ExpectEveryCutKeptAside(dir, bytes, lengths);
    // TearDown removes only dir_, so a folder made in /dev/shm is removed here.
    if (dir != dir_) fs::remove_all(dir, ec);
}

TEST_F(SqliteSettingsTest, CutsOfARecordInItsOwnPageSizeAreKeptAside) {
    // The page size the program's records have; the lengths around each boundary.
    const std::string bytes = RecordBytes(dir_ / "usual.db", 4096);
    ASSERT_EQ(bytes.size(), 8192u);
    // One byte below, at and above the 16-byte signature, the 100-byte header and the first page
    // of 4096, then the full 8192 bytes, one byte less, and the shortest lengths.
    ExpectEveryCutKeptAside(dir_, bytes,
                            {0, 1, 15, 16, 17, 99, 100, 101, 4095, 4096, 4097, 8191, 8192});
}

}  // namespace
}  // namespace zk

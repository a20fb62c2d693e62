/*
 * Checks SqliteRecord, a store of integers and texts by key in a SQLite file, through tests that
 * share the fixture's path, folder and log. Many tests write through one object, let it go and
 * open the same path again, so that the second round of reads comes from the file and not from
 * memory. Others look from outside, through a plain SQLite connection or through copies of the
 * database and its -wal taken while the record is still open. The rest force errors, at open or by
 * capping the page count, and group writes in a RecordBatch, where either the whole group lands or
 * none of it does.
 */
#include "platform/sqlite_record.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "record_files.h"

namespace zk {
namespace {

// A text too long for the few pages LimitPagesForTesting(4) leaves.
constexpr std::size_t kTooBig = std::size_t{64} * 1024;

TEST_F(SqliteRecordTest, MissingKeysReadZeroAndEmpty) {
    auto s = Open();
    EXPECT_EQ(s->GetInt("C67I78"), 0);
    EXPECT_EQ(s->GetString("I76M84"), "");
    // Zero and the empty text are also legal stored values, so HasKey is the one call here that
    // tells a missing key from them.
    EXPECT_FALSE(s->HasKey("G71S83"));
    EXPECT_TRUE(MovedAside(path_).empty());
}

TEST_F(SqliteRecordTest, ValuesLastAcrossRuns) {
    {
        auto s = Open();
        s->SetInt("C67I78", 100);
        // The second write to a key replaces the first, so 150 is what must come back, both from
        // this object and after reopening.
        s->SetInt("C67I78", 150);
        s->SetInt("MIN", INT32_MIN);
        s->SetInt("MAX", INT32_MAX);
        s->SetInt("ZERO", 0);
        s->SetString("I76M84", "12/27/2026 12:00:00");
        s->SetString("EMPTY", "");
        EXPECT_EQ(s->GetInt("C67I78"), 150);
    }
    // The first object ended with the block above, so these reads can only be answered from the
    // file.
    auto s = Open();
    EXPECT_EQ(s->GetInt("C67I78"), 150);
    EXPECT_EQ(s->GetInt("MIN"), INT32_MIN);
    EXPECT_EQ(s->GetInt("MAX"), INT32_MAX);
    EXPECT_TRUE(s->HasKey("ZERO"));
    EXPECT_EQ(s->GetString("I76M84"), "12/27/2026 12:00:00");
    EXPECT_TRUE(s->HasKey("EMPTY"));
    EXPECT_EQ(s->GetString("EMPTY"), "");
}

TEST_F(SqliteRecordTest, AKeyHoldsOneKindAndTheOtherReadsAsMissing) {
    // Run 0 writes and then reads through the same object. Run 1 writes nothing and reads what the
    // file kept, so one set of expectations covers both sources.
    for (int run = 0; run < 2; ++run) {
        auto s = Open();
        if (run == 0) {
            s->SetString("TEXT", "123");
            s->SetInt("INT", 5);
            // The later write takes over the key together with its kind: after 7 and then "now
            // text", GetInt gives 0 and not the old 7.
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

TEST_F(SqliteRecordTest, AValueOfAnotherKindReadsAsMissingAndIsLoggedOnce) {
    // Values another program may have left: none of them is a 32-bit integer or a text where
    // the game reads one.
    struct Case {
        const char* key;
        const char* sql;  // the value
        bool readAsInt;
    };
    // The first four are read as integers but hold a text, a fraction, a blob and 2^40, which is
    // an integer too wide for 32 bits. The last three are read as texts but hold an integer, a
    // fraction and a blob.
    const Case cases[] = {
        {"C67I78", "'500'", true},         {"L76V86", "500.5", true}, {"T84E77", "x'01f4'", true},
        {"B66L76", "1099511627776", true}, {"I76M84", "7", false},    {"U08B94", "2.5", false},
        {"G84V20", "x'3031'", false},
    };
    // This creates the file and the settings table that the raw inserts need. The temporary object
    // is gone at the end of the statement, before the second connection opens the file.
    Open()->SetInt("G71S83", 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    for (const Case& c : cases) {
        // The value is pasted in as an SQL literal because its spelling decides the stored type; a
        // bound text would make every case a text.
        const std::string sql =
            std::string("INSERT INTO settings VALUES ('") + c.key + "', " + c.sql + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);

    auto s = Open();
    // Cleared after opening, so that the count below covers the reads alone.
    log_.lines.clear();
    // Two rounds make 14 reads of 7 bad values, yet only 7 log lines may appear: the second read
    // of a key must stay silent.
    for (int read = 0; read < 2; ++read) {
        for (const Case& c : cases) {
            EXPECT_TRUE(s->HasKey(c.key)) << c.key;
            if (c.readAsInt)
                EXPECT_EQ(s->GetInt(c.key), 0) << c.key;
            else
                EXPECT_EQ(s->GetString(c.key), "") << c.key;
        }
    }
    // A stored zero reads the same as the fallback for a bad value. The line count that follows
    // proves it was not reported as one.
    EXPECT_EQ(s->GetInt("G71S83"), 0);
    ASSERT_EQ(log_.lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(log_.lines[i].find(cases[i].key), std::string::npos) << log_.lines[i];
    EXPECT_TRUE(MovedAside(path_).empty());
}

TEST_F(SqliteRecordTest, AWriteIsCommittedBeforeItReturns) {
    auto s = Open();
    s->SetInt("L76V86", 2);
    s->SetString("I76M84", "01/01/2099");

    // A separate connection sees committed data only, and the record is still open here, so
    // finding the rows shows that no close or later flush was needed.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(other, "SELECT value FROM settings WHERE key = ?1", -1, &q, nullptr),
        SQLITE_OK);
    sqlite3_bind_text(q, 1, "L76V86", -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_type(q, 0), SQLITE_INTEGER);
    EXPECT_EQ(sqlite3_column_int(q, 0), 2);
    // A statement that has returned a row must be reset before it can be bound again; without this
    // the next bind fails and the old key stays in place.
    sqlite3_reset(q);
    sqlite3_bind_text(q, 1, "I76M84", -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_type(q, 0), SQLITE_TEXT);
    sqlite3_finalize(q);

    // WAL mode is kept in the database file itself, so a connection that never set it can still
    // report it.
    ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "wal");
    sqlite3_finalize(q);
    sqlite3_close(other);
}

TEST_F(SqliteRecordTest, WritesSurviveAnUncleanStop) {
    // Copy the files while the record is still open, as a power cut would leave them: the
    // committed writes are in the -wal, not yet in the main file.
    const fs::path copy = dir_ / "copy.db";
    {
        auto s = Open();
        s->SetInt("C67I78", 250);
        s->SetString("I76M84", "12/27/2026 12:00:00");
        // Without a -wal at this point the copy would not show that writes are recovered from the
        // log.
        ASSERT_TRUE(fs::exists(path_.string() + "-wal"));
        fs::copy_file(path_, copy);
        // SQLite looks for the log under the database's own name plus "-wal", so the copy must be
        // renamed in step with copy.db or its writes would be ignored.
        fs::copy_file(path_.string() + "-wal", copy.string() + "-wal");
    }
    SqliteRecord reopened(copy.string(), &log_);
    EXPECT_EQ(reopened.GetInt("C67I78"), 250);
    EXPECT_EQ(reopened.GetString("I76M84"), "12/27/2026 12:00:00");
    // Replaying a leftover log is ordinary recovery, so the file must not be treated as damaged
    // and set aside.
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
}

TEST_F(SqliteRecordTest, KeysAndTextsAreStoredLiterally) {
    std::string allBytes;
    // Starts at 1 because the zero byte has its own pair below, built with explicit lengths so
    // that the text is not cut there.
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
        // Written last, next to keys that differ from it only in case or by a trailing blank. If
        // keys were folded or trimmed, this write would overwrite one of them and a read below
        // would fail.
        s->SetInt("G71S83", 6);
        for (const auto& [key, value] : pairs) EXPECT_EQ(s->GetString(key), value) << key;
    }
    auto s = Open();
    for (const auto& [key, value] : pairs) {
        EXPECT_TRUE(s->HasKey(key)) << key;
        EXPECT_EQ(s->GetString(key), value) << key;
    }
    EXPECT_EQ(s->GetInt("G71S83"), 6);
    // A key cut at its zero byte would have been stored under this name.
    EXPECT_FALSE(s->HasKey("nul"));
    EXPECT_TRUE(MovedAside(path_).empty());
}

TEST_F(SqliteRecordTest, AnUnopenablePathIsAClearErrorAtOpen) {
    WriteBytes(dir_ / "plain-file", "x");
    fs::create_directory(dir_ / "a-folder");
    const std::string paths[] = {
        (dir_ / "plain-file" / "record.db").string(),  // parent is a file
        (dir_ / "missing-folder" / "record.db").string(),
        (dir_ / "a-folder").string(),  // a folder, not a file
    };
    // The constructor itself must throw, and the message must hold the path so that the log tells
    // which file was meant.
    for (const std::string& p : paths) {
        try {
            SqliteRecord s(p, &log_);
            ADD_FAILURE() << "opened " << p;
        } catch (const RecordError& e) {
            EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
        }
    }
    // A failed open must leave whatever stands at the path as it was, neither deleted nor
    // replaced.
    EXPECT_TRUE(fs::is_regular_file(dir_ / "plain-file"));
    EXPECT_TRUE(fs::is_directory(dir_ / "a-folder"));
}

TEST_F(SqliteRecordTest, AReadOnlyRecordIsAClearErrorAtOpen) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    // The record is made and closed while the file is still writable, so the failure below comes
    // from the permission alone.
    Open()->SetInt("C67I78", 5);
    fs::permissions(path_, fs::perms::owner_read);
    try {
        SqliteRecord s(path_.string(), &log_);
        ADD_FAILURE() << "opened a read-only record";
    } catch (const RecordError& e) {
        EXPECT_NE(std::string(e.what()).find(path_.string()), std::string::npos) << e.what();
    }
    // A file that cannot be written is not a damaged one, so it has to stay in its place.
    EXPECT_TRUE(MovedAside(path_).empty());
}

TEST_F(SqliteRecordTest, ANewRecordInAReadOnlyFolderIsAClearErrorAtOpen) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    // Read and search rights still let paths in the folder be looked up, but no new entry can be
    // created, and a new record needs one.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    try {
        SqliteRecord s(path_.string(), &log_);
        ADD_FAILURE() << "opened a record in a read-only folder";
    } catch (const RecordError& e) {
        EXPECT_NE(std::string(e.what()).find("not writable"), std::string::npos) << e.what();
    }
}

TEST_F(SqliteRecordTest, AnExistingRecordInAReadOnlyFolderStillWorks) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    // Its log files stay between runs, so nothing new has to be made in the folder.
    Open()->SetInt("C67I78", 5);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    Open()->SetInt("C67I78", 6);
    // A third open reads the 6 back, so the write made under the restricted folder did reach the
    // files.
    EXPECT_EQ(Open()->GetInt("C67I78"), 6);
}

TEST_F(SqliteRecordTest, AFailedWriteThrowsAndLeavesTheOldValue) {
    auto s = Open();
    s->SetString("BIG", "small");
    s->SetInt("C67I78", 100);
    // The cap comes after the first values are stored, so those go in normally and only the large
    // texts run into it.
    s->LimitPagesForTesting(4);
    EXPECT_THROW(s->SetString("BIG", std::string(kTooBig, 'x')), RecordError);
    // The same object is asked right after the failure: a cache updated before the write succeeded
    // would return the long text here.
    EXPECT_EQ(s->GetString("BIG"), "small");
    EXPECT_THROW(s->SetString("NEW", std::string(kTooBig, 'y')), RecordError);
    EXPECT_FALSE(s->HasKey("NEW"));
    // Small writes that fit still work afterwards.
    s->SetInt("C67I78", 50);
    s.reset();
    // Reopening drops the cache, so the file has to agree with what the object reported after each
    // failure.
    s = Open();
    EXPECT_EQ(s->GetString("BIG"), "small");
    EXPECT_FALSE(s->HasKey("NEW"));
    EXPECT_EQ(s->GetInt("C67I78"), 50);
}

// --- batches ---------------------------------------------------------------------------------

TEST_F(SqliteRecordTest, ABatchIsDurableAllAtOnceAtItsCommit) {
    auto s = Open();
    s->SetInt("C67I78", 5);
    const fs::path during = dir_ / "during.db";
    const fs::path after = dir_ / "after.db";
    {
        RecordBatch batch(*s);
        for (int i = 0; i < 39; ++i) s->SetInt("K" + std::to_string(i), i);
        s->SetString("TEXT", "in the batch");
        s->SetInt("C67I78", 6);
        EXPECT_EQ(s->GetInt("K38"), 38);  // reads see the batch at once
        EXPECT_EQ(s->GetInt("C67I78"), 6);
        // Taken while the batch is open. This copy must open with the value from before the batch
        // and none of its 41 writes.
        CopyAsAfterAKill(path_, during);
        batch.Commit();
    }
    // Taken after the commit but with the record still open, so closing cannot be what made the
    // batch durable.
    CopyAsAfterAKill(path_, after);
    {
        SqliteRecord killed(during.string(), &log_);
        EXPECT_EQ(killed.GetInt("C67I78"), 5);
        for (int i = 0; i < 39; ++i) EXPECT_FALSE(killed.HasKey("K" + std::to_string(i))) << i;
        EXPECT_FALSE(killed.HasKey("TEXT"));
    }
    SqliteRecord committed(after.string(), &log_);
    EXPECT_EQ(committed.GetInt("C67I78"), 6);
    for (int i = 0; i < 39; ++i) EXPECT_EQ(committed.GetInt("K" + std::to_string(i)), i) << i;
    EXPECT_EQ(committed.GetString("TEXT"), "in the batch");
}

TEST_F(SqliteRecordTest, ABatchLeftWithoutCommitIsRolledBack) {
    auto s = Open();
    s->SetInt("C67I78", 5);
    {
        // Commit is not called, so leaving the block is what undoes both writes.
        RecordBatch batch(*s);
        s->SetInt("C67I78", 6);
        s->SetString("NEW", "x");
    }
    // Read through the same object, so the rollback must also restore what is held in memory, not
    // just the file.
    EXPECT_EQ(s->GetInt("C67I78"), 5);
    EXPECT_FALSE(s->HasKey("NEW"));
    s->SetInt("AFTER", 1);  // single writes commit again
    s.reset();
    s = Open();
    EXPECT_EQ(s->GetInt("C67I78"), 5);
    EXPECT_FALSE(s->HasKey("NEW"));
    EXPECT_EQ(s->GetInt("AFTER"), 1);
}

TEST_F(SqliteRecordTest, AFailedWriteInABatchDropsTheWholeBatch) {
    auto s = Open();
    s->SetInt("C67I78", 5);
    s->LimitPagesForTesting(4);
    {
        RecordBatch batch(*s);
        s->SetInt("C67I78", 6);
        EXPECT_THROW(s->SetString("BIG", std::string(kTooBig, 'x')), RecordError);
        EXPECT_EQ(s->GetInt("C67I78"), 5);  // reads no longer see the batch
        // Nothing more goes in under this batch, not even a write that would fit.
        EXPECT_THROW(s->SetInt("SMALL", 1), RecordError);
        // Commit has to fail as well, or a caller that swallowed the earlier error would take the
        // batch for saved.
        EXPECT_THROW(batch.Commit(), RecordError);
    }
    EXPECT_EQ(s->GetInt("C67I78"), 5);
    EXPECT_FALSE(s->HasKey("SMALL"));
    // Once the failed batch object is gone, single writes are accepted again, even though the page
    // cap still holds.
    s->SetInt("C67I78", 7);
    s.reset();
    EXPECT_EQ(Open()->GetInt("C67I78"), 7);
}

TEST_F(SqliteRecordTest, WritesAreNotedForTrialsOnlyWhenAsked) {
    const fs::path acks = dir_ / "acks.txt";
    {
        auto s = Open();
        s->SetInt("C67I78", 1);
    }
    EXPECT_FALSE(fs::exists(acks));
    // The first block ran without the variable and left no file; from here on the notes go to the
    // path it names.
    ASSERT_EQ(setenv("ZERKAMO_RECORD_ACKS", acks.c_str(), 1), 0);
    {
        auto s = Open();
        s->SetInt("C67I78", 100);
        s->SetString("I76M84", "12/27/2026 12:00:00");
        // A backslash and a line break in a value are escaped in the notes, so that each entry
        // keeps to one line.
        s->SetString("ODD", "a\\b\nc");
        {
            // Inside a batch each write has its own "try" line, but a single "ack" follows at the
            // commit. The next batch is dropped and ends in "undo" instead.
            RecordBatch batch(*s);
            s->SetInt("L76V86", 3);
            s->SetString("EMPTY", "");
            batch.Commit();
        }
        {
            RecordBatch batch(*s);
            s->SetInt("L76V86", 0);
        }
    }
    // The environment belongs to the whole process, so it is cleared before tests that run later
    // can pick it up.
    unsetenv("ZERKAMO_RECORD_ACKS");
    EXPECT_EQ(ReadBytes(acks),
              "try C67I78 int 100\nack\n"
              "try I76M84 text 12/27/2026 12:00:00\nack\n"
              "try ODD text a\\\\b\\nc\nack\n"
              "try L76V86 int 3\ntry EMPTY text \nack\n"
              "try L76V86 int 0\nundo\n");
}

}  // namespace
}  // namespace zk

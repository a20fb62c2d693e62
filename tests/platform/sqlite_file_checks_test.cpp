// Damaged record files: each is kept aside byte for byte and a fresh record starts, or the
// open fails with the path; a sound file opens with its values.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sqlite_record.h"
#include "record_files.h"

namespace zk {
namespace {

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
        SqliteRecord s(path.string(), nullptr);
        for (int i = 0; i < 3000; ++i) {
            s.SetString("KEY" + std::to_string(i),
                        std::string(40, static_cast<char>('a' + i % 26)));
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
    std::string bytes = ReadBytes(path);
    fs::remove(path);
    return bytes;
}

class DamagedRecordTest : public SqliteRecordTest, public ::testing::WithParamInterface<Damage> {};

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

TEST_F(SqliteRecordTest, AnEmptyFileIsAnEmptyRecord) {
    WriteBytes(path_, "");
    auto s = Open();
    EXPECT_FALSE(s->HasKey("G71S83"));
    EXPECT_TRUE(s->MovedAsidePath().empty());
    s->SetInt("G71S83", 0);
    s.reset();
    EXPECT_TRUE(Open()->HasKey("G71S83"));
}

TEST_F(SqliteRecordTest, TwoDamagedFilesInOneSecondKeepBoth) {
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

// --- damaged records, one table ---------------------------------------------------------------

// What opening a record does with the files a case leaves.
enum class Outcome {
    Fresh,  // the files are kept aside byte for byte and an empty record starts
    Error,  // RecordError naming the path; nothing moves
    Kept,   // the record opens with its values
};

struct FileCase {
    const char* name;
    Outcome outcome;
    // Leaves the files at `path` (its -wal and -shm too).
    void (*make)(const fs::path& path);
};

// A small record of this program, closed cleanly: B66L76 is 42.
void SmallRecord(const fs::path& path) {
    SqliteRecord s(path.string(), nullptr);
    s.SetInt("B66L76", 42);
    s.SetString("I76M84", "12/27/2026 12:00:00");
}

// A record with its newest writes still in the -wal, as a kill leaves it.
void KilledRecord(const fs::path& path) {
    const fs::path live = path.string() + ".live";
    SqliteRecord s(live.string(), nullptr);
    s.SetInt("B66L76", 42);
    CopyAsAfterAKill(live, path);
}

// Moves what the -wal of the open record at `live` holds into its main file.
void Checkpoint(const fs::path& live) {
    sqlite3* other = nullptr;
    sqlite3_open(live.c_str(), &other);
    sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// A killed record whose main file lost pages that its -wal does not hold: 3,000 keys
// checkpointed into the main file, one more write in the -wal, the main file cut to a page.
void KilledRecordCutShort(const fs::path& path) {
    const fs::path live = path.string() + ".live";
    SqliteRecord s(live.string(), nullptr);
    {
        RecordBatch batch(s);
        for (int i = 0; i < 3000; ++i) s.SetString("KEY" + std::to_string(i), std::string(40, 'k'));
        batch.Commit();
    }
    Checkpoint(live);
    s.SetInt("B66L76", 42);
    CopyAsAfterAKill(live, path);
    fs::resize_file(path, 4096);
}

// A killed record whose main file holds its table and rows and whose -wal holds the newest
// write: 30 keys checkpointed into the main file, B66L76 after them.
void KilledAfterACheckpoint(const fs::path& path) {
    const fs::path live = path.string() + ".live";
    SqliteRecord s(live.string(), nullptr);
    for (int i = 0; i < 30; ++i) s.SetInt("KEY" + std::to_string(i), i);
    Checkpoint(live);
    s.SetInt("B66L76", 42);
    CopyAsAfterAKill(live, path);
}

// The -wal of another database, open as a kill leaves it, beside a record closed cleanly.
// Its frames are sound, so SQLite would read that database in place of the record.
template <const char* Sql>
void OtherWalBesideARecord(const fs::path& path) {
    SmallRecord(path);
    const fs::path other = path.string() + ".other";
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, Sql, nullptr, nullptr, nullptr);
    fs::copy_file(other.string() + "-wal", path.string() + "-wal",
                  fs::copy_options::overwrite_existing);
    sqlite3_close(db);
}

// A -wal left by a record of this program just made, with its table and no row yet.
void NewRecordsWalBesideARecord(const fs::path& path) {
    SmallRecord(path);
    const fs::path fresh = path.string() + ".new";
    SqliteRecord s(fresh.string(), nullptr);
    fs::copy_file(fresh.string() + "-wal", path.string() + "-wal",
                  fs::copy_options::overwrite_existing);
}

void WalAlone(const fs::path& path) {
    KilledRecord(path);
    fs::remove(path);
}

void ShmAlone(const fs::path& path) {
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
    bytes[31] = static_cast<char>(bytes[31] + 1);
    WriteBytes(path, bytes);
}

// A page more than the header says (a whole page of zeros at the end).
void LongerThanItsHeader(const fs::path& path) {
    SmallRecord(path);
    WriteBytes(path, ReadBytes(path) + std::string(4096, '\0'));
}

template <const char* Sql>
void ForeignShape(const fs::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, Sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

constexpr char kNoKeyConstraint[] =
    "CREATE TABLE settings (key TEXT NOT NULL, value NOT NULL);"
    "INSERT INTO settings VALUES ('B66L76', 42);";
constexpr char kOtherColumns[] =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL, changed INTEGER) "
    "WITHOUT ROWID; INSERT INTO settings VALUES ('B66L76', 42, 0);";
constexpr char kOtherTypes[] =
    "CREATE TABLE settings (key INTEGER PRIMARY KEY, value TEXT);"
    "INSERT INTO settings VALUES (1, '42');";
constexpr char kRowidTable[] =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
    "INSERT INTO settings VALUES ('B66L76', 42);";
constexpr char kWithATrigger[] =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "CREATE TRIGGER keep AFTER INSERT ON settings BEGIN DELETE FROM settings; END;"
    "INSERT INTO settings VALUES ('B66L76', 42);";
constexpr char kUpperCaseName[] =
    "CREATE TABLE SETTINGS (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "INSERT INTO SETTINGS VALUES ('B66L76', 42);";
constexpr char kOtherTable[] = "CREATE TABLE t (x); INSERT INTO t VALUES (1);";
constexpr char kNoTable[] = "PRAGMA user_version = 7;";

std::map<std::string, std::string> FilesBeside(const fs::path& path) {
    std::map<std::string, std::string> files;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string p = path.string() + suffix;
        if (fs::is_regular_file(p)) files[suffix] = ReadBytes(p);
    }
    return files;
}

class DamagedFileTable : public SqliteRecordTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(DamagedFileTable, IsKeptAsideOrRefusedNeverReadAsZeros) {
    const FileCase& c = GetParam();
    if (c.outcome == Outcome::Error && geteuid() == 0 && std::string(c.name) == "ReadOnlyFile") {
        GTEST_SKIP() << "root writes read-only files";
    }
    c.make(path_);
    const auto before = FilesBeside(path_);
    std::unique_ptr<SqliteRecord> s;
    switch (c.outcome) {
        case Outcome::Error:
            try {
                s = Open();
                ADD_FAILURE() << "opened";
            } catch (const RecordError& e) {
                EXPECT_NE(std::string(e.what()).find(path_.string()), std::string::npos)
                    << e.what();
            }
            EXPECT_TRUE(MovedAside(path_).empty());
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
    EXPECT_FALSE(s->HasKey("B66L76"));
    // One line says what happened and why.
    int told = 0;
    for (const std::string& line : log_.lines) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        if (line.find("damaged") != std::string::npos) ++told;
    }
    EXPECT_EQ(told, 1);
    // Every file is kept byte for byte under the stamped name; the -shm is SQLite's own index
    // and is kept only when it lay alone.
    for (const auto& [suffix, bytes] : before) {
        if (suffix == "-shm" && before.contains("-wal")) continue;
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
                      FileCase{"KilledAfterACheckpoint", Outcome::Kept, KilledAfterACheckpoint},
                      FileCase{"ForeignWal", Outcome::Fresh, OtherWalBesideARecord<kOtherTable>},
                      FileCase{"EmptyDatabasesWal", Outcome::Fresh,
                               OtherWalBesideARecord<kNoTable>},
                      FileCase{"NewRecordsWal", Outcome::Fresh, NewRecordsWalBesideARecord},
                      FileCase{"ForeignDatabase", Outcome::Fresh, ForeignShape<kOtherTable>},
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
    const std::string sql =
        "PRAGMA page_size = " + std::to_string(pageSize) + "; PRAGMA journal_mode = WAL";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    SmallRecord(path);
    EXPECT_EQ(fs::file_size(path.string() + "-wal"), 0u);
    return ReadBytes(path);
}

// The record cut to each length: kept aside, never read as zeros. A file cut to nothing is
// the one exception: SQLite's own empty database.
void ExpectEveryCutKeptAside(const fs::path& dir, const std::string& bytes,
                             const std::vector<std::size_t>& lengths) {
    for (std::size_t length : lengths) {
        const fs::path cut = dir / ("cut-" + std::to_string(length));
        fs::create_directory(cut);
        const fs::path record = cut / "record.db";
        WriteBytes(record, bytes.substr(0, length));
        SqliteRecord s(record.string(), nullptr);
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
        fs::remove_all(cut, ec);
    }
}

TEST_F(SqliteRecordTest, EveryTruncationOfASmallRecordIsKeptAside) {
    // A thousand fresh records, each synced a few times: on a memory file system when the
    // machine has one, where a sync costs nothing.
    fs::path dir = dir_;
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) {
        std::string templ = "/dev/shm/zk-record-XXXXXX";
        if (mkdtemp(templ.data()) != nullptr) dir = templ;
    }
    const std::string bytes = RecordBytes(dir / "small.db", 512);
    ASSERT_EQ(bytes.size(), 1024u);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= bytes.size(); ++n) lengths.push_back(n);
    ExpectEveryCutKeptAside(dir, bytes, lengths);
    if (dir != dir_) fs::remove_all(dir, ec);
}

TEST_F(SqliteRecordTest, CutsOfARecordInItsOwnPageSizeAreKeptAside) {
    // The page size the program's records have; the lengths around each boundary.
    const std::string bytes = RecordBytes(dir_ / "usual.db", 4096);
    ASSERT_EQ(bytes.size(), 8192u);
    ExpectEveryCutKeptAside(dir_, bytes,
                            {0, 1, 15, 16, 17, 99, 100, 101, 4095, 4096, 4097, 8191, 8192});
}

}  // namespace
}  // namespace zk

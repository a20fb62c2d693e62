#pragma once

// The saved record on disk: one SQLite file, one row per key. Every write is committed (WAL,
// synchronous=FULL) before it returns; reads come from an in-process copy that every write
// updates.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "platform/services.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zk {

class SqliteRecord : public StoredSettings {
public:
    // Opens or creates the record at `path`. A file that is not a database, fails its
    // integrity check, is shorter or longer than its header and -wal account for, holds a
    // settings table of another shape or other tables and none, or has a -wal that replaces
    // its tables or leaves its settings without a row, and a -wal or -shm without a main file,
    // are renamed to "<path>.damaged-YYYYMMDD-HHMMSS" (plus "-wal" and "-shm") and an empty
    // record starts;
    // `log` (may be null) is told on one line. Throws RecordError when the file cannot be
    // opened or written.
    //
    // When the environment variable ZERKAMO_RECORD_ACKS names a file, every write is noted
    // there for crash trials: "try KEY int N" or "try KEY text VALUE" (backslash and newline
    // escaped) before it, "ack" once it is committed, "undo" when it was not.
    SqliteRecord(std::string path, DiagnosticLog* log);
    ~SqliteRecord() override;
    SqliteRecord(const SqliteRecord&) = delete;
    SqliteRecord& operator=(const SqliteRecord&) = delete;

    // A value of the other kind (or of a kind this program never writes: a real number, a
    // blob, an integer beyond 32 bits) reads as a missing one, 0 or empty, and is logged
    // once per key.
    std::int32_t GetInt(std::string_view key) override;
    // Both setters throw RecordError when the write is not committed; the value read back
    // then stays the old one.
    void SetInt(std::string_view key, std::int32_t value) override;
    std::string GetString(std::string_view key) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    // One transaction (BEGIN IMMEDIATE ... COMMIT). A write that fails inside it rolls the
    // whole batch back at once; later writes of that batch then throw until it is closed.
    void BeginBatch() override;
    void CommitBatch() override;
    void RollBackBatch() noexcept override;

    const std::string& Path() const { return path_; }
    // Where a damaged file was moved at open; empty when none was.
    const std::string& MovedAsidePath() const { return movedAside_; }

    // Caps the file at `pages` database pages, so a test can run out of room as a full disk
    // would make it.
    void LimitPagesForTesting(int pages);

private:
    struct Unreadable {  // a value of a kind this program never writes
        const char* what;
    };
    using Value = std::variant<std::int32_t, std::string, Unreadable>;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };

    void OpenConnection();
    void CloseConnection();
    // Empty when the open file is sound, otherwise why it is not; also fills the cache.
    std::string CheckHealth();
    void SetUpForWrites();
    void Prepare();
    int LoadAll();
    int FillCache(sqlite3_stmt* select);
    int RunForText(const char* sql, std::string& firstText);
    void Execute(const char* sql, const char* what);
    void Upsert(sqlite3_stmt* statement, std::string_view key);
    void Acknowledge(std::string_view line);
    void Written();  // a write went in: committed now unless a batch is open
    void ReloadCache();
    void Fresh();  // reads the file again when a read-back did not finish
    // One line the first time a key is read as a kind its value is not.
    void TellWrongKind(std::string_view key, const Value& value, bool asInt);
    [[noreturn]] void Fail(const std::string& what, int code);
    void Log(const std::string& line);

    std::string path_;
    DiagnosticLog* log_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsertInt_ = nullptr;
    sqlite3_stmt* upsertText_ = nullptr;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> cache_;
    std::unordered_set<std::string> toldWrongKind_;
    bool inBatch_ = false;
    bool batchFailed_ = false;  // rolled back by a failed write; waits for RollBackBatch
    bool cacheStale_ = false;   // the cache may not hold what the file holds
    int ackFd_ = -1;
};

}  // namespace zk

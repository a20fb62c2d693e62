#include "platform/sqlite_record.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/sqlite_file_checks.h"

namespace zk {
namespace {

// The row layout. `value` has no declared type, so SQLite keeps what was bound: an integer
// stays an integer and a text of digits stays a text.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, value FROM settings";

// Text arguments for SQLite: never a null pointer (that would bind NULL), never longer than
// an int can say.
const char* TextData(std::string_view s) { return s.data() != nullptr ? s.data() : ""; }

// What the player can be told of a failed write.
WriteFailure FailureOf(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return WriteFailure::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return WriteFailure::ReadOnly;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return WriteFailure::Busy;
        default:
            return WriteFailure::Other;
    }
}

}  // namespace

SqliteRecord::SqliteRecord(std::string path, DiagnosticLog* log)
    : path_(std::move(path)), log_(log) {
    if (const char* acks = std::getenv("ZERKAMO_RECORD_ACKS"); acks != nullptr && *acks != '\0') {
        ackFd_ = ::open(acks, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (ackFd_ < 0) {
            throw RecordError(std::string("cannot open ") + acks +
                              " to note writes: " + std::strerror(errno));
        }
    }
    try {
        // Files that SQLite itself would throw away part of (it deletes the -wal beside a
        // main file without a whole page) are judged before SQLite opens them.
        std::string damage = CheckFileBytes(path_);
        if (damage.empty()) {
            // What the -wal changed is told first: it names the file at fault.
            const RecordContents before = ReadMainFileAlone(path_);
            OpenConnection();
            damage = CheckWalChange(before, ReadContents(db_));
            if (damage.empty()) damage = CheckHealth();
        }
        if (!damage.empty()) {
            CloseConnection();
            movedAside_ = MoveAside(path_, damage, log_);
            OpenConnection();
            damage = CheckHealth();
            if (!damage.empty()) {
                throw RecordError("saved record " + path_ +
                                  ": a fresh record is unusable: " + damage);
            }
        }
        SetUpForWrites();
    } catch (...) {
        CloseConnection();
        if (ackFd_ >= 0) ::close(ackFd_);
        throw;
    }
    Log("saved record " + path_ + ": " + std::to_string(cache_.size()) + " keys");
}

SqliteRecord::~SqliteRecord() {
    RollBackBatch();
    CloseConnection();
    if (ackFd_ >= 0) ::close(ackFd_);
}

void SqliteRecord::OpenConnection() {
    const int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) Fail("cannot open", rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // Until the file is known sound, closing must not checkpoint the -wal into it (nor delete
    // the -wal): a damaged file is kept as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void SqliteRecord::CloseConnection() {
    sqlite3_finalize(upsertInt_);
    sqlite3_finalize(upsertText_);
    upsertInt_ = nullptr;
    upsertText_ = nullptr;
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
    cache_.clear();
}

std::string SqliteRecord::CheckHealth() {
    // Reads only: nothing here changes the file.
    std::string verdict;
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (!verdict.empty()) verdict += "; ";
        verdict += text != nullptr ? text : "";
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(check);
    if (IsDamage(rc)) return OneLine(sqlite3_errmsg(db_));
    if (rc != SQLITE_OK) Fail("cannot read", rc);
    if (verdict != "ok") return "integrity check: " + OneLine(verdict);

    std::string shape;
    rc = CheckShape(db_, shape);
    if (rc != SQLITE_OK) Fail("cannot read", rc);
    if (shape != "table") return shape;
    rc = LoadAll();
    // SQLITE_ERROR here is a table of some other shape: not a record this program wrote.
    if (IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR) {
        std::string reason = OneLine(sqlite3_errmsg(db_));
        cache_.clear();
        return reason;
    }
    if (rc != SQLITE_OK) Fail("cannot read", rc);
    return {};
}

void SqliteRecord::SetUpForWrites() {
    if (sqlite3_db_readonly(db_, "main") == 1) {
        throw RecordError("saved record " + path_ + ": cannot write: the file is read-only");
    }
    std::string journal;
    const int rc = RunForText("PRAGMA journal_mode = WAL", journal);
    if (rc != SQLITE_OK) Fail("cannot write", rc);
    if (journal != "wal") Log("saved record " + path_ + ": journal mode is " + journal);
    Execute("PRAGMA synchronous = FULL", "cannot set up");
    // Keep the -wal between runs and checkpoint it often: a commit that overwrites log bytes
    // already on disk syncs far faster than one that grows the file, and the log stays small.
    int persist = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    Execute("PRAGMA wal_autocheckpoint = 100", "cannot set up");
    Execute("PRAGMA journal_size_limit = 1048576", "cannot set up");
    // A write at every open, so a record that cannot be written says so now, not at the first
    // lost life.
    Execute("PRAGMA user_version = 1", "cannot write");
    Execute(kCreateTable, "cannot write");
    Prepare();
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

int SqliteRecord::RunForText(const char* sql, std::string& firstText) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            firstText = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

void SqliteRecord::Prepare() {
    for (sqlite3_stmt** statement : {&upsertInt_, &upsertText_}) {
        const int rc =
            sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) Fail("cannot prepare a write", rc);
    }
}

int SqliteRecord::LoadAll() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    try {
        rc = FillCache(select);
    } catch (...) {
        sqlite3_finalize(select);
        throw;
    }
    // finalize hands back the step's error and leaves its message for sqlite3_errmsg.
    const int finalRc = sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : (finalRc != SQLITE_OK ? finalRc : rc);
}

// Steps `select` to its end, each row into the cache; the last step's code.
int SqliteRecord::FillCache(sqlite3_stmt* select) {
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        Value value = Unreadable{"a blob"};
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 n = sqlite3_column_int64(select, 1);
                if (n >= INT32_MIN && n <= INT32_MAX)
                    value = static_cast<std::int32_t>(n);
                else
                    value = Unreadable{"an integer beyond 32 bits"};
                break;
            }
            case SQLITE_FLOAT:
                value = Unreadable{"a real number"};
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                value = std::string(text != nullptr ? text : "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(select, 1)));
                break;
            }
            default:
                break;
        }
        cache_.insert_or_assign(std::move(key), std::move(value));
    }
    return rc;
}

void SqliteRecord::Execute(const char* sql, const char* what) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(what, rc);
}

void SqliteRecord::Upsert(sqlite3_stmt* statement, std::string_view key) {
    if (key.size() > INT_MAX) throw RecordError("saved record " + path_ + ": key too long");
    if (batchFailed_) {
        sqlite3_clear_bindings(statement);
        throw RecordError("saved record " + path_ + ": cannot write " + std::string(key) +
                          ": an earlier write of its batch failed");
    }
    sqlite3_bind_text(statement, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(statement);
    std::string message;
    if (rc != SQLITE_DONE) message = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) {
        if (inBatch_) {
            // SQLite may have ended the transaction already; either way none of it stays.
            if (sqlite3_get_autocommit(db_) == 0)
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            batchFailed_ = true;
            ReloadCache();
        }
        Acknowledge("undo");
        throw RecordError(
            "saved record " + path_ + ": cannot write " + std::string(key) + ": " + message,
            FailureOf(rc));
    }
}

void SqliteRecord::Written() {
    if (!inBatch_) Acknowledge("ack");
}

void SqliteRecord::Acknowledge(std::string_view line) {
    if (ackFd_ < 0) return;
    // One write call per line, so a kill leaves whole lines only.
    char newline = '\n';
    std::array<iovec, 2> parts{iovec{const_cast<char*>(line.data()), line.size()},
                               iovec{&newline, 1}};
    if (::writev(ackFd_, parts.data(), 2) != static_cast<ssize_t>(line.size() + 1)) {
        const int error = errno;
        ::close(ackFd_);
        ackFd_ = -1;
        Log("saved record " + path_ + ": cannot note writes any more: " + std::strerror(error));
    }
}

// The line of a write for the trial file: blanks stay, backslash and newline are escaped.
static std::string TrialLine(std::string_view key, const char* kind, std::string_view value) {
    std::string line = "try ";
    line.append(key);
    line += ' ';
    line += kind;
    line += ' ';
    for (char c : value) {
        if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else
            line += c;
    }
    return line;
}

void SqliteRecord::BeginBatch() {
    if (inBatch_) throw std::logic_error("record batches do not nest");
    Execute("BEGIN IMMEDIATE", "cannot begin a batch of writes");
    inBatch_ = true;
    batchFailed_ = false;
}

void SqliteRecord::CommitBatch() {
    if (!inBatch_) throw std::logic_error("no record batch to commit");
    if (batchFailed_) {
        throw RecordError("saved record " + path_ +
                          ": cannot commit the batch: one of its writes failed");
    }
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db_);
        RollBackBatch();
        throw RecordError("saved record " + path_ + ": cannot commit a batch of writes: " + message,
                          FailureOf(rc));
    }
    inBatch_ = false;
    Acknowledge("ack");
}

void SqliteRecord::RollBackBatch() noexcept {
    if (!inBatch_) return;
    inBatch_ = false;
    batchFailed_ = false;
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    try {
        Acknowledge("undo");
        ReloadCache();
    } catch (const std::exception&) {
        // Out of memory while reading back: cacheStale_ stays set, so the next use reads
        // the file again before it answers.
    }
}

void SqliteRecord::ReloadCache() {
    // The cache held a rolled-back batch's values: read back what the file holds.
    cacheStale_ = true;
    cache_.clear();
    const int rc = LoadAll();
    cacheStale_ = false;
    if (rc != SQLITE_OK) {
        Log("saved record " + path_ +
            ": cannot read back after a rolled-back batch: " + OneLine(sqlite3_errmsg(db_)));
    }
}

void SqliteRecord::Fresh() {
    if (cacheStale_) ReloadCache();
}

// Why a path cannot be opened, in words the player can act on; empty when no reason shows.
std::string DescribeUnopenable(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "it is a folder";
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    const auto type = fs::status(folder, ec).type();
    if (type == fs::file_type::not_found)
        return "the folder " + folder.string() + " does not exist";
    if (type != fs::file_type::directory) return folder.string() + " is not a folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return "the folder " + folder.string() + " is not writable";
    }
    if (fs::exists(path, ec) && access(path.c_str(), R_OK | W_OK) != 0) {
        return "the file is not readable and writable";
    }
    return {};
}

void SqliteRecord::Fail(const std::string& what, int code) {
    std::string message = "saved record " + path_ + ": " + what + ": ";
    message += db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    const int osError = db_ != nullptr ? sqlite3_system_errno(db_) : 0;
    if (osError != 0) message += std::string(" (") + std::strerror(osError) + ")";
    if ((code & 0xff) == SQLITE_CANTOPEN || (code & 0xff) == SQLITE_READONLY ||
        (code & 0xff) == SQLITE_PERM) {
        const std::string why = DescribeUnopenable(path_);
        if (!why.empty()) message += ": " + why;
    }
    throw RecordError(message, FailureOf(code));
}

void SqliteRecord::Log(const std::string& line) {
    if (log_ != nullptr) log_->Log(line);
}

void SqliteRecord::TellWrongKind(std::string_view key, const Value& value, bool asInt) {
    if (!toldWrongKind_.emplace(key).second) return;
    const char* held = std::holds_alternative<std::int32_t>(value) ? "an integer"
                       : std::holds_alternative<std::string>(value)
                           ? "a text"
                           : std::get<Unreadable>(value).what;
    std::string name;
    for (const char c : key.substr(0, 64)) name += c >= 0x20 && c < 0x7f ? c : '?';
    Log("saved record " + path_ + ": " + name + " holds " + held + ", not " +
        (asInt ? "a 32-bit integer: read as 0" : "a text: read as empty"));
}

std::int32_t SqliteRecord::GetInt(std::string_view key) {
    Fresh();
    const auto it = cache_.find(key);
    if (it == cache_.end()) return 0;
    const auto* n = std::get_if<std::int32_t>(&it->second);
    if (n != nullptr) return *n;
    TellWrongKind(key, it->second, true);
    return 0;
}

std::string SqliteRecord::GetString(std::string_view key) {
    Fresh();
    const auto it = cache_.find(key);
    if (it == cache_.end()) return {};
    const auto* s = std::get_if<std::string>(&it->second);
    if (s != nullptr) return *s;
    TellWrongKind(key, it->second, false);
    return {};
}

bool SqliteRecord::HasKey(std::string_view key) {
    Fresh();
    return cache_.find(key) != cache_.end();
}

void SqliteRecord::SetInt(std::string_view key, std::int32_t value) {
    Fresh();
    if (ackFd_ >= 0) Acknowledge(TrialLine(key, "int", std::to_string(value)));
    sqlite3_bind_int(upsertInt_, 2, value);
    Upsert(upsertInt_, key);
    Written();
    const auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second = value;
    } else {
        cache_.emplace(std::string(key), value);
    }
}

void SqliteRecord::SetString(std::string_view key, std::string_view value) {
    if (value.size() > INT_MAX) throw RecordError("saved record " + path_ + ": value too long");
    Fresh();
    if (ackFd_ >= 0) Acknowledge(TrialLine(key, "text", value));
    sqlite3_bind_text(upsertText_, 2, TextData(value), static_cast<int>(value.size()),
                      SQLITE_STATIC);
    Upsert(upsertText_, key);
    Written();
    const auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second = std::string(value);
    } else {
        cache_.emplace(std::string(key), std::string(value));
    }
}

void SqliteRecord::LimitPagesForTesting(int pages) {
    const std::string sql = "PRAGMA max_page_count = " + std::to_string(pages);
    Execute(sql.c_str(), "cannot limit pages");
}

}  // namespace zk

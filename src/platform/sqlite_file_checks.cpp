#include "platform/sqlite_file_checks.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "platform/sqlite_record.h"

namespace zk {
namespace {

// The table as SQLite keeps its text; anything else under that name is another program's.
constexpr const char* kTableSql =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buffer[32];
    if (std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm) == 0) return "unknown";
    return buffer;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

std::uint32_t Big32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

bool ValidPageSize(std::uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// What a -wal holds for SQLite: its frames up to the last valid commit. Not live when the
// file is missing, empty or unusable (SQLite then ignores it and reads the main file alone).
struct WalContents {
    bool live = false;
    std::uint32_t databasePages = 0;          // the size of the database at that commit
    std::unordered_set<std::uint32_t> holds;  // the pages in the -wal
};

// SQLite's running checksum over 32-bit words, in the byte order the -wal's magic names.
void WalChecksum(bool bigEndian, const unsigned char* data, std::size_t bytes, std::uint32_t& s1,
                 std::uint32_t& s2) {
    auto word = [bigEndian](const unsigned char* p) {
        return bigEndian ? Big32(p)
                         : (static_cast<std::uint32_t>(p[3]) << 24) |
                               (static_cast<std::uint32_t>(p[2]) << 16) |
                               (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
    };
    for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
        s1 += word(data + i) + s2;
        s2 += word(data + i + 4) + s1;
    }
}

WalContents ReadWal(const std::string& path, std::uint32_t pageSize) {
    WalContents wal;
    std::ifstream in(path, std::ios::binary);
    if (!in) return wal;
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    constexpr std::size_t kHeader = 32;
    constexpr std::size_t kFrameHeader = 24;
    if (bytes.size() < kHeader) return wal;
    const std::uint32_t magic = Big32(bytes.data());
    if ((magic & 0xfffffffeu) != 0x377f0682u || Big32(bytes.data() + 4) != 3007000u) return wal;
    if (Big32(bytes.data() + 8) != pageSize) return wal;
    const bool bigEndian = (magic & 1u) != 0;
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    WalChecksum(bigEndian, bytes.data(), 24, s1, s2);
    if (s1 != Big32(bytes.data() + 24) || s2 != Big32(bytes.data() + 28)) return wal;

    std::vector<std::uint32_t> pages;  // of the frames since the last commit seen
    for (std::size_t at = kHeader; at + kFrameHeader + pageSize <= bytes.size();
         at += kFrameHeader + pageSize) {
        const unsigned char* frame = bytes.data() + at;
        const std::uint32_t page = Big32(frame);
        if (page == 0 || std::memcmp(frame + 8, bytes.data() + 16, 8) != 0) break;
        WalChecksum(bigEndian, frame, 8, s1, s2);
        WalChecksum(bigEndian, frame + kFrameHeader, pageSize, s1, s2);
        if (s1 != Big32(frame + 16) || s2 != Big32(frame + 20)) break;
        pages.push_back(page);
        const std::uint32_t committedPages = Big32(frame + 4);
        if (committedPages != 0) {
            wal.holds.insert(pages.begin(), pages.end());
            pages.clear();
            wal.live = true;
            wal.databasePages = committedPages;
        }
    }
    return wal;
}

}  // namespace

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

namespace {

// With no main file: SQLite would delete a -wal it cannot pair with one, and the progress in it.
std::string LoneCompanions(const std::string& path) {
    for (const char* suffix : {"-wal", "-shm"}) {
        if (Exists(path + suffix)) return std::string("a ") + suffix + " with no main file";
    }
    return {};
}

// After a crash the -wal holds the newest pages and says how many there are; the main file
// may be shorter or longer than its own header says. What must be there is every page SQLite
// will read from it: those the -wal does not hold.
std::string CheckBesideWal(const WalContents& wal, std::uintmax_t size, std::uint32_t pageSize,
                           const std::string& sizes) {
    for (std::uint32_t p = wal.databasePages; p >= 1; --p) {
        if (wal.holds.contains(p)) continue;
        if (static_cast<std::uintmax_t>(p) * pageSize > size) {
            return "cut short: " + sizes + ", and page " + std::to_string(p) + " of " +
                   std::to_string(wal.databasePages) + " is not in its -wal";
        }
        break;
    }
    return {};
}

// Without a live -wal: whole pages, and as many as the header says. The page count in the
// header is only valid while the change counter matches the version-valid-for number (older
// writers left it stale).
std::string CheckWholePages(const unsigned char* header, std::uintmax_t size,
                            std::uint32_t pageSize, const std::string& sizes) {
    if (size % pageSize != 0) return "not a whole number of pages: " + sizes;
    const std::uint32_t headerPages = Big32(header + 28);
    if (headerPages != 0 && Big32(header + 24) == Big32(header + 92) &&
        static_cast<std::uintmax_t>(headerPages) * pageSize != size) {
        return "not the size its header says: " + sizes + " where the header says " +
               std::to_string(headerPages) + " pages";
    }
    return {};
}

}  // namespace

std::string CheckFileBytes(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return LoneCompanions(path);
    if (ec || status.type() != fs::file_type::regular) return {};  // SQLite says
    const auto size = fs::file_size(path, ec);
    if (ec) return {};
    if (size == 0) {
        const auto walSize = fs::file_size(path + "-wal", ec);
        return !ec && walSize > 0 ? "an empty file beside a non-empty -wal" : "";
    }
    std::ifstream in(path, std::ios::binary);
    unsigned char header[100] = {};
    if (!in.is_open()) return {};  // unreadable: SQLite gives the reason
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (std::memcmp(header, "SQLite format 3", std::min<std::size_t>(got, 16)) != 0) {
        return "not a database";
    }
    if (got < sizeof header) return "shorter than its header (" + std::to_string(size) + " bytes)";
    std::uint32_t pageSize = (static_cast<std::uint32_t>(header[16]) << 8) | header[17];
    if (pageSize == 1) pageSize = 65536;
    if (!ValidPageSize(pageSize)) return "bad page size in the header";

    const std::string sizes =
        std::to_string(size) + " bytes in pages of " + std::to_string(pageSize);
    const WalContents wal = ReadWal(path + "-wal", pageSize);
    return wal.live ? CheckBesideWal(wal, size, pageSize, sizes)
                    : CheckWholePages(header, size, pageSize, sizes);
}

int CheckShape(sqlite3* db, std::string& verdict) {
    sqlite3_stmt* query = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, sql, tbl_name FROM sqlite_master", -1,
                                &query, nullptr);
    int objects = 0;  // of the settings table
    int others = 0;
    bool ours = false;
    while (rc == SQLITE_OK && (rc = sqlite3_step(query)) == SQLITE_ROW) {
        auto column = [query](int i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, i));
            return std::string(text != nullptr ? text : "");
        };
        rc = SQLITE_OK;
        if (sqlite3_stricmp(column(3).c_str(), "settings") != 0) {
            ++others;
            continue;
        }
        ++objects;
        ours = column(0) == "table" && column(1) == "settings" && column(2) == kTableSql;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(query);
    if (IsDamage(rc)) {
        verdict = OneLine(sqlite3_errmsg(db));
        return SQLITE_OK;
    }
    if (rc != SQLITE_OK) return rc;
    if (objects == 0) {
        // Only a database with nothing in it may become a record: another program's would
        // get this program's table and first-launch values written into it.
        verdict = others == 0 ? "" : "another program's database: tables but no settings";
    } else if (objects == 1 && ours) {
        verdict = "table";
    } else {
        // An index or trigger beside the table counts too: either would change what a write
        // does.
        verdict = "a settings table of another shape";
    }
    return SQLITE_OK;
}

RecordContents ReadContents(sqlite3* db) {
    RecordContents contents;
    sqlite3_stmt* query = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT type, name, tbl_name, sql FROM sqlite_master "
                                "ORDER BY type, name",
                                -1, &query, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(query)) == SQLITE_ROW) {
        std::string object;
        for (int i = 0; i < 4; ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, i));
            object += text != nullptr ? text : "";
            object += '\n';
        }
        contents.schema.push_back(std::move(object));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(query);
    if (rc != SQLITE_DONE) return contents;
    // No settings table reads as no rows; any other failure as unreadable.
    rc = sqlite3_prepare_v2(db, "SELECT 1 FROM settings LIMIT 1", -1, &query, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(query);
        contents.hasRows = rc == SQLITE_ROW;
        if (rc == SQLITE_ROW) rc = SQLITE_DONE;
    } else if ((rc & 0xff) == SQLITE_ERROR) {
        rc = SQLITE_DONE;
    }
    sqlite3_finalize(query);
    contents.readable = rc == SQLITE_DONE;
    return contents;
}

RecordContents ReadMainFileAlone(const std::string& path) {
    std::error_code ec;
    const auto walSize = std::filesystem::file_size(path + "-wal", ec);
    if (ec || walSize == 0) return {};
    // SQLite reads an immutable file as it stands: no lock, no -shm, its -wal left out and
    // untouched.
    std::string uri = "file:";
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0 || std::strchr("-._~/", c) != nullptr) {
            uri += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[u >> 4];
            uri += kHex[u & 15];
        }
    }
    uri += "?immutable=1";
    sqlite3* db = nullptr;
    RecordContents contents;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        contents = ReadContents(db);
    }
    sqlite3_close_v2(db);
    return contents;
}

std::string CheckWalChange(const RecordContents& before, const RecordContents& after) {
    if (!before.readable || !after.readable) return {};
    // This program makes its one table once and never deletes a row, so a -wal of its own
    // can add the table to an empty file and rows to the table, and nothing else.
    if (!before.schema.empty() && before.schema != after.schema) {
        return "its -wal replaces the tables of the main file";
    }
    if (before.hasRows && !after.hasRows) return "its -wal empties the settings of the main file";
    return {};
}

// Why a damaged file stays where it is.
static std::string NotMovedAside(const std::string& path, const std::string& reason,
                                 const std::string& to, const std::error_code& ec) {
    return "saved record " + path + " is damaged (" + reason + ") and cannot be moved aside to " +
           to + ": " + ec.message();
}

std::string MoveAside(const std::string& path, const std::string& reason, DiagnosticLog* log) {
    std::string aside = path + ".damaged-" + LocalStamp();
    for (int n = 2; Exists(aside) || Exists(aside + "-wal"); ++n) {
        aside = path + ".damaged-" + LocalStamp() + "-" + std::to_string(n);
    }
    // The main file first (when there is one): if that fails nothing has moved. A stale -wal
    // left beside a fresh file would be replayed into it, so its move must succeed too.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (!Exists(from)) continue;
        std::error_code ec;
        std::filesystem::rename(from, aside + suffix, ec);
        if (ec) {
            throw RecordError(NotMovedAside(path, reason, aside + suffix, ec));
        }
    }
    if (log != nullptr) {
        log->Log("saved record " + path + " is damaged (" + reason + "); moved it to " + aside +
                 " and started an empty record");
    }
    return aside;
}

}  // namespace zk

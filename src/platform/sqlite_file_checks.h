#pragma once

// The saved record's file-damage checks: what the files on disk must look like before SQLite
// is trusted with them, the shape of the table inside, and keeping a damaged file aside.

#include <string>
#include <vector>

#include "platform/services.h"

struct sqlite3;

namespace zk {

// A result code that says the file is not a sound database (not one, or corrupt).
bool IsDamage(int code);

// Newlines and carriage returns as blanks, so a reason stays on its log line.
std::string OneLine(std::string text);

// Checks the bytes of the record at `path`, with its -wal and -shm, before SQLite opens them:
// the header's magic and page size, and a size that the header and a live -wal account for.
// Empty when they look sound (or SQLite is better placed to say why not), else why not.
std::string CheckFileBytes(const std::string& path);

// The shape of the settings table in an open database. Sets `verdict` to "table" for the
// table this program makes, to empty when the database holds nothing yet, otherwise to why
// not, and returns SQLITE_OK; or returns the code of a read that failed for another reason
// than damage.
int CheckShape(sqlite3* db, std::string& verdict);

// What a record file holds, to tell whether the -wal beside it belongs to it.
struct RecordContents {
    bool readable = false;
    std::vector<std::string> schema;  // every object SQLite keeps, in a fixed order
    bool hasRows = false;             // the settings table holds a row
};

RecordContents ReadContents(sqlite3* db);
// The main file at `path` as it stands without its -wal; not readable when there is no
// -wal with anything in it (then the main file is all there is) or the file alone cannot be
// read (a crash may leave pages that only the -wal holds).
RecordContents ReadMainFileAlone(const std::string& path);
// Why the -wal that SQLite applied to the main file (`before`, read alone) cannot be the
// record's own, seen in what the two hold together (`after`); empty when it can.
std::string CheckWalChange(const RecordContents& before, const RecordContents& after);

// Renames the record at `path` with its -wal and -shm to "<path>.damaged-YYYYMMDD-HHMMSS"
// (with a number after it when taken), byte for byte, and tells `log` (may be null) on one
// line why. Returns the new name of the main file. Throws RecordError when a file cannot
// be moved.
std::string MoveAside(const std::string& path, const std::string& reason, DiagnosticLog* log);

}  // namespace zk

#pragma once

// What the saved record's tests share: a folder of their own per test, the bytes of files,
// and the files a kill leaves.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlite_record.h"

namespace zk {

namespace fs = std::filesystem;

class RecordingLog : public DiagnosticLog {
public:
    void Log(std::string_view line) override { lines.emplace_back(line); }
    bool Mentions(std::string_view word) const {
        return std::ranges::any_of(
            lines, [&](const std::string& l) { return l.find(word) != std::string::npos; });
    }
    std::vector<std::string> lines;
};

inline std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files beside the record whose names start with "<record>.damaged-", without the -shm
// index files (SQLite's own, rebuilt at will).
inline std::vector<fs::path> MovedAside(const fs::path& record) {
    std::vector<fs::path> found;
    const std::string prefix = record.filename().string() + ".damaged-";
    for (const auto& entry : fs::directory_iterator(record.parent_path())) {
        const std::string name = entry.path().filename().string();
        const bool shm = name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0;
        if (name.rfind(prefix, 0) == 0 && !shm) found.push_back(entry.path());
    }
    return found;
}

class SqliteRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "zk-record-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        path_ = dir_ / "record.db";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    std::unique_ptr<SqliteRecord> Open() {
        return std::make_unique<SqliteRecord>(path_.string(), &log_);
    }

    fs::path dir_;
    fs::path path_;
    RecordingLog log_;
};

// Copies the record's files as a kill at this moment would leave them.
inline void CopyAsAfterAKill(const fs::path& from, const fs::path& to) {
    for (const char* suffix : {"", "-wal"}) {
        if (fs::exists(from.string() + suffix)) {
            fs::copy_file(from.string() + suffix, to.string() + suffix,
                          fs::copy_options::overwrite_existing);
        }
    }
}

}  // namespace zk

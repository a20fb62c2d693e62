#pragma once

// Small desktop services both front ends share: the machine's clock, the log on stderr and in
// a file, the default places of the record and its log.

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/services.h"

namespace zk {

// The machine's local wall-clock time.
class SystemClock : public Clock {
public:
    LocalTime Now() override;
};

// Each line to stderr and, when the file could be opened, appended to it.
class FileLog : public DiagnosticLog {
public:
    explicit FileLog(const std::string& path, bool toStderr = true);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;
    void Log(std::string_view line) override;
    bool FileOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    bool toStderr_;
};

// The log next to the record.
std::string LogPathFor(const std::string& recordPath);

// What both front ends are started with.
struct FrontEndSetup {
    std::uint64_t seed = 1;
    bool adsOffline = false;
    std::string cacheDir;
    std::string version;
    // Borrowed.
    StoredSettings* settings = nullptr;
    DiagnosticLog* log = nullptr;
    AppConfig* config = nullptr;
};

}  // namespace zk

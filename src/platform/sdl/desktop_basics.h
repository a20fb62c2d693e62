#pragma once

// Small desktop services both front ends share: the machine's clock, the log in a file (and on
// stderr when asked), the place of the log beside the record.

#include <cstdio>
#include <string>

#include "platform/services.h"

namespace zk {

// The machine's local wall-clock time.
class SystemClock : public Clock {
public:
    LocalTime Now() override;
};

// Each line appended to the file (when it could be opened) and, when asked, to stderr too.
// The file keeps at most about `maxBytes`: a line that would pass it first moves the file to
// "<path>.1" (replacing the one before) and starts the file anew.
class FileLog : public DiagnosticLog {
public:
    static constexpr long kDefaultMaxBytes = 1L << 20;

    explicit FileLog(const std::string& path, bool toStderr = false,
                     long maxBytes = kDefaultMaxBytes);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;
    void Log(std::string_view line) override;
    bool FileOpen() const { return file_ != nullptr; }
    const std::string& Path() const { return path_; }

private:
    void StartAnew();

    std::string path_;
    std::FILE* file_ = nullptr;
    bool toStderr_;
    long maxBytes_;
    long size_ = 0;
};

// The log next to the record.
std::string LogPathFor(const std::string& recordPath);

}  // namespace zk

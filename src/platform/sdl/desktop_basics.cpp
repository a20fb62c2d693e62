/*
 * Reads the machine's local time, appends lines to a log file of limited size, and derives the
 * log's path from the record's. The log's size is taken from the file at opening and again before
 * each write; when a line would pass the limit, the file is moved aside and a new one opened. If
 * no file can be opened, lines go only to stderr, when that was asked for.
 */
#include "platform/sdl/desktop_basics.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

namespace zk {

LocalTime SystemClock::Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&secs, &tm);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
        1000000;
    // tm_sec can be 60 in a leap second, so the sum is capped: 60.25 becomes 59.999999.
    const double seconds = std::min(59.999999, tm.tm_sec + static_cast<double>(micros) / 1e6);
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, seconds};
}

FileLog::FileLog(const std::string& path, bool toStderr, long maxBytes)
    : path_(path), toStderr_(toStderr), maxBytes_(maxBytes) {
    if (path_.empty()) return;
    file_ = std::fopen(path_.c_str(), "a");
    if (file_ == nullptr) return;
    if (std::fseek(file_, 0, SEEK_END) == 0) size_ = std::max(0L, std::ftell(file_));
    if (size_ >= maxBytes_) StartAnew();
}

FileLog::~FileLog() {
    if (file_ != nullptr) std::fclose(file_);
}

void FileLog::StartAnew() {
    std::fclose(file_);
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".1", ec);  // replaces the older one
    // Without the rename the file is emptied instead, so it still never grows past the cap.
    file_ = std::fopen(path_.c_str(), ec ? "w" : "a");
    size_ = 0;
}

void FileLog::Log(std::string_view line) {
    if (toStderr_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    if (file_ == nullptr) return;
    const long bytes = static_cast<long>(line.size()) + 1;
    // Helper programs append what they print to the file too: its size is what counts.
    struct stat st {};
    if (fstat(fileno(file_), &st) == 0) size_ = static_cast<long>(st.st_size);
    // With a limit of 100 and 90 bytes held, a 10-character line makes 101 with its newline and
    // starts a new file. An empty file takes even an overlong line.
    if (size_ > 0 && size_ + bytes > maxBytes_) {
        StartAnew();
        if (file_ == nullptr) return;
    }
    std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
    // Flushed so that the next call's fstat counts this line.
    std::fflush(file_);
    size_ += bytes;
}

std::string LogPathFor(const std::string& recordPath) {
    const std::filesystem::path p(recordPath);
    return (p.has_parent_path() ? p.parent_path() / "zerkamo.log"
                                : std::filesystem::path("zerkamo.log"))
        .string();
}

}  // namespace zk

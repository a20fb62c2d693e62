/*
 * Looks up text resources by name under a root folder, reads whole files into strings, and writes
 * cache files through a temporary name that replaces the target only once the new bytes are
 * complete. Both resource lookups vet the name first and then try the same two places in the same
 * order. Failures are reported through the return value, with a text for the caller when a write
 * fails.
 */
#include "platform/files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zk {

namespace {

// With no slash allowed and no leading dot, a name cannot climb out of the root: "../x" is
// refused, "level-1.b" passes. The ranges are spelled out so that the locale has no say.
bool PlainName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    return std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

}  // namespace

// `out` is assigned only on success, so a failed read leaves the caller's string as it was. An
// empty file is a success and gives an empty string.
bool ReadFile(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    // One read into a buffer of the file's size: level tables are read on every lookup, and
    // growing a stream buffer costs more than parsing them.
    std::string text;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) text.resize(static_cast<std::size_t>(size));
    std::size_t got = text.empty() ? 0 : std::fread(text.data(), 1, text.size(), f);
    text.resize(got);
    // A file that grew since its size was read is read to its end.
    char chunk[4096];
    // This loop also does the whole read when the size query failed, because the buffer is then
    // still empty.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return false;
    out = std::move(text);
    return true;
}

std::optional<std::string> DirTextResources::Load(std::string_view name) {
    if (!PlainName(name)) return std::nullopt;
    std::string text;
    const std::string n(name);
    if (ReadFile(root_ + "/levels/" + n + ".xml", text)) return text;
    if (ReadFile(root_ + "/" + n, text)) return text;
    return std::nullopt;
}

// When neither file exists the levels path is returned, so the result may name a missing file; a
// refused name gives an empty string.
std::string DirTextResources::PathOf(std::string_view name) {
    if (!PlainName(name)) return {};
    const std::string n(name);
    std::string table = root_ + "/levels/" + n + ".xml";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(table, ec) &&
        std::filesystem::is_regular_file(root_ + "/" + n, ec)) {
        return root_ + "/" + n;
    }
    return table;
}

std::string DirCacheFiles::Join(std::string_view folder, std::string_view file) {
    return (std::filesystem::path(folder) / std::filesystem::path(file)).string();
}

bool DirCacheFiles::WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                  std::string& error) {
    if (simulateFullDisk) {
        error = path + ": No space left on device";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path target(path);
    // A bare file name has no parent, and `ec` then stays clear for the test below.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
        error = target.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The temporary file sits beside the target because a rename cannot cross file systems.
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Saved at once, since the flush and close below may overwrite errno.
    const int writeErrno = errno;
    // The bytes must reach the disk before the rename, or a crash could leave the final name on
    // incomplete data.
    const bool flushed = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!written || !flushed || !closed) {
        error = temp + ": " + std::strerror(written ? errno : writeErrno);
        std::remove(temp.c_str());
        return false;
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        error = path + ": " + ec.message();
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::string DefaultCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Only an absolute path counts; a relative value falls through to HOME.
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/zerkamo";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.cache/zerkamo";
}

std::string DefaultResourceDir() {
    const char* env = std::getenv("ZERKAMO_RESOURCES");
    // A variable that is set but empty counts as unset.
    if (env != nullptr && env[0] != '\0') return env;
#ifdef ZK_RESOURCE_DIR
    return ZK_RESOURCE_DIR;
#else
    return "resources";
#endif
}

}  // namespace zk

#pragma once

// File-backed services shared by both front ends.

#include <string>

#include "platform/services.h"

namespace zk {

// Text resources by name: `<root>/levels/<name>.xml`, then `<root>/<name>`. Names with
// anything but letters, digits, '.', '_' and '-' (or starting with '.') are refused.
class DirTextResources : public TextResources {
public:
    explicit DirTextResources(std::string root) : root_(std::move(root)) {}
    std::optional<std::string> Load(std::string_view name) override;
    std::string PathOf(std::string_view name) override;

private:
    std::string root_;
};

// The cache folder, made on demand. Writes go to a temporary name and are renamed over the
// target, so a reader never sees half a file.
class DirCacheFiles : public CacheFiles {
public:
    explicit DirCacheFiles(std::string folder) : folder_(std::move(folder)) {}
    std::string TemporaryCachePath() override { return folder_; }
    std::string Join(std::string_view folder, std::string_view file) override;
    bool WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                       std::string& error) override;

    // Headless tests: every write fails as on a full disk.
    bool simulateFullDisk = false;

private:
    std::string folder_;
};

// `$XDG_CACHE_HOME/zerkamo`, else `$HOME/.cache/zerkamo`.
std::string DefaultCacheFolder();

// The resources folder: $ZERKAMO_RESOURCES, else the source tree's resources/ (built in).
std::string DefaultResourceDir();

// Reads a whole file; false when it cannot be read.
bool ReadFile(const std::string& path, std::string& out);

}  // namespace zk

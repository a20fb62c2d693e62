/*
 * Works out where the player's record lives and makes that folder when needed. DataFolder is a
 * pure function of the two paths it is given, while PlayerRecordPath reads the environment and
 * touches the disk. Both use an empty string to mean that there is no folder.
 */
#include "app/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zk {

namespace {

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Also turns an empty path into "/".
std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

}  // namespace

std::string DataFolder(const char* xdgDataHome, const char* home) {
    std::string base;
    if (Absolute(xdgDataHome))
        base = WithSlash(xdgDataHome);
    else if (Absolute(home))
        base = WithSlash(home) + ".local/share/";
    else
        return std::string();
    return base + "Zerkamo/zerkamo/";
}

std::string PlayerRecordPath(std::string& error) {
    const std::string folder = DataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty()) {
        error =
            "no folder for the saved record: neither XDG_DATA_HOME nor HOME is an absolute path";
        return std::string();
    }
    std::error_code ec;
    // The result is false without an error when the folder already exists, so `ec` alone decides
    // failure.
    const bool made = std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + folder + ": " + ec.message();
        return std::string();
    }
    // A folder made here is the player's alone.
    if (made) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    }
    return folder + "record.sqlite";
}

}  // namespace zk

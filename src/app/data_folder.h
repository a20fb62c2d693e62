#pragma once

// Where the player's saved record and its log are kept.

#include <string>

namespace zk {

// Zerkamo/zerkamo/ under $XDG_DATA_HOME when that is an absolute path, else under
// $HOME/.local/share (an unset, empty or relative XDG_DATA_HOME counts as unset, as the XDG
// rules say). Empty when HOME is not an absolute path either. Ends with '/'.
std::string DataFolder(const char* xdgDataHome, const char* home);

// The record file in this process's DataFolder, the folder made (with its parents, for the
// owner only) when missing. Empty, with the reason in `error`, when there is no such folder.
std::string PlayerRecordPath(std::string& error);

}  // namespace zk

#pragma once

#include <filesystem>
#include <string>

namespace zk {

// The game built next to this test program (build/tests -> build/src/app).
inline std::string ProgramPath() {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "src" / "app" / "zerkamo").string();
}

}  // namespace zk

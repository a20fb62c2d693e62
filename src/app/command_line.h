#pragma once

// The program's command line:
//   zerkamo [--scene NAME] [--record FILE] [--cache DIR] [--seed N] [--ads-offline]
//           [--log-stderr] [--config NAME=VALUE]...
//   zerkamo --headless ... [--dt SECONDS] [--clock "MM/dd/yyyy HH:mm:ss"] [--frames N]
//           [--screenshot FILE] [--script FILE|-]

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/local_time.h"

namespace zk {

// The scene the game opens with.
inline constexpr const char* kStartScene = "GameScreens";

struct CommandLine {
    bool headless = false;
    std::string scene = kStartScene;
    std::string record;  // empty: the default in the user's data folder
    std::string cache;   // empty: $XDG_CACHE_HOME/zerkamo
    std::optional<std::uint64_t> seed;
    bool adsOffline = false;
    bool logStderr = false;                                   // the log also writes to stderr
    std::vector<std::pair<std::string, std::string>> config;  // --config NAME=VALUE
    // Headless only.
    double dt = 1.0 / 60.0;
    std::optional<LocalTime> clock;
    std::optional<int> frames;
    std::string screenshot;
    std::string script;  // a file, or "-" for standard input
    bool help = false;
    bool version = false;
};

// False with one line in `error` for an unknown option or a bad value.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

std::string Usage();

// "MM/dd/yyyy HH:mm:ss" exactly (one-digit fields allowed); nullopt for anything else.
std::optional<LocalTime> ParseClockText(const std::string& text);

}  // namespace zk

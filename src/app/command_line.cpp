#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zk {

namespace {

bool ToInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}

bool ToDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stod(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size() && std::isfinite(out);
}

}  // namespace

std::optional<LocalTime> ParseClockText(const std::string& text) {
    LocalTime t;
    int second = 0;
    char tail = 0;
    const int n = std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &t.month, &t.day, &t.year,
                              &t.hour, &t.minute, &second, &tail);
    if (n != 6) return std::nullopt;
    t.second = second;
    if (!t.IsValid()) return std::nullopt;
    return t;
}

std::string Usage() {
    return "usage: zerkamo [--scene NAME] [--record FILE] [--cache DIR] [--seed N] "
           "[--ads-offline]\n"
           "               [--set NAME=VALUE]...\n"
           "       zerkamo --headless [those options] [--dt SECONDS] [--clock \"MM/dd/yyyy "
           "HH:mm:ss\"]\n"
           "               [--frames N] [--screenshot FILE] [--script FILE|-]\n"
           "       zerkamo --version | --help\n"
           "script commands: frames N, wait SECONDS, tap NAME, drag NAME NAME, touch PHASE X Y,\n"
           "                 print NAME, shown NAME, screenshot FILE, quit\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    bool headlessOnly = false;
    std::string headlessOption;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--ads-offline") {
            out.adsOffline = true;
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
            if (out.scene.empty()) {
                error = "--scene needs a scene name";
                return false;
            }
        } else if (a == "--record") {
            if (!value(out.record)) return false;
        } else if (a == "--cache") {
            if (!value(out.cache)) return false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long long n = 0;
            if (!ToInt(v, n) || n < 0) {
                error = "--seed needs a whole number of 0 or more, not \"" + v + "\"";
                return false;
            }
            out.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--set") {
            if (!value(v)) return false;
            const auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--set needs NAME=VALUE, not \"" + v + "\"";
                return false;
            }
            out.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--dt") {
            if (!value(v)) return false;
            if (!ToDouble(v, out.dt) || out.dt <= 0.0 || out.dt > 10.0) {
                error = "--dt needs seconds between 0 and 10, not \"" + v + "\"";
                return false;
            }
            headlessOnly = true;
            headlessOption = a;
        } else if (a == "--clock") {
            if (!value(v)) return false;
            out.clock = ParseClockText(v);
            if (!out.clock) {
                error = "--clock needs \"MM/dd/yyyy HH:mm:ss\", not \"" + v + "\"";
                return false;
            }
            headlessOnly = true;
            headlessOption = a;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            long long n = 0;
            if (!ToInt(v, n) || n < 0 || n > 100000000) {
                error = "--frames needs a whole number of 0 or more, not \"" + v + "\"";
                return false;
            }
            out.frames = static_cast<int>(n);
            headlessOnly = true;
            headlessOption = a;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
            headlessOnly = true;
            headlessOption = a;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
            headlessOnly = true;
            headlessOption = a;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    if (headlessOnly && !out.headless) {
        error = headlessOption + " works only with --headless";
        return false;
    }
    return true;
}

}  // namespace zk

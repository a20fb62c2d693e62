/*
 * Turns the program's arguments into a CommandLine, reading them once from left to right. Each
 * argument is tried as a flag first, then looked up in a table that pairs a value option with the
 * function that checks its value and stores it. The first bad argument ends the parse with one
 * line in the error text, and fields set by earlier arguments stay set. Whether an option fits the
 * chosen mode is judged only after the last argument.
 */
#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#include "frontend/headless/headless_runner.h"
#include "platform/text_number.h"
#include "record/date_time_text.h"

namespace zk {

namespace {

constexpr double kMinDt = 0.0001;
constexpr double kMaxDt = 1.0;

}  // namespace

std::optional<LocalTime> ParseClockText(const std::string& text) {
    return ParseDateTimeExact(text);
}

std::string Usage() {
    return "usage: zerkamo [--scene NAME] [--record FILE] [--cache DIR] [--seed N] "
           "[--ads-offline]\n"
           "               [--log-stderr] [--config NAME=VALUE]...\n"
           "       zerkamo --headless [those options] [--dt SECONDS] [--clock \"MM/dd/yyyy "
           "HH:mm:ss\"]\n"
           "               [--frames N] [--screenshot FILE] [--script FILE|-]\n"
           "       zerkamo --version | --help\n" +
           HeadlessRunner::ScriptUsage();
}

namespace {

// An option that takes a value: false with `error` for a bad one.
using ValueOption = bool (*)(const std::string& v, CommandLine& out, std::string& error);

// Returns false so that an option function can set its message and give its result in one
// expression.
bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

bool SceneOption(const std::string& v, CommandLine& out, std::string& error) {
    out.scene = v;
    return !v.empty() || Fail(error, "--scene needs a scene name");
}

bool RecordOption(const std::string& v, CommandLine& out, std::string& error) {
    out.record = v;
    return !v.empty() || Fail(error, "--record needs a file name");
}

bool CacheOption(const std::string& v, CommandLine& out, std::string& error) {
    out.cache = v;
    return !v.empty() || Fail(error, "--cache needs a folder");
}

bool SeedOption(const std::string& v, CommandLine& out, std::string& error) {
    // The number is read as a signed 64-bit value, so the largest seed is 9223372036854775807.
    // Refusing negatives before the cast keeps -1 from wrapping to a huge unsigned seed.
    const std::optional<std::int64_t> n = ParseInteger(v);
    if (!n || *n < 0)
        return Fail(error, "--seed needs a whole number of 0 or more, not \"" + v + "\"");
    out.seed = static_cast<std::uint64_t>(*n);
    return true;
}

bool ConfigOption(const std::string& v, CommandLine& out, std::string& error) {
    // Only the first '=' splits, so A=b=c gives the name A and the value b=c. A= is accepted with
    // an empty value, while =b is refused. Whether the name exists is checked later, when main
    // applies the pairs.
    const auto eq = v.find('=');
    if (eq == std::string::npos || eq == 0)
        return Fail(error, "--config needs NAME=VALUE, not \"" + v + "\"");
    out.config.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    return true;
}

bool DtOption(const std::string& v, CommandLine& out, std::string& error) {
    const std::optional<double> dt = ParseDecimal(v);
    if (!dt || *dt < kMinDt || *dt > kMaxDt)
        return Fail(error, "--dt needs seconds from 0.0001 to 1, not \"" + v + "\"");
    out.dt = *dt;
    return true;
}

bool ClockOption(const std::string& v, CommandLine& out, std::string& error) {
    out.clock = ParseClockText(v);
    return out.clock.has_value() ||
           Fail(error, "--clock needs \"MM/dd/yyyy HH:mm:ss\", not \"" + v + "\"");
}

bool FramesOption(const std::string& v, CommandLine& out, std::string& error) {
    const std::optional<std::int64_t> n = ParseInteger(v);
    // The upper bound fits an int, so the cast below loses nothing. 0 is a real choice: main runs
    // one frame only when the option is absent.
    if (!n || *n < 0 || *n > 100000000)
        return Fail(error, "--frames needs a whole number from 0 to 100000000, not \"" + v + "\"");
    out.frames = static_cast<int>(*n);
    return true;
}

bool ScreenshotOption(const std::string& v, CommandLine& out, std::string& error) {
    out.screenshot = v;
    return !v.empty() || Fail(error, "--screenshot needs a file name");
}

bool ScriptOption(const std::string& v, CommandLine& out, std::string& error) {
    out.script = v;
    return !v.empty() || Fail(error, "--script needs a file name, or - for standard input");
}

struct ValueOptionEntry {
    const char* name;
    ValueOption parse;
    bool headlessOnly;
};

// Names are matched whole, so --seed 5 works but --seed=5 is an unknown option. A new option needs
// a row here and its own text in Usage().
constexpr ValueOptionEntry kValueOptions[] = {
    {"--scene", SceneOption, false},          {"--record", RecordOption, false},
    {"--cache", CacheOption, false},          {"--seed", SeedOption, false},
    {"--config", ConfigOption, false},        {"--dt", DtOption, true},
    {"--clock", ClockOption, true},           {"--frames", FramesOption, true},
    {"--screenshot", ScreenshotOption, true}, {"--script", ScriptOption, true},
};

// A flag without a value; false when `a` is none.
bool Flag(const std::string& a, CommandLine& out) {
    // A flag only sets its field and the parse goes on, so --help followed by an unknown option is
    // still an error.
    if (a == "--headless")
        out.headless = true;
    else if (a == "--help" || a == "-h")
        out.help = true;
    else if (a == "--version")
        out.version = true;
    else if (a == "--ads-offline")
        out.adsOffline = true;
    else if (a == "--log-stderr")
        out.logStderr = true;
    else
        return false;
    return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    std::string headlessOption;  // the last option that works only headless
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (Flag(a, out)) continue;
        const ValueOptionEntry* option = nullptr;
        for (const ValueOptionEntry& o : kValueOptions) {
            if (a == o.name) option = &o;
        }
        if (option == nullptr) return Fail(error, "unknown option \"" + a + "\"");
        if (i + 1 >= args.size()) return Fail(error, a + " needs a value");
        // The next argument is taken as the value whatever it looks like: --record --headless
        // names a file "--headless" and leaves headless off. The reference a still names the
        // option after the index moves on.
        if (!option->parse(args[++i], out, error)) return false;
        if (option->headlessOnly) headlessOption = a;
    }
    // Checked after the loop so that order does not matter: --dt 0.5 --headless passes. With --dt
    // 0.5 --frames 3 alone, the message names --frames.
    if (!headlessOption.empty() && !out.headless)
        return Fail(error, headlessOption + " works only with --headless");
    return true;
}

}  // namespace zk

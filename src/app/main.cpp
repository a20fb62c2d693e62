// zerkamo: the game in a window, or headless for tests and screenshots (see Usage()).

#include <SDL.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/registry.h"
#include "frontend/headless/headless_runner.h"
#include "frontend/window/window_front.h"
#include "platform/engine.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/sdl/desktop_basics.h"
#include "platform/sqlite_record.h"

#ifndef ZK_VERSION
#define ZK_VERSION "0.0.0"
#endif

namespace {

// A folder of the run's own, removed with what it holds when the run ends.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    bool Make() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "zerkamo-record-XXXXXX").string();
        if (ec || mkdtemp(pattern.data()) == nullptr) return false;
        path_ = pattern;
        return true;
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A message that stops the program: stderr, and a message box when there is a display.
int Stop(const std::string& message, bool window) {
    std::fprintf(stderr, "zerkamo: %s\n", message.c_str());
    if (window) zk::ShowErrorBox(message);
    return 1;
}

// The script to run: standard input, a file opened here, or none. False with `error` when the
// file cannot be read (a folder, missing, not readable).
bool OpenScript(const std::string& name, std::ifstream& file, std::istream*& script,
                std::string& error) {
    script = nullptr;
    if (name.empty()) return true;
    if (name == "-") {
        script = &std::cin;
        return true;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(name, ec)) {
        error = "cannot read the script " + name + ": it is a folder";
        return false;
    }
    file.open(name);
    if (!file) {
        error = "cannot read the script " + name + ": " + std::strerror(errno);
        return false;
    }
    script = &file;
    return true;
}

int RunHeadless(const zk::CommandLine& cl, const zk::ComponentRegistry& registry,
                zk::HeadlessSetup setup, std::istream* script) {
    zk::HeadlessRunner runner(registry, std::move(setup));
    try {
        runner.LoadScene(cl.scene);
    } catch (const std::exception& e) {
        return Stop(std::string("cannot load the scene: ") + e.what(), false);
    }
    // One frame by default, so a script starts on the scene as the window first shows it.
    runner.Frames(cl.frames.value_or(1));
    int failed = 0;
    if (script != nullptr) {
        std::ios::sync_with_stdio(true);
        failed = runner.RunScript(*script, std::cout);
        if (script->bad()) return Stop("cannot read the script " + cl.script, false);
    }
    if (!cl.screenshot.empty()) {
        std::string error;
        if (!runner.Screenshot(cl.screenshot, error))
            return Stop("cannot write the screenshot: " + error, false);
    }
    // Each failed line answered its error; the exit tells the caller that some did.
    if (failed > 0)
        return Stop(
            std::to_string(failed) + (failed == 1 ? " script line" : " script lines") + " failed",
            false);
    return 0;
}

// --record, else a record of the run's own for a headless run (never the player's), else the
// player's. Empty with `error` when there is none.
std::string RecordPath(const zk::CommandLine& cl, TemporaryFolder& scratch, std::string& error) {
    if (!cl.record.empty()) return cl.record;
    if (!cl.headless) return zk::PlayerRecordPath(error);
    if (scratch.Make()) return scratch.Path() + "/record.sqlite";
    error = "cannot make a temporary folder for the record";
    return std::string();
}

// The front end the command line asks for, on this record, log and config.
int RunFrontEnd(const zk::CommandLine& cl, const zk::ComponentRegistry& registry,
                zk::WindowDisplay& display, zk::StoredSettings& record, zk::FileLog& log,
                zk::AppConfig& config, std::istream* script) {
    // What both front ends share; each then adds its own.
    auto common = [&](zk::FrontEndSetup& setup) {
        setup.adsOffline = cl.adsOffline;
        setup.cacheDir = cl.cache;
        setup.version = ZK_VERSION;
        setup.logPath = log.Path();
        setup.record = &record;
        setup.log = &log;
        setup.config = &config;
    };

    if (cl.headless) {
        zk::HeadlessSetup setup;
        common(setup);
        setup.dt = cl.dt;
        setup.clockStart = cl.clock ? *cl.clock : zk::SystemClock().Now();
        setup.seed = cl.seed.value_or(1);
        return RunHeadless(cl, registry, std::move(setup), script);
    }

    zk::WindowSetup setup;
    common(setup);
    setup.scene = cl.scene;
    setup.seed = cl.seed ? *cl.seed : std::random_device{}();
    return zk::RunWindow(registry, setup, display);
}

}  // namespace

int main(int argc, char** argv) {
    zk::CommandLine cl;
    std::string error;
    if (!zk::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), cl, error)) {
        std::fprintf(stderr, "zerkamo: %s\n%s", error.c_str(), zk::Usage().c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(zk::Usage().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("zerkamo %s\n", ZK_VERSION);
        return 0;
    }
    zk::DefaultAppConfig config;
    for (const auto& [name, value] : cl.config) {
        if (!config.Override(name, value)) {
            std::fprintf(stderr, "zerkamo: \"%s\" is not a config name\n", name.c_str());
            return 2;
        }
    }

    // Whatever can stop the start is tried before the record's folder is touched: a start that
    // fails leaves the player's data as it was.
    const bool window = !cl.headless;
    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (!OpenScript(cl.script, scriptFile, script, error)) return Stop(error, false);
    zk::ComponentRegistry registry;
    zk::RegisterGameComponents(registry);
    try {
        zk::Engine::ReadScene(cl.scene, zk::DefaultResourceDir() + "/scenes", registry,
                              zk::Services{});
    } catch (const std::exception& e) {
        return Stop(std::string("cannot load the scene: ") + e.what(), window);
    }
    zk::WindowDisplay display;
    if (window && !display.Open(error)) return Stop(error, window);
    TemporaryFolder scratch;
    std::string recordPath = RecordPath(cl, scratch, error);
    if (recordPath.empty()) return Stop(error, window);
    zk::FileLog log(zk::LogPathFor(recordPath), cl.logStderr);
    std::unique_ptr<zk::SqliteRecord> record;
    try {
        record = std::make_unique<zk::SqliteRecord>(recordPath, &log);
    } catch (const std::exception& e) {
        return Stop(std::string("cannot open the saved record: ") + e.what(), window);
    }

    return RunFrontEnd(cl, registry, display, *record, log, config, script);
}

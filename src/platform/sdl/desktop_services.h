#pragma once

// Desktop share sheet and app services. Helper programs (xdg-email, xdg-open) are started
// with an argument vector, never through a shell, and reaped without touching SIGCHLD.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace zk {

// Starts helper programs. Tests replace it to see the argument vectors.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // The program is an executable file on PATH (or, with a '/', at that path).
    virtual bool Installed(const std::string& program) = 0;
    // Starts argv[0] found on PATH with these arguments. False (with `error`) when it could
    // not be started.
    virtual bool Start(const std::vector<std::string>& argv, std::string& error) = 0;
    // Collects children that have ended.
    virtual void Reap() {}
    // The programs (argv[0]) of collected children that ended with a failure (a status other
    // than 0, or a signal) since the last call.
    virtual std::vector<std::string> TakeFailed() { return {}; }
    // Children started and not collected yet.
    virtual std::size_t Running() const { return 0; }
};

// posix_spawnp; finished children are collected with waitpid(WNOHANG) on each Start and Reap.
// What a child prints (stdout and stderr) is appended to `outputPath` (the log), or dropped
// without one: never the terminal's.
class SpawnLauncher : public ProcessLauncher {
public:
    explicit SpawnLauncher(std::string outputPath = {}) : outputPath_(std::move(outputPath)) {}
    ~SpawnLauncher() override;
    SpawnLauncher(const SpawnLauncher&) = delete;
    SpawnLauncher& operator=(const SpawnLauncher&) = delete;
    bool Installed(const std::string& program) override;
    bool Start(const std::vector<std::string>& argv, std::string& error) override;
    void Reap() override;
    std::vector<std::string> TakeFailed() override;
    std::size_t Running() const override { return children_.size(); }

private:
    struct Child {
        pid_t pid;
        std::string program;
    };
    std::string outputPath_;
    std::vector<Child> children_;
    std::vector<std::string> failed_;
};

// A short line the window (and the headless mode) shows over the scene for a few seconds:
// where a shared picture went, why a helper program could not do its part, or what the game
// could not save.
class DesktopNotice : public PlayerNotice {
public:
    static constexpr double kSeconds = 4.0;
    void Post(std::string text) override;
    // The line while it shows; empty otherwise.
    std::string Text() const { return left_ > 0.0 ? text_ : std::string(); }
    // Once per frame, with the real seconds since the previous call.
    void Tick(double realSeconds);

private:
    std::string text_;
    double left_ = 0.0;
};

inline constexpr const char* kNoMailNotice = "No mail program to share with";
inline constexpr const char* kLinkFailedNotice = "Could not open the link";

class DesktopShareSheet : public ShareSheet {
public:
    static constexpr double kNoticeSeconds = DesktopNotice::kSeconds;

    // Without a launcher it uses its own SpawnLauncher.
    explicit DesktopShareSheet(DiagnosticLog& log, ProcessLauncher* launcher = nullptr);

    // The picture goes to xdg-email when it is installed; either way the notice names the
    // saved picture, and says so when no mail program took it (missing, not started, or
    // ended with a failure, seen at a later Tick).
    void Share(const ShareRequest& request) override;

    // What the window shows for a few seconds after a share or a failed link; empty otherwise.
    std::string Notice() const { return notice_.Text(); }
    // The notice place, for others that tell the player something (DesktopApp).
    DesktopNotice& Notices() { return notice_; }
    // Once per frame, with the real seconds since the previous call.
    void Tick(double realSeconds);
    // A mail program started by a share has not ended yet: a later Tick may tell of it.
    bool HelperRunning() const { return launcher_.Running() > 0; }

    static std::vector<std::string> MailArguments(const ShareRequest& request);

private:
    DiagnosticLog& log_;
    SpawnLauncher own_;
    ProcessLauncher& launcher_;
    DesktopNotice notice_;
    std::string saved_;  // the notice's first line after the last share
};

class DesktopApp : public AppServices {
public:
    // Without a launcher it uses its own SpawnLauncher.
    DesktopApp(std::string version, DiagnosticLog& log, ProcessLauncher* launcher = nullptr);

    // Opens http and https links with xdg-open; anything else is refused and logged. When
    // xdg-open is missing, does not start or ends with a failure, the notice says so.
    void OpenUrl(const std::string& url) override;
    // Where failures are told to the player (the share sheet's notice place); none by default.
    void ShowNoticesIn(DesktopNotice* notice) { notice_ = notice; }
    void Quit() override { quit_ = true; }
    std::string Version() override { return version_; }

    bool QuitRequested() const { return quit_; }
    // Once per frame: collects ended xdg-open processes and tells of those that failed.
    void Tick(double realSeconds = 0.0);
    // An xdg-open has not ended yet: a later Tick may tell of it.
    bool HelperRunning() const { return launcher_.Running() > 0; }

    // An http:// or https:// URL with a host, made only of the characters a URL may carry
    // unescaped (no blanks, no control characters, no quotes), so it can never be read as
    // an option or anything but one link.
    static bool IsOpenableUrl(std::string_view url);

private:
    std::string version_;
    DiagnosticLog& log_;
    SpawnLauncher own_;
    ProcessLauncher& launcher_;
    DesktopNotice* notice_ = nullptr;
    bool quit_ = false;
};

}  // namespace zk

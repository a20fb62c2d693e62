#pragma once

// Desktop share sheet and app services. Helper programs (xdg-email, xdg-open) are started
// with an argument vector, never through a shell, and reaped without touching SIGCHLD.

#include <string>
#include <string_view>
#include <sys/types.h>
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
};

// posix_spawnp; finished children are collected with waitpid(WNOHANG) on each Start and Reap.
class SpawnLauncher : public ProcessLauncher {
public:
    ~SpawnLauncher() override;
    bool Installed(const std::string& program) override;
    bool Start(const std::vector<std::string>& argv, std::string& error) override;
    void Reap() override;
    std::size_t Running() const { return children_.size(); }

private:
    std::vector<pid_t> children_;
};

class DesktopShareSheet : public ShareSheet {
public:
    static constexpr double kNoticeSeconds = 4.0;

    // Without a launcher it uses its own SpawnLauncher.
    explicit DesktopShareSheet(DiagnosticLog& log, ProcessLauncher* launcher = nullptr);

    // The picture goes to xdg-email when it is installed; either way the notice tells the
    // player where the picture is.
    void Share(const ShareRequest& request) override;

    // What the window shows for a few seconds after a share; empty otherwise.
    std::string Notice() const { return noticeLeft_ > 0.0 ? notice_ : std::string(); }
    // Once per frame, with the real seconds since the previous call.
    void Tick(double realSeconds);

    static std::vector<std::string> MailArguments(const ShareRequest& request);

private:
    DiagnosticLog& log_;
    SpawnLauncher own_;
    ProcessLauncher& launcher_;
    std::string notice_;
    double noticeLeft_ = 0.0;
};

class DesktopApp : public AppServices {
public:
    // Without a launcher it uses its own SpawnLauncher.
    DesktopApp(std::string version, DiagnosticLog& log, ProcessLauncher* launcher = nullptr);

    // Opens http and https links with xdg-open; anything else is refused and logged.
    void OpenUrl(const std::string& url) override;
    void Quit() override { quit_ = true; }
    std::string Version() override { return version_; }

    bool QuitRequested() const { return quit_; }
    // Once per frame: collects ended xdg-open processes.
    void Tick(double realSeconds = 0.0);

    // An http:// or https:// URL with a host, made only of the characters a URL may carry
    // unescaped (no blanks, no control characters, no quotes), so it can never be read as
    // an option or anything but one link.
    static bool IsOpenableUrl(std::string_view url);

private:
    std::string version_;
    DiagnosticLog& log_;
    SpawnLauncher own_;
    ProcessLauncher& launcher_;
    bool quit_ = false;
};

}  // namespace zk

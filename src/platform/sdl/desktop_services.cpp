/*
 * Runs helper programs as child processes without waiting for them, and builds sharing by mail and
 * link opening on top. Share and OpenUrl first ask whether the helper is installed, then start it,
 * and log it when either step fails. A helper that starts but ends badly is noticed later: Reap
 * records it, TakeFailed hands it over, and the Tick of the share sheet or the app turns it into a
 * log line and a notice. Those Ticks therefore have to keep running after a start.
 */
#include "platform/sdl/desktop_services.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace zk {

namespace {

// A line for the log that cannot break the log: control bytes become \xNN.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The cut counts input bytes, before escaping, so the result can be up to four times as long
    // plus the dots.
    for (char c : text.substr(0, 300)) {
        // Unsigned, so bytes from 0x80 up don't turn negative and pass as control characters;
        // UTF-8 text goes through unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    if (text.size() > 300) out += "...";
    return out;
}

// `prefix` must be in lower case, since only `text` is folded, and only its A to Z.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Unreserved, reserved and '%' (RFC 3986); everything else must be escaped in a URL.
bool UrlChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also matches the terminating zero of its list, so a zero byte has to be ruled out
    // separately.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

}  // namespace

// Collects only children that have already ended; one still running is not waited for, so
// destruction doesn't block.
SpawnLauncher::~SpawnLauncher() { Reap(); }

bool SpawnLauncher::Installed(const std::string& program) {
    if (program.empty()) return false;
    auto executable = [](const std::filesystem::path& p) {
        std::error_code ec;
        return std::filesystem::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
    };
    if (program.find('/') != std::string::npos) return executable(program);
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        // An empty PATH entry means the current directory: "/bin::/usr/bin" is searched as /bin,
        // then ".", then /usr/bin.
        if (dir.empty()) dir = ".";
        if (executable(std::filesystem::path(dir) / program)) return true;
        if (colon == std::string_view::npos) return false;
        dirs.remove_prefix(colon + 1);
    }
}

bool SpawnLauncher::Start(const std::vector<std::string>& argv, std::string& error) {
    Reap();
    if (argv.empty() || argv[0].empty()) {
        error = "no program";
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings of `argv`, which stay alive until posix_spawnp has returned.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The helper gets no input from us, and what it prints goes to the log, or nowhere when
    // the log cannot be opened: the player's terminal is not its to write on.
    int output = -1;
    if (!outputPath_.empty())
        output = open(outputPath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Actions run in the order they were added, so stdout must already be redirected when stderr
    // is made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output >= 0) close(output);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        error = std::strerror(rc);
        return false;
    }
    children_.push_back(Child{pid, argv[0]});
    return true;
}

void SpawnLauncher::Reap() {
    std::erase_if(children_, [this](const Child& child) {
        int status = 0;
        // WNOHANG makes this return 0 for a child still running, which then stays in the list for
        // a later Reap.
        const pid_t r = waitpid(child.pid, &status, WNOHANG);
        if (r == child.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            failed_.push_back(child.program);
        }
        // Ended, or no longer ours to wait for.
        return r == child.pid || (r < 0 && errno == ECHILD);
    });
}

// Leaves the list empty, so each failure is reported once.
std::vector<std::string> SpawnLauncher::TakeFailed() { return std::exchange(failed_, {}); }

void DesktopNotice::Post(std::string text) {
    text_ = std::move(text);
    // A new text replaces the one showing and gets the full time, whatever was left of the old.
    left_ = kSeconds;
}

void DesktopNotice::Tick(double realSeconds) {
    if (realSeconds > 0.0) left_ = std::max(0.0, left_ - realSeconds);
}

// `own_` is declared before `launcher_`, so it is already built when the reference binds to it. It
// has no output path, so what its helpers print is dropped.
DesktopShareSheet::DesktopShareSheet(DiagnosticLog& log, ProcessLauncher* launcher)
    : log_(log), launcher_(launcher != nullptr ? *launcher : own_) {}

std::vector<std::string> DesktopShareSheet::MailArguments(const ShareRequest& request) {
    std::vector<std::string> argv{"xdg-email", "--subject", request.subject, "--body",
                                  request.text};
    for (const std::string& file : request.files) {
        // An absolute path can never be taken for an option.
        std::error_code ec;
        std::filesystem::path p = std::filesystem::absolute(file, ec);
        argv.push_back("--attach");
        // If the absolute path can't be worked out, the name is passed as it was given.
        argv.push_back(ec ? file : p.string());
    }
    return argv;
}

void DesktopShareSheet::Share(const ShareRequest& request) {
    // Files come last in the arguments, so when there are any, argv.back() is the last file's
    // path: /tmp/pic.png is shown as pic.png.
    const std::vector<std::string> argv = MailArguments(request);
    // The file's name only: the whole path would not fit the notice.
    const std::string where = request.files.empty()
                                  ? std::string()
                                  : std::filesystem::path(argv.back()).filename().string();

    bool mailed = false;
    if (launcher_.Installed("xdg-email")) {
        std::string error;
        mailed = launcher_.Start(argv, error);
        if (!mailed) log_.Log("share: xdg-email did not start: " + error);
    } else {
        log_.Log("share: xdg-email is not installed");
    }

    // Kept beyond this call, because Tick repeats it above the failure line if the mail program
    // ends badly later.
    saved_ = where.empty() ? std::string() : "Picture saved: " + where;
    std::string text = saved_;
    if (!mailed) text += (text.empty() ? "" : "\n") + std::string(kNoMailNotice);
    // Reached only when the mail program started and the request had no files.
    if (text.empty()) text = "Opening e-mail";
    notice_.Post(text);
    // The text can hold a line break between its two parts, which Printable writes as \x0a to keep
    // the log entry on one line.
    log_.Log("share: " + Printable(text));
}

void DesktopShareSheet::Tick(double realSeconds) {
    // The countdown comes first, so a failure posted below starts with its full time.
    notice_.Tick(realSeconds);
    // Reap must precede TakeFailed, or a helper that has just ended would be reported a frame
    // late.
    launcher_.Reap();
    for (const std::string& program : launcher_.TakeFailed()) {
        if (program != "xdg-email") continue;
        log_.Log("share: xdg-email ended with a failure");
        notice_.Post(saved_.empty() ? std::string(kNoMailNotice) : saved_ + "\n" + kNoMailNotice);
    }
}

DesktopApp::DesktopApp(std::string version, DiagnosticLog& log, ProcessLauncher* launcher)
    : version_(std::move(version)), log_(log), launcher_(launcher != nullptr ? *launcher : own_) {}

bool DesktopApp::IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else
        return false;
    // With none of these characters present, hostEnd is npos and the whole rest counts as the
    // host. A third slash right after the scheme leaves the host empty, and the URL is refused.
    const auto hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty()) return false;
    return std::all_of(url.begin(), url.end(), UrlChar);
}

void DesktopApp::OpenUrl(const std::string& url) {
    // Checked before any launcher call, so a refused URL never reaches a helper's arguments; it is
    // logged through Printable because it may hold control bytes.
    if (!IsOpenableUrl(url)) {
        log_.Log("links: refused to open \"" + Printable(url) + "\"");
        return;
    }
    if (!launcher_.Installed("xdg-open")) {
        log_.Log("links: xdg-open is not installed");
        if (notice_ != nullptr) notice_->Post(kLinkFailedNotice);
        return;
    }
    std::string error;
    if (!launcher_.Start({"xdg-open", url}, error)) {
        log_.Log("links: xdg-open did not start: " + error);
        if (notice_ != nullptr) notice_->Post(kLinkFailedNotice);
    }
}

// The elapsed time is not used: the notice's countdown is not advanced here.
void DesktopApp::Tick(double) {
    launcher_.Reap();
    for (const std::string& program : launcher_.TakeFailed()) {
        if (program != "xdg-open") continue;
        log_.Log("links: xdg-open ended with a failure");
        if (notice_ != nullptr) notice_->Post(kLinkFailedNotice);
    }
}

}  // namespace zk

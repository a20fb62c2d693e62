#include "frontend/headless/headless_runner.h"

#include <cmath>
#include <cstdio>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/errors.h"
#include "platform/text_number.h"

namespace zk {

namespace {

using Words = std::vector<std::string>;

Words Split(const std::string& line) {
    std::istringstream in(line);
    Words words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool ToFloat(const std::string& s, float& out) {
    const std::optional<double> v = ParseDecimal(s);
    if (!v || std::abs(*v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(*v);
    return true;
}

bool ToCount(const std::string& s, int& out) {
    const std::optional<std::int64_t> v = ParseInteger(s);
    if (!v || *v < 0 || *v > 10000000) return false;
    out = static_cast<int>(*v);
    return true;
}

std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

// A pixel number as touch reads it back: whole pixels without a fraction, else two decimals
// at most.
std::string PixelText(float v) {
    const double rounded = std::round(static_cast<double>(v) * 100.0) / 100.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", rounded == 0.0 ? 0.0 : rounded);
    std::string out(text);
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    return out;
}

std::optional<TouchPhase> PhaseNamed(const std::string& p) {
    if (p == "began") return TouchPhase::Began;
    if (p == "moved") return TouchPhase::Moved;
    if (p == "stationary") return TouchPhase::Stationary;
    if (p == "ended") return TouchPhase::Ended;
    if (p == "cancelled" || p == "canceled") return TouchPhase::Canceled;
    return std::nullopt;
}

// "" when the line has exactly n words after the command, else the usage answer.
std::string Usage(const Words& w, std::size_t n, const char* form) {
    return w.size() == n + 1 ? std::string() : "error: usage: " + std::string(form);
}

}  // namespace

std::string HeadlessRunner::Command(const std::string& line) {
    const Words w = Split(line);
    if (w.empty() || w[0][0] == '#') return std::string();
    const std::string& cmd = w[0];
    try {
        if (cmd == "frames") {
            if (auto e = Usage(w, 1, "frames N"); !e.empty()) return e;
            int n = 0;
            if (!ToCount(w[1], n))
                return "error: frames needs a whole number, not \"" + w[1] + "\"";
            Frames(n);
            return "ok";
        }
        if (cmd == "wait") {
            if (auto e = Usage(w, 1, "wait SECONDS"); !e.empty()) return e;
            float s = 0;
            if (!ToFloat(w[1], s) || s < 0 || s > 86400)
                return "error: wait needs seconds, not \"" + w[1] + "\"";
            Wait(s);
            return "ok";
        }
        if (cmd == "tap") {
            if (auto e = Usage(w, 1, "tap NAME"); !e.empty()) return e;
            Touch().Tap(w[1]);
            return "ok";
        }
        if (cmd == "drag") {
            if (auto e = Usage(w, 2, "drag NAME NAME"); !e.empty()) return e;
            Touch().Drag(w[1], w[2]);
            return "ok";
        }
        if (cmd == "touch") return TouchCommand(w);
        if (cmd == "print" || cmd == "shown") return Inspect(w);
        if (cmd == "where") return Where(w);
        if (cmd == "screenshot") return ScreenshotCommand(line);
        if (cmd == "quit") {
            if (auto e = Usage(w, 0, "quit"); !e.empty()) return e;
            Stop();
            return "bye";
        }
    } catch (const MissingReference& e) {
        return std::string("error: ") + e.what();
    }
    return "error: unknown command \"" + cmd + "\"";
}

std::string HeadlessRunner::TouchCommand(const std::vector<std::string>& w) {
    if (auto e = Usage(w, 3, "touch began|moved|stationary|ended|cancelled X Y"); !e.empty())
        return e;
    const std::optional<TouchPhase> phase = PhaseNamed(w[1]);
    if (!phase)
        return "error: touch phase must be began, moved, stationary, ended or cancelled, not \"" +
               w[1] + "\"";
    float x = 0;
    float y = 0;
    if (!ToFloat(w[2], x) || !ToFloat(w[3], y)) return "error: touch needs pixel numbers X Y";
    Touch().TouchFrame(*phase, Vec2{x, y});
    return "ok";
}

std::string HeadlessRunner::Inspect(const std::vector<std::string>& w) {
    const bool print = w[0] == "print";
    if (auto e = Usage(w, 1, print ? "print NAME" : "shown NAME"); !e.empty()) return e;
    if (!GetEngine().HasScene()) return "error: no scene is loaded";
    const SceneObject* o = GetEngine().CurrentScene().FindAny(w[1]);
    if (o == nullptr) return "error: no object named \"" + w[1] + "\"";
    if (print) return o->label ? OneLine(o->label->text) : std::string();
    return o->ShownInHierarchy() ? "1" : "0";
}

std::string HeadlessRunner::Where(const std::vector<std::string>& w) {
    if (auto e = Usage(w, 1, "where NAME"); !e.empty()) return e;
    if (!GetEngine().HasScene()) return "error: no scene is loaded";
    const TouchDriver::Place p = Touch().PlaceOf(w[1]);
    // A hidden object takes no touch, so it has no place to touch.
    if (!p.shown) return "error: \"" + w[1] + "\" is not shown";
    return PixelText(p.center.x) + ' ' + PixelText(p.center.y) + ' ' + PixelText(p.size.x) + ' ' +
           PixelText(p.size.y);
}

std::string HeadlessRunner::ScreenshotCommand(const std::string& line) {
    // The rest of the line is the path, so it may hold blanks.
    const auto at = line.find("screenshot") + std::string("screenshot").size();
    std::string path = line.substr(at);
    path.erase(0, path.find_first_not_of(" \t"));
    path.erase(path.find_last_not_of(" \t\r") + 1);
    if (path.empty()) return "error: usage: screenshot FILE";
    std::string error;
    if (!Screenshot(path, error)) return "error: " + error;
    return "ok";
}

void HeadlessRunner::RunScript(std::istream& in, std::ostream& out) {
    for (std::string line; !QuitRequested() && std::getline(in, line);) {
        const std::string answer = Command(line);
        const Words w = Split(line);
        if (w.empty() || w[0][0] == '#') continue;
        out << answer << '\n';
        out.flush();
    }
}

}  // namespace zk

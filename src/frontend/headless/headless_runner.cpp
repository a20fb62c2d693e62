/*
 * Answers script lines with calls on the headless front end. RunScript reads a line and passes it
 * to Command, which splits it into words, finds the first one in the ScriptWords table, checks the
 * argument count against that row's usage text and calls the row's handler through a member
 * pointer. The same table feeds the help text, so dispatch, checking and help stay in step.
 * Handlers return their answer as text; a failure is an answer starting with "error: ", which
 * RunScript counts.
 */
#include "frontend/headless/headless_runner.h"

#include <cmath>
#include <cstdio>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/text_number.h"

namespace zk {

namespace {

using Words = HeadlessRunner::Words;

Words Split(const std::string& line) {
    std::istringstream in(line);
    Words words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool ToFloat(const std::string& s, float& out) {
    const std::optional<double> v = ParseDecimal(s);
    // The range is checked before the cast because converting a double beyond float's range is
    // undefined. On failure `out` keeps its old value.
    if (!v || std::abs(*v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(*v);
    return true;
}

bool ToCount(const std::string& s, int& out) {
    const std::optional<std::int64_t> v = ParseInteger(s);
    // Zero is accepted, and the upper bound also keeps the cast to int from overflowing.
    if (!v || *v < 0 || *v > 10000000) return false;
    out = static_cast<int>(*v);
    return true;
}

// Keeps an answer on one line: each newline becomes a backslash and an n, and carriage returns are
// dropped.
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
    // A small negative value such as -0.001 rounds to -0.0, which equals 0.0 and is replaced by it
    // below; otherwise the text would come out as "-0".
    const double rounded = std::round(static_cast<double>(v) * 100.0) / 100.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", rounded == 0.0 ? 0.0 : rounded);
    std::string out(text);
    // Trailing zeros go first, then a bare point: "12.50" gives "12.5", and "100.00" gives "100."
    // and then "100". The point stops the search, so zeros before it stay.
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    return out;
}

// Exact, case-sensitive names; both spellings of cancelled are taken, and any other word gives
// nullopt.
std::optional<TouchPhase> PhaseNamed(const std::string& p) {
    if (p == "began") return TouchPhase::Began;
    if (p == "moved") return TouchPhase::Moved;
    if (p == "stationary") return TouchPhase::Stationary;
    if (p == "ended") return TouchPhase::Ended;
    if (p == "cancelled" || p == "canceled") return TouchPhase::Canceled;
    return std::nullopt;
}

// The number of arguments a usage form takes (FILE, the rest of the line, counts as one).
std::size_t ArgumentCount(std::string_view arguments) {
    // Counts the places where a word starts. Alternatives joined by | hold no blank, so
    // "began|moved X Y" is three arguments, and an empty form is none.
    std::size_t n = 0;
    bool inWord = false;
    for (char c : arguments) {
        if (c != ' ' && !inWord) ++n;
        inWord = c != ' ';
    }
    return n;
}

// The rest of the line after its first word, without the blanks around it.
std::string RestOfLine(const std::string& line) {
    // Drops leading blanks, the first word, the blanks after it and the trailing ones: "
    // screenshot my shot.png" gives "my shot.png". When a search finds nothing, npos makes the
    // erase clear the string, so a lone word gives an empty rest.
    std::string rest = line;
    rest.erase(0, rest.find_first_not_of(" \t"));
    rest.erase(0, rest.find_first_of(" \t"));
    rest.erase(0, rest.find_first_not_of(" \t"));
    rest.erase(rest.find_last_not_of(" \t\r") + 1);
    return rest;
}

}  // namespace

std::span<const HeadlessRunner::ScriptWord> HeadlessRunner::ScriptWords() {
    // The order here is the order of the help text. The arguments text is also the check: Command
    // calls a handler only when the count matches, so handlers index w[1], w[2] and so on without
    // testing the size. Change a row's arguments together with its handler.
    static const ScriptWord kWords[] = {
        {"frames", "N", "run N frames: ok", &HeadlessRunner::FramesWord},
        {"wait", "SECONDS", "run frames until that much game time has passed: ok",
         &HeadlessRunner::WaitWord},
        {"tap", "NAME", "press and release on the object: ok", &HeadlessRunner::TapWord},
        {"drag", "NAME NAME", "press on one, move, release on the other: ok",
         &HeadlessRunner::DragWord},
        {"touch", "began|moved|stationary|ended|cancelled X Y", "one frame with that touch: ok",
         &HeadlessRunner::TouchWord},
        {"print", "NAME", "the text of the object's label (newlines as \\n)",
         &HeadlessRunner::PrintWord},
        {"shown", "NAME", "whether it is shown in the hierarchy: 1 or 0",
         &HeadlessRunner::ShownWord},
        {"where", "NAME", "a shown object's centre and size in the pixels touch takes: X Y W H",
         &HeadlessRunner::WhereWord},
        {"screenshot", "FILE", "the last drawn frame as PNG: ok", &HeadlessRunner::ScreenshotWord},
        {"quit", "", "stop reading: bye", &HeadlessRunner::QuitWord},
    };
    return kWords;
}

std::string HeadlessRunner::ScriptUsage() {
    constexpr std::size_t kColumn = 22;
    std::string out =
        "script lines (a blank line or a # comment answers nothing, a bad line \"error: ...\"):\n";
    // Explanations line up at kColumn: "  frames N" is 10 characters and gets 12 blanks. A form of
    // 22 or more breaks the line instead, so at least one blank always separates the two.
    for (const ScriptWord& w : ScriptWords()) {
        std::string form = std::string("  ") + w.word;
        if (*w.arguments != '\0') form += std::string(" ") + w.arguments;
        // A long form gets its explanation on a line of its own.
        form += form.size() < kColumn ? std::string(kColumn - form.size(), ' ')
                                      : "\n" + std::string(kColumn, ' ');
        out += form + w.does + "\n";
    }
    return out;
}

std::string HeadlessRunner::Command(const std::string& line) {
    const Words w = Split(line);
    // The empty test must come first, since w[0] does not exist on a blank line. Split skips
    // leading blanks, so an indented # is a comment too.
    if (w.empty() || w[0][0] == '#') return std::string();
    for (const ScriptWord& word : ScriptWords()) {
        if (w[0] != word.word) continue;
        // A FILE argument is counted from the raw line, so a path with blanks is still one
        // argument. For the other words each blank separates: "print Big Button" gives two
        // arguments where one is wanted and answers with the usage.
        const bool rest = std::string_view(word.arguments) == "FILE";
        const std::size_t given = rest ? (RestOfLine(line).empty() ? 0 : 1) : w.size() - 1;
        if (given != ArgumentCount(word.arguments)) {
            return "error: usage: " + w[0] +
                   (*word.arguments != '\0' ? std::string(" ") + word.arguments : std::string());
        }
        // Only MissingReference becomes an answer, so a script can go on after a wrong name. Other
        // exceptions pass through Command and end RunScript.
        try {
            return (this->*word.run)(w, line);
        } catch (const MissingReference& e) {
            return std::string("error: ") + e.what();
        }
    }
    return "error: unknown command \"" + w[0] + "\"";
}

std::string HeadlessRunner::FramesWord(const Words& w, const std::string&) {
    int n = 0;
    if (!ToCount(w[1], n)) return "error: frames needs a whole number, not \"" + w[1] + "\"";
    Frames(n);
    return "ok";
}

std::string HeadlessRunner::WaitWord(const Words& w, const std::string&) {
    float s = 0;
    // Both ends are allowed: 0 and 86400, which is one day.
    if (!ToFloat(w[1], s) || s < 0 || s > 86400)
        return "error: wait needs seconds, not \"" + w[1] + "\"";
    Wait(s);
    return "ok";
}

std::string HeadlessRunner::TapWord(const Words& w, const std::string&) {
    Touch().Tap(w[1]);
    return "ok";
}

std::string HeadlessRunner::DragWord(const Words& w, const std::string&) {
    Touch().Drag(w[1], w[2]);
    return "ok";
}

std::string HeadlessRunner::TouchWord(const Words& w, const std::string&) {
    // The phase is checked before the coordinates, so a line with both wrong reports the phase. No
    // touch is sent unless all three arguments are good.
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

const SceneObject& HeadlessRunner::Object(const std::string& name) {
    const SceneObject* o = GetEngine().CurrentScene().FindAny(name);
    // Throwing lets the handlers use the result without a null test; Command turns the exception
    // into the error answer. The reference points into the current scene, so use it at once and do
    // not keep it across frames.
    if (o == nullptr) throw MissingReference("no object named \"" + name + "\"");
    return *o;
}

std::string HeadlessRunner::PrintWord(const Words& w, const std::string&) {
    const SceneObject& o = Object(w[1]);
    // An object without a label answers an empty line, not an error.
    return o.label ? OneLine(o.label->text) : std::string();
}

std::string HeadlessRunner::ShownWord(const Words& w, const std::string&) {
    return Object(w[1]).ShownInHierarchy() ? "1" : "0";
}

std::string HeadlessRunner::WhereWord(const Words& w, const std::string&) {
    const TouchDriver::Place p = Touch().PlaceOf(w[1]);
    // A hidden object takes no touch, so it has no place to touch.
    if (!p.shown) return "error: \"" + w[1] + "\" is not shown";
    return PixelText(p.center.x) + ' ' + PixelText(p.center.y) + ' ' + PixelText(p.size.x) + ' ' +
           PixelText(p.size.y);
}

std::string HeadlessRunner::ScreenshotWord(const Words&, const std::string& line) {
    std::string error;
    // Takes the name from the raw line, because the split words would lose the blanks inside it.
    if (!Screenshot(RestOfLine(line), error)) return "error: " + error;
    return "ok";
}

std::string HeadlessRunner::QuitWord(const Words&, const std::string&) {
    // The "bye" is still written, since RunScript tests QuitRequested only before it reads another
    // line.
    Stop();
    return "bye";
}

int HeadlessRunner::RunScript(std::istream& in, std::ostream& out) {
    int failed = 0;
    // Quit is tested before getline, so after it no further line is taken from the input or waited
    // for on a pipe.
    for (std::string line; !QuitRequested() && std::getline(in, line);) {
        const std::string answer = Command(line);
        // An empty answer alone does not mean a blank line or comment: print may answer with empty
        // text, and that still needs its output line.
        const Words w = Split(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (answer.starts_with("error: ")) ++failed;
        out << answer << '\n';
        // A program on the other end of a pipe may wait for this answer before it sends its next
        // line; left in the buffer, the answer would hold up both sides.
        out.flush();
    }
    return failed;
}

}  // namespace zk

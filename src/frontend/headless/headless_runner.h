#pragma once

// The headless game driven by a script, line by line (from a file, or a pipe as the lines
// arrive); every line with a word answers one line. The words are Words(), and ScriptUsage()
// lists them. Blank lines and lines starting with # answer nothing; a bad line answers
// "error: ...".

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "frontend/headless/headless_front.h"

namespace zk {

class HeadlessRunner : public HeadlessFront {
public:
    using Words = std::vector<std::string>;
    // One word of the script. `arguments` is its usage after the word: each blank-separated
    // part is one argument, except FILE, which is the rest of the line (it may hold blanks).
    struct ScriptWord {
        const char* word;
        const char* arguments;
        const char* does;  // what it does and answers
        std::string (HeadlessRunner::*run)(const Words& words, const std::string& line);
    };
    static std::span<const ScriptWord> ScriptWords();
    // The words with their arguments and what they do, a few lines for --help.
    static std::string ScriptUsage();

    HeadlessRunner(const ComponentRegistry& registry, HeadlessSetup setup)
        : HeadlessFront(registry, std::move(setup)) {}

    // One script line and its answer ("" for a blank or comment line).
    std::string Command(const std::string& line);
    // Reads commands until quit or the end of the input, answering each on `out` at once.
    // Returns how many lines answered with an error.
    int RunScript(std::istream& in, std::ostream& out);

private:
    std::string FramesWord(const Words& w, const std::string& line);
    std::string WaitWord(const Words& w, const std::string& line);
    std::string TapWord(const Words& w, const std::string& line);
    std::string DragWord(const Words& w, const std::string& line);
    std::string TouchWord(const Words& w, const std::string& line);
    std::string PrintWord(const Words& w, const std::string& line);
    std::string ShownWord(const Words& w, const std::string& line);
    std::string WhereWord(const Words& w, const std::string& line);
    std::string ScreenshotWord(const Words& w, const std::string& line);
    std::string QuitWord(const Words& w, const std::string& line);
    // The named object, shown or not; throws MissingReference without a scene or the object.
    const SceneObject& Object(const std::string& name);
};

}  // namespace zk

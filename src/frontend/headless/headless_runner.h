#pragma once

// The headless game driven by a script, line by line (from a file, or a pipe as the lines
// arrive); every command answers one line.
//
//   frames N            run N frames                          -> ok
//   wait SECONDS        run frames until that much game time  -> ok
//   tap NAME            press and release on the object       -> ok
//   drag NAME NAME      press on one, move, release on other  -> ok
//   touch PHASE X Y     one frame with that touch             -> ok
//   print NAME          the text of the object's label        -> the text (newlines as \n)
//   shown NAME          whether it is shown in the hierarchy  -> 1 or 0
//   where NAME          a shown object's centre and size, in  -> X Y W H
//                       the pixels touch takes
//   screenshot FILE     the last drawn frame as PNG           -> ok
//   quit                stop reading                          -> bye
// Blank lines and lines starting with # answer nothing. A bad command answers "error: ...".

#include <iosfwd>
#include <string>
#include <vector>

#include "frontend/headless/headless_front.h"

namespace zk {

class HeadlessRunner : public HeadlessFront {
public:
    HeadlessRunner(const ComponentRegistry& registry, HeadlessSetup setup)
        : HeadlessFront(registry, std::move(setup)) {}

    // One script line and its answer ("" for a blank or comment line).
    std::string Command(const std::string& line);
    // Reads commands until quit or the end of the input, answering each on `out` at once.
    void RunScript(std::istream& in, std::ostream& out);

private:
    std::string TouchCommand(const std::vector<std::string>& words);
    std::string Inspect(const std::vector<std::string>& words);  // print and shown
    std::string Where(const std::vector<std::string>& words);
    std::string ScreenshotCommand(const std::string& line);
};

}  // namespace zk

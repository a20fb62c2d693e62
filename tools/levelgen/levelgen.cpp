// levelgen: writes the four level tables, prints one as plain digits, or checks them all.
//
//   levelgen [--write DIR]          write the tables (default: the source tree's resources/levels)
//   levelgen --dump NAME [--dir D]  one line per level 0..count: level, code, five clue rows
//   levelgen --check [--dir D]      check every table, floor and ramp included; exit 1 on any
//                                   fault; ends with the table of clue rows needed
//
// NAME is a table's resource name or its difficulty ("Beginner"). D is the resources folder
// that holds levels/ (default: the source tree's resources).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services.h"
#include "play/difficulty.h"
#include "play/level_gen.h"
#include "play/level_table.h"

namespace {

// These names are both printed and accepted by --dump through FindTable, so changing one changes
// the command line too.
const char* DifficultyName(zk::Difficulty d) {
    switch (d) {
        case zk::Difficulty::Beginner:
            return "Beginner";
        case zk::Difficulty::Easy:
            return "Easy";
        case zk::Difficulty::Difficult:
            return "Difficult";
        case zk::Difficulty::Insane:
            return "Insane";
        default:
            return "?";
    }
}

// Tables under `<root>/levels/<name>.xml`.
class FolderResources : public zk::TextResources {
public:
    explicit FolderResources(std::filesystem::path root) : root_(std::move(root)) {}
    // Gives nullopt only when the file cannot be opened; an empty file gives an empty string.
    // Binary mode keeps the bytes as they are on disk.
    std::optional<std::string> Load(std::string_view name) override {
        std::ifstream in(root_ / "levels" / (std::string(name) + ".xml"), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path root_;
};

// Matches either name exactly, case included. The result points into kDifficulties, so nobody
// frees it, and it is null when nothing matches.
const zk::DifficultyInfo* FindTable(const std::string& name) {
    for (const auto& info : zk::kDifficulties) {
        if (name == info.tableResource || name == DifficultyName(info.difficulty)) return &info;
    }
    return nullptr;
}

// Stops at the first table that fails and returns 1; the tables before it have already been
// replaced.
int Write(const std::filesystem::path& dir) {
    const auto start = std::chrono::steady_clock::now();
    std::error_code ec;
    // The error is not looked at here, because a folder that could not be made shows up below when
    // the temporary file fails to open.
    std::filesystem::create_directories(dir, ec);
    for (const auto& info : zk::kDifficulties) {
        const std::string text = zk::levels::GenerateTable(info);
        const auto target = dir / (std::string(info.tableResource) + ".xml");
        // Written beside the target and renamed over it, so a reader never sees half a table.
        const auto temp = dir / (std::string(info.tableResource) + ".xml.tmp");
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << text;
            // Flushing pushes the buffered text out, so a full disk is noticed before the rename.
            // A failed open ends here as well, since the stream is then already in a failed state.
            // The enclosing block closes the file before it is renamed.
            if (!out.flush()) {
                std::cerr << "levelgen: cannot write " << temp << "\n";
                return 1;
            }
        }
        std::filesystem::rename(temp, target, ec);
        if (ec) {
            std::cerr << "levelgen: cannot rename " << temp << ": " << ec.message() << "\n";
            return 1;
        }
        std::cout << target.string() << ": " << DifficultyName(info.difficulty) << ", "
                  << zk::levels::LastRowLevel(info) + 1 << " rows, " << text.size() << " bytes\n";
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "written in " << seconds << " s\n";
    return 0;
}

// Returns 2 for an unknown name and 1 when a lookup throws, which ends the dump at once. A level
// that cannot be read prints "?" and the dump goes on, but the final result is then 1.
int Dump(const std::filesystem::path& root, const std::string& name) {
    const zk::DifficultyInfo* info = FindTable(name);
    if (!info) {
        std::cerr << "levelgen: no table named " << name << "\n";
        return 2;
    }
    FolderResources resources(root);
    int status = 0;
    for (std::int32_t n = 0; n <= info->levelCount; ++n) {
        std::optional<std::string> value;
        try {
            value = zk::levels::LookUp(resources, zk::levels::LevelKey(n), info->tableResource);
        } catch (const std::exception& e) {
            std::cerr << "levelgen: " << e.what() << "\n";
            return 1;
        }
        // A level with no value and a value that does not decode both leave p empty, so one test
        // covers the two cases.
        const auto p = value ? zk::levels::DecodeValue(*value, info->codeLength) : std::nullopt;
        if (!p) {
            std::cout << n << " ?\n";
            status = 1;
            continue;
        }
        std::cout << n << ' ' << p->code;
        for (const std::string& row : p->rows) std::cout << ' ' << row;
        std::cout << '\n';
    }
    return status;
}

// One line of the ramp table: a table's levels by the clue rows they need, and the means at
// both ends.
std::string RampLine(const zk::DifficultyInfo& info, const zk::levels::RampReport& ramp) {
    std::ostringstream line;
    line << "| " << DifficultyName(info.difficulty) << " | ";
    // The index k is the number of clue rows needed, so counts of 0, 4 and 9 print as "0 / 4 / 9".
    // The heading in Check spells out 0 to 5, so it has to change along with the size of this
    // list.
    for (std::size_t k = 0; k < ramp.levelsNeeding.size(); ++k) {
        line << (k ? " / " : "") << ramp.levelsNeeding[k];
    }
    char means[64];
    // Two decimals keep the column even: a mean of 3.456 prints as 3.46. snprintf cuts the text
    // off at the buffer's size.
    std::snprintf(means, sizeof means, " | %.2f | %.2f |", ramp.firstMean, ramp.lastMean);
    line << means;
    return line.str();
}

// Goes through every table even after a fault, so one run reports all the problems, and returns 1
// if there were any.
int Check(const std::filesystem::path& root) {
    FolderResources resources(root);
    int status = 0;
    // Held back until all the tables are reported, so that the ramp lines come out together under
    // one heading.
    std::vector<std::string> rampLines;
    for (const auto& info : zk::kDifficulties) {
        const zk::levels::TableReport report = zk::levels::CheckTable(resources, info);
        rampLines.push_back(RampLine(info, report.ramp));
        std::cout << info.tableResource << " (" << DifficultyName(info.difficulty)
                  << "): " << report.rows << " rows, levels 0.." << info.levelCount << ", "
                  << report.distinctPuzzles << " distinct puzzles, codes that fit a level:";
        // Each pair is a number of fitting codes and how many levels have it: 1 and 500 print as
        // "1 code in 500 levels".
        for (const auto& [codes, levels] : report.fittingCodes) {
            std::cout << ' ' << codes << (codes == 1 ? " code" : " codes") << " in " << levels
                      << (levels == 1 ? " level" : " levels");
        }
        std::cout << (report.problems.empty() ? ", good\n" : ", FAULTY\n");
        for (const std::string& line : report.problems) std::cout << "  " << line << '\n';
        if (!report.problems.empty()) status = 1;
    }
    std::cout << "\nclue rows needed by levels";
    for (const auto& info : zk::kDifficulties) {
        // The first table is recognised by its address, which works only because info is a
        // reference into kDifficulties; a copy would never match.
        std::cout << (&info == &zk::kDifficulties.front() ? " 1.." : ", 1..")
                  << zk::levels::LastRowLevel(info) << ' ' << DifficultyName(info.difficulty);
    }
    std::cout << ":\n"
              << "| table | levels needing 0 / 1 / 2 / 3 / 4 / 5 rows | mean, first "
              << zk::levels::kRampSpan << " levels | mean, last " << zk::levels::kRampSpan
              << " levels |\n|---|---|---|---|\n";
    for (const std::string& line : rampLines) std::cout << line << '\n';
    return status;
}

int Usage() {
    std::cerr << "usage: levelgen [--write DIR] | --dump NAME [--dir D] | --check [--dir D]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::filesystem::path root = ZK_RESOURCE_DIR;
    // Worked out before the arguments are read, so --dir moves only the folder that --dump and
    // --check read from.
    std::filesystem::path writeDir = root / "levels";
    std::string mode = "write";
    std::string name;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but stands last matches no branch below and ends in Usage.
        // The word after such an option is taken as its value whatever it is, even if it starts
        // with dashes.
        const bool hasValue = i + 1 < args.size();
        if (a == "--write" && hasValue) {
            writeDir = args[++i];
        } else if (a == "--dump" && hasValue) {
            mode = "dump";
            name = args[++i];
        } else if (a == "--check") {
            mode = "check";
        } else if (a == "--dir" && hasValue) {
            root = args[++i];
        } else {
            return Usage();
        }
    }
    // Turns anything thrown while generating, reading or checking, such as a filesystem error,
    // into a message and exit code 1. Code 2 is left for a wrong command line or table name.
    try {
        if (mode == "dump") return Dump(root, name);
        if (mode == "check") return Check(root);
        return Write(writeDir);
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return 1;
    }
}

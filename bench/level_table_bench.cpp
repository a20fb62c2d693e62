// The level lookup against the parser alone. GameR1 loads and parses the whole table on every
// call, so a lookup should cost little more than parsing the table's bytes. Both run with a
// warm allocator, as in the game (see main).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/services.h"
#include "play/difficulty.h"
#include "play/level_table.h"

namespace {

const zk::DifficultyInfo& Beginner() { return zk::kDifficulties[0]; }

std::string ReadTable() {
    std::string text;
    zk::ReadFile(
        std::string(ZK_RESOURCE_DIR) + "/levels/" + std::string(Beginner().tableResource) + ".xml",
        text);
    return text;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Hands out a copy of text read once: the lookup without the file system.
class MemoryResources : public zk::TextResources {
public:
    explicit MemoryResources(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> Load(std::string_view) override { return text_; }

private:
    std::string text_;
};

// The baseline: the parser over the table's bytes already in memory.
void BM_PugixmlParse(benchmark::State& state) {
    const std::string text = ReadTable();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// GameR1 as the game runs it: the table file read through the game's resources.
void BM_GameR1(benchmark::State& state) {
    zk::DirTextResources resources(ZK_RESOURCE_DIR);
    const std::string key = zk::levels::LevelKey(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(zk::levels::LookUp(resources, key, Beginner().tableResource));
    }
}

void BM_GameR1InMemory(benchmark::State& state) {
    MemoryResources resources(ReadTable());
    const std::string key = zk::levels::LevelKey(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(zk::levels::LookUp(resources, key, Beginner().tableResource));
    }
}

// The file read alone.
void BM_LoadTable(benchmark::State& state) {
    zk::DirTextResources resources(ZK_RESOURCE_DIR);
    for (auto _ : state) benchmark::DoNotOptimize(resources.Load(Beginner().tableResource));
}

// Both measured in turn, so that a busy machine slows both alike: the medians of the two and
// their ratio, as counters.
void BM_GameR1VsParse(benchmark::State& state) {
    zk::DirTextResources resources(ZK_RESOURCE_DIR);
    const std::string key = zk::levels::LevelKey(static_cast<std::int32_t>(state.range(0)));
    const std::string text = ReadTable();
    std::vector<double> parse;
    std::vector<double> lookUp;
    using Clock = std::chrono::steady_clock;
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
        }
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(zk::levels::LookUp(resources, key, Beginner().tableResource));
        const auto t2 = Clock::now();
        parse.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        lookUp.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double p = median(parse);
    const double g = median(lookUp);
    state.counters["parse_us"] = p;
    state.counters["GameR1_us"] = g;
    state.counters["ratio"] = g / p;
    // Page faults per pair: about zero when neither side hands memory back to the system.
    state.counters["faults"] =
        static_cast<double>(MinorFaults() - faultsBefore) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

}  // namespace

BENCHMARK(BM_GameR1VsParse)->Arg(999)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMicrosecond);
// Level 999 has the table's last row; level 1 its second.
BENCHMARK(BM_GameR1)->Arg(999)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameR1InMemory)->Arg(999)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadTable)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // A warm allocator for both sides. By default glibc gives freed memory at the top of the
    // heap back to the system, and a large block straight from mmap back at once; whichever
    // side happens to free that way pays fresh page faults on every call, which a running
    // game, whose heap stays grown, does not.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

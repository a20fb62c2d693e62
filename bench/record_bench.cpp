// Cost of one saved-record write (committed, synchronous=FULL) and one read, next to a plain
// std::unordered_map lookup as the yardstick for reads.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/sqlite_record.h"

namespace {

namespace fs = std::filesystem;

// A record in a fresh folder under the build's working folder (a real disk, not tmpfs, so
// the fsync is paid), holding the 39 keys of a played game.
std::string KeyOf(int i) {
    std::string key = "K";
    key += std::to_string(10000 + i);
    return key;
}

class BenchRecord {
public:
    BenchRecord() {
        std::string templ = (fs::current_path() / "zk-record-bench-XXXXXX").string();
        if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = templ;
        store_ = std::make_unique<zk::SqliteRecord>((dir_ / "record.db").string(), nullptr);
        for (int i = 0; i < 20; ++i) store_->SetInt(KeyOf(i), i);
        for (int i = 20; i < 39; ++i) {
            store_->SetString(KeyOf(i), "12/27/2026 12:00:00");
        }
        store_->SetInt("C67I78", 100);
    }
    ~BenchRecord() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    zk::StoredSettings& Store() { return *store_; }

private:
    fs::path dir_;
    std::unique_ptr<zk::SqliteRecord> store_;
};

void BM_RecordWriteInt(benchmark::State& state) {
    BenchRecord record;
    std::int32_t coins = 0;
    for (auto _ : state) record.Store().SetInt("C67I78", ++coins);
}
BENCHMARK(BM_RecordWriteInt)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void BM_RecordWriteText(benchmark::State& state) {
    BenchRecord record;
    // Two texts in turn: a write of the value already stored costs SQLite almost nothing.
    const char* texts[2] = {"12/27/2026 12:00:00", "12/27/2026 12:00:01"};
    int n = 0;
    for (auto _ : state) record.Store().SetString("I76M84", texts[++n & 1]);
}
BENCHMARK(BM_RecordWriteText)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void BM_RecordReadInt(benchmark::State& state) {
    BenchRecord record;
    zk::StoredSettings& store = record.Store();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("C67I78"));
}
BENCHMARK(BM_RecordReadInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RecordReadText(benchmark::State& state) {
    BenchRecord record;
    zk::StoredSettings& store = record.Store();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString("K10025"));
}
BENCHMARK(BM_RecordReadText)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RecordHasKey(benchmark::State& state) {
    BenchRecord record;
    zk::StoredSettings& store = record.Store();
    for (auto _ : state) benchmark::DoNotOptimize(store.HasKey("G71S83"));
}
BENCHMARK(BM_RecordHasKey)->Repetitions(5)->ReportAggregatesOnly(true);

// The yardstick: an unordered_map of 40 keys, looked up by a std::string key.
void BM_UnorderedMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, std::int32_t> map;
    for (int i = 0; i < 39; ++i) map[KeyOf(i)] = i;
    map["C67I78"] = 100;
    const std::string key = "C67I78";
    for (auto _ : state) {
        auto it = map.find(key);
        benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
    }
}
BENCHMARK(BM_UnorderedMapLookup)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

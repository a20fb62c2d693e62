// Cost of one saved-record write (committed, synchronous=FULL) and one read, next to a plain
// std::unordered_map lookup as the yardstick for reads.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/sqlite_settings.h"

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
        std::string templ = (fs::current_path() / "zk-settings-bench-XXXXXX").string();
        if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = templ;
        settings_ = std::make_unique<zk::SqliteSettings>((dir_ / "record.db").string(), nullptr);
        for (int i = 0; i < 20; ++i) settings_->SetInt(KeyOf(i), i);
        for (int i = 20; i < 39; ++i) {
            settings_->SetString(KeyOf(i), "12/27/2026 12:00:00");
        }
        settings_->SetInt("C67I78", 100);
    }
    ~BenchRecord() {
        settings_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    zk::StoredSettings& Settings() { return *settings_; }

private:
    fs::path dir_;
    std::unique_ptr<zk::SqliteSettings> settings_;
};

void BM_SettingsWriteInt(benchmark::State& state) {
    BenchRecord record;
    std::int32_t coins = 0;
    for (auto _ : state) record.Settings().SetInt("C67I78", ++coins);
}
BENCHMARK(BM_SettingsWriteInt)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void BM_SettingsWriteText(benchmark::State& state) {
    BenchRecord record;
    // Two texts in turn: a write of the value already stored costs SQLite almost nothing.
    const char* texts[2] = {"12/27/2026 12:00:00", "12/27/2026 12:00:01"};
    int n = 0;
    for (auto _ : state) record.Settings().SetString("I76M84", texts[++n & 1]);
}
BENCHMARK(BM_SettingsWriteText)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void BM_SettingsReadInt(benchmark::State& state) {
    BenchRecord record;
    zk::StoredSettings& settings = record.Settings();
    for (auto _ : state) benchmark::DoNotOptimize(settings.GetInt("C67I78"));
}
BENCHMARK(BM_SettingsReadInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SettingsReadText(benchmark::State& state) {
    BenchRecord record;
    zk::StoredSettings& settings = record.Settings();
    for (auto _ : state) benchmark::DoNotOptimize(settings.GetString("K10025"));
}
BENCHMARK(BM_SettingsReadText)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SettingsHasKey(benchmark::State& state) {
    BenchRecord record;
    zk::StoredSettings& settings = record.Settings();
    for (auto _ : state) benchmark::DoNotOptimize(settings.HasKey("G71S83"));
}
BENCHMARK(BM_SettingsHasKey)->Repetitions(5)->ReportAggregatesOnly(true);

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

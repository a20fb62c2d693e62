#pragma once

// A record whose writes fail while a test says so, as a full disk or a file made read-only
// would make them fail: the write throws and the store keeps what it had.

#include <optional>
#include <string>

#include "platform/services.h"

namespace zk {

class FailingRecord : public StoredSettings {
public:
    explicit FailingRecord(StoredSettings& store) : store_(store) {}

    std::optional<WriteFailure> failing;
    int failed = 0;  // writes and commits refused

    std::int32_t GetInt(std::string_view key) override { return store_.GetInt(key); }
    std::string GetString(std::string_view key) override { return store_.GetString(key); }
    bool HasKey(std::string_view key) override { return store_.HasKey(key); }
    void SetInt(std::string_view key, std::int32_t value) override {
        Check(key);
        store_.SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Check(key);
        store_.SetString(key, value);
    }
    void BeginBatch() override { store_.BeginBatch(); }
    void CommitBatch() override {
        Check("the batch");
        store_.CommitBatch();
    }
    void RollBackBatch() noexcept override { store_.RollBackBatch(); }

private:
    void Check(std::string_view what) {
        if (!failing) return;
        ++failed;
        throw RecordError("saved record: cannot write " + std::string(what) + ": refused",
                          *failing);
    }
    StoredSettings& store_;
};

}  // namespace zk

#pragma once

// The saved record as the game sees it. A write that the store cannot take (a full disk, a
// file that became read-only) is kept in memory and tried again, with every write kept so far,
// at the next change; reads see it at once, so play goes on from the values in memory. The
// player and the log are told once per kind of failure, until the record is saved again.
// Nothing the store committed before is touched.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services.h"

namespace zk {

class RetryingRecord : public StoredSettings {
public:
    // `log` may be null.
    RetryingRecord(StoredSettings& store, DiagnosticLog* log);
    // A last try to save what is still kept in memory.
    ~RetryingRecord() override;
    RetryingRecord(const RetryingRecord&) = delete;
    RetryingRecord& operator=(const RetryingRecord&) = delete;

    // Where the player is told; null: the log only.
    void TellPlayerIn(PlayerNotice* notice) { notice_ = notice; }

    // What the player reads when a write failed.
    static const char* NoticeFor(WriteFailure failure);

    std::int32_t GetInt(std::string_view key) override;
    std::string GetString(std::string_view key) override;
    bool HasKey(std::string_view key) override;
    // Never throw RecordError: a write that fails is kept in memory.
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    // A batch that cannot be committed is kept in memory whole, and saved whole with a later
    // change. A batch rolled back is dropped, as the store would drop it.
    void BeginBatch() override;
    void CommitBatch() override;
    void RollBackBatch() noexcept override;

    // Keys whose newest value is in memory only.
    std::size_t Unsaved() const { return unsaved_.size(); }

private:
    using Value = std::variant<std::int32_t, std::string>;
    using Writes = std::map<std::string, Value, std::less<>>;

    const Value* Find(std::string_view key) const;
    void Write(std::string_view key, Value value);
    // The writes kept in memory into the open batch of the store.
    void WriteUnsaved();
    // Every write kept in memory, in one batch of the store; false when it failed.
    bool SaveUnsaved();
    void Failed(const RecordError& error);

    StoredSettings& store_;
    DiagnosticLog* log_;
    PlayerNotice* notice_ = nullptr;
    Writes unsaved_;
    Writes batch_;  // the open batch's writes
    bool inBatch_ = false;
    std::optional<RecordError> batchError_;  // why the open batch cannot be committed
    std::set<WriteFailure> told_;
};

}  // namespace zk

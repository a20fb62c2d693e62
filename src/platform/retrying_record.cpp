/*
 * Sits between the game and a store and holds on to the writes that the store refuses. Outside a
 * batch, a write goes straight to the store while unsaved_ is empty; once something is kept, a new
 * write joins unsaved_ and SaveUnsaved tries the whole set in one store batch. Inside a batch,
 * writes are also collected in batch_, and CommitBatch either clears both maps or moves batch_
 * into unsaved_. Reads ask Find first and the store last.
 */
#include "platform/retrying_record.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace zk {
namespace {

void Put(StoredSettings& store, std::string_view key,
         const std::variant<std::int32_t, std::string>& value) {
    if (const auto* n = std::get_if<std::int32_t>(&value))
        store.SetInt(key, *n);
    else
        store.SetString(key, std::get<std::string>(value));
}

}  // namespace

RetryingRecord::RetryingRecord(StoredSettings& store, DiagnosticLog* log)
    : store_(store), log_(log) {}

RetryingRecord::~RetryingRecord() {
    notice_ = nullptr;  // the place may be gone already; the log still hears
    // A batch still open here counts as dropped, and the store must be out of it before
    // SaveUnsaved opens one of its own.
    RollBackBatch();
    if (unsaved_.empty()) return;
    try {
        if (!SaveUnsaved() && log_ != nullptr) {
            log_->Log("saved record: " + std::to_string(unsaved_.size()) +
                      " changes could not be saved before the end");
        }
    } catch (const std::exception& e) {
        if (log_ != nullptr) log_->Log(std::string("saved record: last save failed: ") + e.what());
    }
}

const char* RetryingRecord::NoticeFor(WriteFailure failure) {
    switch (failure) {
        case WriteFailure::DiskFull:
            return "Progress could not be saved: the disk is full";
        case WriteFailure::ReadOnly:
            return "Progress could not be saved: the file cannot be written";
        case WriteFailure::Busy:
            return "Progress could not be saved: the file is in use";
        case WriteFailure::Other:
            break;
    }
    return "Progress could not be saved";
}

const RetryingRecord::Value* RetryingRecord::Find(std::string_view key) const {
    // The newest value wins: with 1 kept in unsaved_ and 2 written in the open batch, a read gives
    // 2.
    if (const auto it = batch_.find(key); it != batch_.end()) return &it->second;
    if (const auto it = unsaved_.find(key); it != unsaved_.end()) return &it->second;
    return nullptr;
}

std::int32_t RetryingRecord::GetInt(std::string_view key) {
    const Value* v = Find(key);
    if (v == nullptr) return store_.GetInt(key);
    // A kept value of the other type reads as 0, without asking the store.
    const auto* n = std::get_if<std::int32_t>(v);
    return n != nullptr ? *n : 0;
}

std::string RetryingRecord::GetString(std::string_view key) {
    const Value* v = Find(key);
    if (v == nullptr) return store_.GetString(key);
    const auto* s = std::get_if<std::string>(v);
    return s != nullptr ? *s : std::string();
}

bool RetryingRecord::HasKey(std::string_view key) {
    return Find(key) != nullptr || store_.HasKey(key);
}

void RetryingRecord::SetInt(std::string_view key, std::int32_t value) { Write(key, value); }

void RetryingRecord::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

void RetryingRecord::Write(std::string_view key, Value value) {
    if (inBatch_) {
        // After the first failure the store gets no more of this batch, but batch_ goes on
        // collecting it, so that CommitBatch can keep it whole.
        if (!batchError_) {
            try {
                Put(store_, key, value);
            } catch (const RecordError& e) {
                batchError_ = e;
            }
        }
        batch_.insert_or_assign(std::string(key), std::move(value));
        return;
    }
    if (unsaved_.empty()) {
        try {
            Put(store_, key, value);
            return;
        } catch (const RecordError& e) {
            unsaved_.insert_or_assign(std::string(key), std::move(value));
            Failed(e);
            return;
        }
    }
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    SaveUnsaved();
}

void RetryingRecord::WriteUnsaved() {
    for (const auto& [key, value] : unsaved_) Put(store_, key, value);
}

bool RetryingRecord::SaveUnsaved() {
    try {
        // unsaved_ is cleared only after Commit returns, so a RecordError at any point before that
        // leaves every kept write for the next try.
        RecordBatch batch(store_);
        WriteUnsaved();
        batch.Commit();
    } catch (const RecordError& e) {
        Failed(e);
        return false;
    }
    if (log_ != nullptr) {
        log_->Log("saved record: saved again, with " + std::to_string(unsaved_.size()) +
                  " changes kept in memory until now");
    }
    unsaved_.clear();
    told_.clear();
    return true;
}

void RetryingRecord::Failed(const RecordError& error) {
    // Once per kind, in the log as on screen: a full disk refuses every write that follows.
    if (!told_.insert(error.cause).second) return;
    if (log_ != nullptr) {
        log_->Log(std::string(error.what()) + "; kept in memory until the record can be written");
    }
    if (notice_ != nullptr) notice_->Post(NoticeFor(error.cause));
}

void RetryingRecord::BeginBatch() {
    if (inBatch_) throw std::logic_error("record batches do not nest");
    inBatch_ = true;
    batchError_.reset();
    batch_.clear();
    try {
        store_.BeginBatch();
        // What is kept in memory goes in with the batch: they are saved together or not at all.
        WriteUnsaved();
    } catch (const RecordError& e) {
        batchError_ = e;
    }
}

void RetryingRecord::CommitBatch() {
    if (!inBatch_) throw std::logic_error("no record batch to commit");
    if (!batchError_) {
        try {
            store_.CommitBatch();
            inBatch_ = false;
            batch_.clear();
            // BeginBatch wrote unsaved_ into this batch, so the commit has saved it as well.
            if (!unsaved_.empty()) {
                unsaved_.clear();
                told_.clear();
            }
            return;
        } catch (const RecordError& e) {
            batchError_ = e;
        }
    }
    store_.RollBackBatch();
    inBatch_ = false;
    // Batch values replace older kept ones of the same key, as they were written later.
    for (auto& [key, value] : batch_) unsaved_.insert_or_assign(key, std::move(value));
    batch_.clear();
    // Failed takes a reference, so the error is copied out before the reset destroys it.
    const RecordError error = *batchError_;
    batchError_.reset();
    Failed(error);
}

void RetryingRecord::RollBackBatch() noexcept {
    if (!inBatch_) return;
    inBatch_ = false;
    // Only the batch's own writes go; unsaved_ stays, though BeginBatch had put it into the
    // store's batch, and is tried again later.
    batch_.clear();
    batchError_.reset();
    store_.RollBackBatch();
}

}  // namespace zk

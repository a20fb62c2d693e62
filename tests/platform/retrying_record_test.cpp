/*
 * Checks that a record keeps the changes its store refuses, answers reads from them and writes
 * them out once the store takes writes again. Each test works on a chain: a RetryingRecord over a
 * FailingRecord over the SqliteRecord on disk, where the middle link refuses writes while its
 * failing field holds a WriteFailure. Results are checked from three sides: what the record reads
 * back, what a second open of the file finds, and which notices were posted or logged.
 */
#include "platform/retrying_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../failing_record.h"
#include "platform/fakes/fakes.h"
#include "record_files.h"

namespace zk {
namespace {

constexpr const char* kDiskFull = "Progress could not be saved: the disk is full";
constexpr const char* kReadOnly = "Progress could not be saved: the file cannot be written";

// The record on disk behind a store whose writes fail while the test says so.
class RetryingRecordTest : public SqliteRecordTest {
protected:
    // The starting values go straight to disk, below the link that can refuse them, so C67I78 is
    // committed at 100 and L76V86 at 3 before a test begins. Build order matters: each link takes
    // a reference to the one before it.
    void SetUp() override {
        SqliteRecordTest::SetUp();
        disk = Open();
        disk->SetInt("C67I78", 100);
        disk->SetInt("L76V86", 3);
        failing = std::make_unique<FailingRecord>(*disk);
        record = std::make_unique<RetryingRecord>(*failing, &log_);
        record->TellPlayerIn(&notices);
    }
    // What a fresh open of the file reads.
    std::int32_t OnDisk(const char* key) {
        // A second SqliteRecord on the same path sees what is committed and nothing that the
        // RetryingRecord holds in memory.
        SqliteRecord again(path_.string(), nullptr);
        return again.GetInt(key);
    }
    bool OnDiskHas(const char* key) {
        SqliteRecord again(path_.string(), nullptr);
        return again.HasKey(key);
    }

    std::unique_ptr<SqliteRecord> disk;
    std::unique_ptr<FailingRecord> failing;
    std::unique_ptr<RetryingRecord> record;
    RecordingNotice notices;
};

TEST_F(RetryingRecordTest, AFailedWriteIsReadFromMemoryAndSavedWithTheNextChange) {
    failing->failing = WriteFailure::DiskFull;
    record->SetInt("C67I78", 150);
    record->SetString("I76M84", "12/27/2026 12:00:00");
    EXPECT_EQ(record->GetInt("C67I78"), 150);
    EXPECT_EQ(record->GetString("I76M84"), "12/27/2026 12:00:00");
    EXPECT_TRUE(record->HasKey("I76M84"));
    EXPECT_EQ(record->Unsaved(), 2u);
    // Told once for the kind, however many writes fail.
    EXPECT_EQ(notices.posted, std::vector<std::string>{kDiskFull});
    EXPECT_EQ(OnDisk("C67I78"), 100);  // what was committed before stays
    EXPECT_FALSE(OnDiskHas("I76M84"));

    failing->failing.reset();
    // One accepted write takes the two kept ones along: Unsaved drops from 2 to 0 and all three
    // keys reach the disk.
    record->SetInt("L76V86", 2);
    EXPECT_EQ(record->Unsaved(), 0u);
    EXPECT_EQ(OnDisk("C67I78"), 150);
    EXPECT_EQ(OnDisk("L76V86"), 2);
    EXPECT_TRUE(OnDiskHas("I76M84"));
    EXPECT_EQ(notices.posted.size(), 1u);
}

TEST_F(RetryingRecordTest, EachKindIsToldOnceUntilTheRecordIsSavedAgain) {
    failing->failing = WriteFailure::DiskFull;
    record->SetInt("C67I78", 1);
    record->SetInt("C67I78", 2);
    failing->failing = WriteFailure::ReadOnly;
    record->SetInt("C67I78", 3);
    record->SetInt("C67I78", 4);
    EXPECT_EQ(notices.posted, (std::vector<std::string>{kDiskFull, kReadOnly}));
    failing->failing.reset();
    record->SetInt("C67I78", 5);
    failing->failing = WriteFailure::DiskFull;
    record->SetInt("C67I78", 6);
    // Of the six writes only the fifth is saved. Writes 1 to 4 give one notice per kind; write 5
    // clears what was told, so write 6 posts DiskFull again.
    EXPECT_EQ(notices.posted, (std::vector<std::string>{kDiskFull, kReadOnly, kDiskFull}));
    // The log hears of each as the player does, not of every write refused.
    int logged = 0;
    for (const std::string& line : log_.lines)
        logged += line.find("until the record can be written") != std::string::npos;
    EXPECT_EQ(logged, 3);
    EXPECT_EQ(record->GetInt("C67I78"), 6);
    EXPECT_EQ(OnDisk("C67I78"), 5);
}

TEST_F(RetryingRecordTest, ABatchThatCannotBeCommittedIsKeptWholeAndSavedWhole) {
    const fs::path acks = dir_ / "acks.txt";
    // The variable is set for this one Open and removed before the writes, so the acks file
    // belongs to this record and not to those OnDisk opens later.
    ASSERT_EQ(setenv("ZERKAMO_RECORD_ACKS", acks.c_str(), 1), 0);
    disk.reset();
    disk = Open();
    unsetenv("ZERKAMO_RECORD_ACKS");
    failing = std::make_unique<FailingRecord>(*disk);
    record = std::make_unique<RetryingRecord>(*failing, &log_);
    record->TellPlayerIn(&notices);

    // Refused at a write inside the batch and at its commit: both keep the whole batch.
    for (const bool atCommit : {false, true}) {
        SCOPED_TRACE(atCommit ? "at the commit" : "at a write");
        {
            RecordBatch batch(*record);
            record->SetInt("K1", 1);
            failing->failing = WriteFailure::DiskFull;
            // The first pass refuses writes from K2 on; the second accepts all three and refuses
            // the commit alone.
            if (atCommit) failing->failing.reset();
            record->SetInt("K2", atCommit ? 20 : 2);
            record->SetString("K3", "three");
            if (atCommit) failing->failing = WriteFailure::DiskFull;
            batch.Commit();  // does not throw: play goes on
        }
        EXPECT_EQ(record->GetInt("K1"), 1);
        EXPECT_EQ(record->GetInt("K2"), atCommit ? 20 : 2);
        EXPECT_EQ(record->GetString("K3"), "three");
        EXPECT_FALSE(OnDiskHas("K1"));
        failing->failing.reset();
    }
    EXPECT_EQ(notices.posted, std::vector<std::string>{kDiskFull});

    // Saved with the next change, all in one commit.
    record->SetInt("C67I78", 7);
    EXPECT_EQ(OnDisk("K1"), 1);
    EXPECT_EQ(OnDisk("K2"), 20);
    EXPECT_EQ(OnDisk("C67I78"), 7);
    const std::string notes = ReadBytes(acks);
    // The 5 is the length of "undo\n", so this is what follows the last undo: the one commit that
    // went through. K2 shows 20 because the second batch replaced the 2 kept from the first.
    const std::string last = notes.substr(notes.rfind("undo\n") + 5);
    EXPECT_EQ(last, "try C67I78 int 7\ntry K1 int 1\ntry K2 int 20\ntry K3 text three\nack\n");
}

TEST_F(RetryingRecordTest, ABatchRolledBackIsDroppedAndWhatWasKeptStays) {
    failing->failing = WriteFailure::DiskFull;
    record->SetInt("C67I78", 150);
    {
        RecordBatch batch(*record);
        record->SetInt("C67I78", 160);
        record->SetInt("NEW", 1);
        EXPECT_EQ(record->GetInt("C67I78"), 160);
    }  // left without a commit
    // Dropping the batch brings back the 150 kept before it, not the 100 on disk.
    EXPECT_EQ(record->GetInt("C67I78"), 150);
    EXPECT_FALSE(record->HasKey("NEW"));
    failing->failing.reset();
    {
        RecordBatch batch(*record);
        record->SetInt("L76V86", 1);
    }
    // Writes pass by now, yet a batch left without a commit takes nothing to disk: the 150 still
    // waits and L76V86 stays 3.
    EXPECT_EQ(record->Unsaved(), 1u);
    EXPECT_EQ(OnDisk("C67I78"), 100);
    EXPECT_EQ(OnDisk("L76V86"), 3);
}

TEST_F(RetryingRecordTest, WhatIsKeptGetsALastTryAtTheEnd) {
    failing->failing = WriteFailure::DiskFull;
    record->SetInt("C67I78", 150);
    failing->failing.reset();
    // Destroying the record is what makes the last try; failing and disk are still alive to take
    // the write.
    record.reset();
    EXPECT_EQ(OnDisk("C67I78"), 150);
}

}  // namespace
}  // namespace zk

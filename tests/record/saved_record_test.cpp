/*
 * Pins the table of saved keys to literal values: their names, order, types and first-launch
 * values. The literals are repeated here instead of taken from the header, so a changed key fails
 * a test before it cuts players off from values stored under the old one. The table is checked in
 * three stretches, integers at 0 to 19, the lives-out moment at 20 and the theme expiries at 21 to
 * 38. The lookups by theme slot and by difficulty number are then held against the same literals.
 */
#include "record/saved_record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "play/difficulty.h"
#include "record/date_time_text.h"

namespace zk {
namespace {

TEST(SavedRecordTest, KeysInWriteOrderWithTheirFirstLaunchValues) {
    struct Expected {
        const char* constant;
        const char* key;
        int number;  // integer keys
    };
    // The position in this array is the index in kRecordKeys, so swapping two rows fails even when
    // both keys are right.
    const Expected integers[] = {
        {"CoinsKey", "C67I78", 100},
        {"LivesKey", "L76V86", 3},
        {"ThemeKey", "T84E77", 11},
        {"BeginnerLevelKey", "B66L76", 1},
        {"BeginnerTotalTimeKey", "A66T84", 0},
        {"BeginnerTotalScoreKey", "G71S83", 0},
        {"EasyLevelKey", "S69E76", 1},
        {"EasyTotalTimeKey", "E65A86", 0},
        {"EasyTotalScoreKey", "A83V71", 0},
        {"DifficultLevelKey", "F68L86", 1},
        {"DifficultTotalTimeKey", "D73A86", 0},
        {"DifficultTotalScoreKey", "I70A71", 0},
        {"InsaneLevelKey", "N73V86", 1},
        {"InsaneTotalTimeKey", "I78V71", 0},
        {"InsaneTotalScoreKey", "N83S86", 0},
        {"BeginnerBestTimeKey", "B66N78", 0},
        {"EasyBestTimeKey", "Y89B66", 0},
        {"DifficultBestTimeKey", "T84B85", 0},
        {"InsaneBestTimeKey", "S69N73", 0},
        {"SoundKey", "U65D68", 1},
    };
    const char* themeKeys[18] = {"U08B94", "G84V20", "Q45S71", "U54E21", "S26N48", "R09Y20",
                                 "F90R41", "X73V13", "U67E85", "G50W29", "K83C35", "N17S49",
                                 "H92V53", "P23P41", "R62C30", "Y63M13", "A13V78", "W61D44"};

    // 20 integers, 1 lives-out text and 18 theme expiries. The assertion ends the test on another
    // size, before the fixed indexes below could run past the table.
    ASSERT_EQ(kRecordKeys.size(), 39u);
    for (std::size_t i = 0; i < 20; ++i) {
        const RecordKey& k = kRecordKeys[i];
        EXPECT_EQ(k.constant, integers[i].constant) << i;
        EXPECT_EQ(k.key, integers[i].key) << i;
        EXPECT_EQ(k.type, KeyType::Integer) << i;
        EXPECT_EQ(k.first, FirstValue::Number) << i;
        EXPECT_EQ(k.number, integers[i].number) << i;
    }
    EXPECT_EQ(kRecordKeys[20].constant, "LivesOutTimeKey");
    EXPECT_EQ(kRecordKeys[20].key, "I76M84");
    EXPECT_EQ(kRecordKeys[20].type, KeyType::DateTimeText);
    // An empty text reads leniently as the earliest moment, so a fresh record counts its lives as
    // lost long ago.
    EXPECT_EQ(kRecordKeys[20].first, FirstValue::EmptyText);
    for (int slot = 1; slot <= 18; ++slot) {
        const RecordKey& k = kRecordKeys[20 + static_cast<std::size_t>(slot)];
        // Slots count from 1, with six colours to a group. Slot 15 gives group 14 / 6 + 1 = 3 and
        // colour 14 % 6 + 1 = 3, hence "Theme3C3ExpiryKey"; slot 6 is still group 1, colour 6.
        const int group = (slot - 1) / 6 + 1;
        const int colour = (slot - 1) % 6 + 1;
        EXPECT_EQ(k.constant,
                  "Theme" + std::to_string(group) + "C" + std::to_string(colour) + "ExpiryKey");
        EXPECT_EQ(k.key, themeKeys[slot - 1]) << slot;
        EXPECT_EQ(k.type, KeyType::DateTimeText) << slot;
        EXPECT_EQ(ThemeExpiryKeyOf(slot), themeKeys[slot - 1]) << slot;
        // Slot 15 is the fallback colour, so it starts with a far-off date where the other slots
        // get the launch moment.
        if (slot == 15) {
            EXPECT_EQ(k.first, FirstValue::FixedText);
            EXPECT_EQ(k.text, "01/01/2099");
        } else {
            EXPECT_EQ(k.first, FirstValue::LaunchMoment) << slot;
        }
    }
}

TEST(SavedRecordTest, KeysAreDistinctSixCharacterCapitalsAndDigits) {
    std::set<std::string_view> seen;
    for (const RecordKey& k : kRecordKeys) {
        // The second part of insert's result is false for a key already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(seen.insert(k.key).second) << k.key;
        ASSERT_EQ(k.key.size(), 6u) << k.constant;
        for (char c : k.key) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    }
}

TEST(SavedRecordTest, TheMarkerIsTheSixthWrite) {
    // The marker is an ordinary record key, the beginner total score. It sits at index 5, so five
    // other keys are written before it at a first launch.
    EXPECT_EQ(FirstLaunchMarkerKey, "G71S83");
    EXPECT_EQ(kRecordKeys[5].key, FirstLaunchMarkerKey);
}

TEST(SavedRecordTest, TheFallbackExpiryReadsAsFirstOf2099) {
    // The text has no time part, so it reads as midnight.
    EXPECT_EQ(ParseDateTimeLenient(FallbackExpiryText), (LocalTime{2099, 1, 1, 0, 0, 0.0}));
    EXPECT_EQ(ThemeExpiryKeyOf(FallbackThemeSlot), Theme3C3ExpiryKey);
}

TEST(SavedRecordTest, DifficultyKeysFollowTheDifficultyNumbers) {
    struct Expected {
        std::int32_t difficulty;
        const char* level;
        const char* totalTime;
        const char* totalScore;
        const char* bestTime;
    };
    const Expected cases[] = {
        {1, "B66L76", "A66T84", "G71S83", "B66N78"},
        {2, "S69E76", "E65A86", "A83V71", "Y89B66"},
        {3, "F68L86", "D73A86", "I70A71", "T84B85"},
        {4, "N73V86", "I78V71", "N83S86", "S69N73"},
    };
    for (const Expected& c : cases) {
        const DifficultyKeys* keys = DifficultyKeysOf(c.difficulty);
        // An assertion, not an expectation, because the lines below dereference the pointer.
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(keys->level, c.level);
        EXPECT_EQ(keys->totalTime, c.totalTime);
        EXPECT_EQ(keys->totalScore, c.totalScore);
        EXPECT_EQ(keys->bestTime, c.bestTime);
        // The board's own table names the same level counter.
        ASSERT_NE(InfoOf(c.difficulty), nullptr);
        EXPECT_EQ(InfoOf(c.difficulty)->levelCounterKey, keys->level);
    }
    // The numbers just outside the ranges matter most: 0 and 5 around the difficulties 1 to 4, 0
    // and 19 around the slots 1 to 18. An unknown difficulty gives a null pointer, an unknown slot
    // an empty key.
    for (std::int32_t other : {0, 5, -1, 1000}) EXPECT_EQ(DifficultyKeysOf(other), nullptr);
    for (int other : {0, 19, -1}) EXPECT_TRUE(ThemeExpiryKeyOf(other).empty());
}

}  // namespace
}  // namespace zk

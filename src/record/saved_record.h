/*
 * Names the keys of the game's stored settings and describes them in tables. kRecordKeys pairs
 * each key with its type and first-launch value, while kDifficultyKeys and kThemeExpiryKeys
 * arrange the same constants by difficulty number and theme slot for the two lookup functions. A
 * new key needs its constant and a row in kRecordKeys, with the array size raised to match. Too
 * small a size does not compile, but too large a one silently adds rows with empty keys.
 */
#pragma once

// The saved record: every key that outlives a run, its type and its first-launch value. The
// components read and write these keys directly through StoredSettings; nothing here holds
// state.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zk {

// Values are filed under the key text, so changing it makes those saved by earlier runs
// unreachable. The first value, 100 coins, pays for exactly one lives refill at kLivesPrice.
inline constexpr std::string_view CoinsKey = "C67I78";
inline constexpr std::string_view LivesKey = "L76V86";
inline constexpr std::string_view ThemeKey = "T84E77";
// Level counters start at 1, not 0, and NextLevelCounter wraps them back to 1: with 50 levels, a
// stored 50 becomes 1.
inline constexpr std::string_view BeginnerLevelKey = "B66L76";
inline constexpr std::string_view BeginnerTotalTimeKey = "A66T84";
// Doubles as the first-launch marker through FirstLaunchMarkerKey, so whatever removes this key
// also removes the marker.
inline constexpr std::string_view BeginnerTotalScoreKey = "G71S83";
inline constexpr std::string_view EasyLevelKey = "S69E76";
inline constexpr std::string_view EasyTotalTimeKey = "E65A86";
inline constexpr std::string_view EasyTotalScoreKey = "A83V71";
inline constexpr std::string_view DifficultLevelKey = "F68L86";
inline constexpr std::string_view DifficultTotalTimeKey = "D73A86";
inline constexpr std::string_view DifficultTotalScoreKey = "I70A71";
inline constexpr std::string_view InsaneLevelKey = "N73V86";
inline constexpr std::string_view InsaneTotalTimeKey = "I78V71";
inline constexpr std::string_view InsaneTotalScoreKey = "N83S86";
// The four best times start at 0, so a comparison for the lowest time must treat 0 apart, or no
// real time would ever beat it.
inline constexpr std::string_view BeginnerBestTimeKey = "B66N78";
inline constexpr std::string_view EasyBestTimeKey = "Y89B66";
inline constexpr std::string_view DifficultBestTimeKey = "T84B85";
inline constexpr std::string_view InsaneBestTimeKey = "S69N73";
inline constexpr std::string_view SoundKey = "U65D68";
// Start of the lives cool-down; LifeLeft measures the elapsed seconds from it while the lives are
// 0.
inline constexpr std::string_view LivesOutTimeKey = "I76M84";
// Slots run through three groups of six, so ThemeXCy is slot (X - 1) * 6 + y: Theme2C4 is 6 + 4 =
// 10 and Theme3C6 is 18.
inline constexpr std::string_view Theme1C1ExpiryKey = "U08B94";
inline constexpr std::string_view Theme1C2ExpiryKey = "G84V20";
inline constexpr std::string_view Theme1C3ExpiryKey = "Q45S71";
inline constexpr std::string_view Theme1C4ExpiryKey = "U54E21";
inline constexpr std::string_view Theme1C5ExpiryKey = "S26N48";
inline constexpr std::string_view Theme1C6ExpiryKey = "R09Y20";
inline constexpr std::string_view Theme2C1ExpiryKey = "F90R41";
inline constexpr std::string_view Theme2C2ExpiryKey = "X73V13";
inline constexpr std::string_view Theme2C3ExpiryKey = "U67E85";
inline constexpr std::string_view Theme2C4ExpiryKey = "G50W29";
inline constexpr std::string_view Theme2C5ExpiryKey = "K83C35";
inline constexpr std::string_view Theme2C6ExpiryKey = "N17S49";
inline constexpr std::string_view Theme3C1ExpiryKey = "H92V53";
inline constexpr std::string_view Theme3C2ExpiryKey = "P23P41";
inline constexpr std::string_view Theme3C3ExpiryKey = "R62C30";
inline constexpr std::string_view Theme3C4ExpiryKey = "Y63M13";
inline constexpr std::string_view Theme3C5ExpiryKey = "A13V78";
inline constexpr std::string_view Theme3C6ExpiryKey = "W61D44";

// Its presence means the first-launch defaults have been written.
inline constexpr std::string_view FirstLaunchMarkerKey = BeginnerTotalScoreKey;

// The expiry written for theme slot 15, the fallback colour, at the first launch.
inline constexpr std::string_view FallbackExpiryText = "01/01/2099";
// Slot 15 is Theme3C3ExpiryKey, at index 14 of kThemeExpiryKeys. Its row in kRecordKeys names the
// key directly instead of using this number, so moving the fallback means changing both.
inline constexpr int FallbackThemeSlot = 15;

// Tells how a value is stored: as an integer, or as text that ParseDateTimeLenient can read, which
// takes the date-only FallbackExpiryText as midnight of that day.
enum class KeyType { Integer, DateTimeText };

// What the first launch writes under a key.
enum class FirstValue {
    Number,        // the integer `number`
    EmptyText,     // the empty text
    // Seventeen of the eighteen theme expiries start this way, so they have run out as soon as the
    // clock moves on.
    LaunchMoment,  // the date-time text of now, read afresh for this key
    FixedText,     // the text `text`
};

struct RecordKey {
    std::string_view constant;  // the constant's name, for messages and tests
    std::string_view key;
    KeyType type;
    FirstValue first;
    // Rows are filled by position, so a FixedText row has to write a 0 here to reach text, as the
    // one for Theme3C3ExpiryKey does. Number rows stop here, and the remaining rows omit both.
    std::int32_t number = 0;
    std::string_view text = {};
};

// Every key, in the order in which the first launch writes them.
inline constexpr std::array<RecordKey, 39> kRecordKeys{{
    {"CoinsKey", CoinsKey, KeyType::Integer, FirstValue::Number, 100},
    {"LivesKey", LivesKey, KeyType::Integer, FirstValue::Number, 3},
    {"ThemeKey", ThemeKey, KeyType::Integer, FirstValue::Number, 11},
    {"BeginnerLevelKey", BeginnerLevelKey, KeyType::Integer, FirstValue::Number, 1},
    {"BeginnerTotalTimeKey", BeginnerTotalTimeKey, KeyType::Integer, FirstValue::Number, 0},
    {"BeginnerTotalScoreKey", BeginnerTotalScoreKey, KeyType::Integer, FirstValue::Number, 0},
    {"EasyLevelKey", EasyLevelKey, KeyType::Integer, FirstValue::Number, 1},
    {"EasyTotalTimeKey", EasyTotalTimeKey, KeyType::Integer, FirstValue::Number, 0},
    {"EasyTotalScoreKey", EasyTotalScoreKey, KeyType::Integer, FirstValue::Number, 0},
    {"DifficultLevelKey", DifficultLevelKey, KeyType::Integer, FirstValue::Number, 1},
    {"DifficultTotalTimeKey", DifficultTotalTimeKey, KeyType::Integer, FirstValue::Number, 0},
    {"DifficultTotalScoreKey", DifficultTotalScoreKey, KeyType::Integer, FirstValue::Number, 0},
    {"InsaneLevelKey", InsaneLevelKey, KeyType::Integer, FirstValue::Number, 1},
    {"InsaneTotalTimeKey", InsaneTotalTimeKey, KeyType::Integer, FirstValue::Number, 0},
    {"InsaneTotalScoreKey", InsaneTotalScoreKey, KeyType::Integer, FirstValue::Number, 0},
    {"BeginnerBestTimeKey", BeginnerBestTimeKey, KeyType::Integer, FirstValue::Number, 0},
    {"EasyBestTimeKey", EasyBestTimeKey, KeyType::Integer, FirstValue::Number, 0},
    {"DifficultBestTimeKey", DifficultBestTimeKey, KeyType::Integer, FirstValue::Number, 0},
    {"InsaneBestTimeKey", InsaneBestTimeKey, KeyType::Integer, FirstValue::Number, 0},
    {"SoundKey", SoundKey, KeyType::Integer, FirstValue::Number, 1},
    {"LivesOutTimeKey", LivesOutTimeKey, KeyType::DateTimeText, FirstValue::EmptyText},
    {"Theme1C1ExpiryKey", Theme1C1ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme1C2ExpiryKey", Theme1C2ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme1C3ExpiryKey", Theme1C3ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme1C4ExpiryKey", Theme1C4ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme1C5ExpiryKey", Theme1C5ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme1C6ExpiryKey", Theme1C6ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme2C1ExpiryKey", Theme2C1ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme2C2ExpiryKey", Theme2C2ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme2C3ExpiryKey", Theme2C3ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme2C4ExpiryKey", Theme2C4ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme2C5ExpiryKey", Theme2C5ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme2C6ExpiryKey", Theme2C6ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme3C1ExpiryKey", Theme3C1ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme3C2ExpiryKey", Theme3C2ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme3C3ExpiryKey", Theme3C3ExpiryKey, KeyType::DateTimeText, FirstValue::FixedText, 0,
     FallbackExpiryText},
    {"Theme3C4ExpiryKey", Theme3C4ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme3C5ExpiryKey", Theme3C5ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
    {"Theme3C6ExpiryKey", Theme3C6ExpiryKey, KeyType::DateTimeText, FirstValue::LaunchMoment},
}};

// The four keys of one difficulty.
struct DifficultyKeys {
    // All four fields have one type, so a row with two keys swapped still compiles and would mix
    // up the player's values. Rows must keep this order, with the best time last although its
    // constant is declared apart from the other three.
    std::string_view level;       // level counter
    std::string_view totalTime;   // seconds of all won levels
    std::string_view totalScore;  // score of all won levels
    std::string_view bestTime;    // lowest won time; 0 = none yet
};

// Indexed by difficulty number - 1 (Beginner 1, Easy 2, Difficult 3, Insane 4).
inline constexpr std::array<DifficultyKeys, 4> kDifficultyKeys{{
    {BeginnerLevelKey, BeginnerTotalTimeKey, BeginnerTotalScoreKey, BeginnerBestTimeKey},
    {EasyLevelKey, EasyTotalTimeKey, EasyTotalScoreKey, EasyBestTimeKey},
    {DifficultLevelKey, DifficultTotalTimeKey, DifficultTotalScoreKey, DifficultBestTimeKey},
    {InsaneLevelKey, InsaneTotalTimeKey, InsaneTotalScoreKey, InsaneBestTimeKey},
}};

// The keys of difficulty 1..4; null for any other number.
constexpr const DifficultyKeys* DifficultyKeysOf(std::int32_t difficulty) {
    // The range check guards the subtraction and cast, as 0 - 1 cast to size_t would be a huge
    // index. Difficulty 3 gives index 2, the Difficult row; 0 and 5 give null, which callers must
    // test for.
    return difficulty >= 1 && difficulty <= 4
               ? &kDifficultyKeys[static_cast<std::size_t>(difficulty - 1)]
               : nullptr;
}

// Expiry keys of the theme slots 1..18, in slot order (index slot - 1).
inline constexpr std::array<std::string_view, 18> kThemeExpiryKeys{{
    Theme1C1ExpiryKey,
    Theme1C2ExpiryKey,
    Theme1C3ExpiryKey,
    Theme1C4ExpiryKey,
    Theme1C5ExpiryKey,
    Theme1C6ExpiryKey,
    Theme2C1ExpiryKey,
    Theme2C2ExpiryKey,
    Theme2C3ExpiryKey,
    Theme2C4ExpiryKey,
    Theme2C5ExpiryKey,
    Theme2C6ExpiryKey,
    Theme3C1ExpiryKey,
    Theme3C2ExpiryKey,
    Theme3C3ExpiryKey,
    Theme3C4ExpiryKey,
    Theme3C5ExpiryKey,
    Theme3C6ExpiryKey,
}};

// The expiry key of theme slot 1..18; empty for any other slot.
constexpr std::string_view ThemeExpiryKeyOf(int slot) {
    // Slot 15 gives index 14, Theme3C3ExpiryKey. Slots 0 and 19 give the empty view, so callers
    // should check before using it as a key.
    return slot >= 1 && slot <= 18 ? kThemeExpiryKeys[static_cast<std::size_t>(slot - 1)]
                                   : std::string_view{};
}

}  // namespace zk

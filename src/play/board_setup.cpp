// Level set-up, board layout, game start with the clue-row shuffle, and the level-table
// lookups of the game board.

#include <array>
#include <string>
#include <tuple>

#include "platform/saturating.h"
#include "play/board.h"
#include "play/difficulty.h"
#include "play/hint_wordings.h"
#include "play/level_table.h"
#include "record/date_time_text.h"
#include "record/saved_record.h"

namespace zk {

namespace {

using Layout = std::array<float, 42>;

// The arguments of SetScreen for each layout, in parameter order.
constexpr Layout kLayoutA{-120, -120, -120, -360, -360, -215, -215, -215, -460, -460, 340,
                          215,  100,  -285, -200, 0,    0,    -40,  45,   0,    0,    205,
                          290,  0,    0,    -165, -80,  0,    0,    80,   165,  0,    0,
                          -244, 0,    244,  -124, 121,  80,   215,  0,    0};
// For three-digit codes. Clue rows 1 and 2 share the height -15 and stand side by side, as do rows
// 3 and 4 at -215; row 5 is centred below them. The zeros at the end of each group of four x
// values belong to the fourth column, which this code length hides.
constexpr Layout kLayoutB{-15,  -15,  -215, -215, -410, -100, -100, -305, -305, -500, 340,
                          300,  75,   -270, -190, -110, 0,    110,  190,  270,  0,    -270,
                          -190, -110, 0,    110,  190,  270,  0,    -80,  0,    80,   0,
                          -190, 190,  -190, 190,  0,    45,   150,  255,  0};
// For four-digit codes, with the same row heights as the three-digit layout. All four columns are
// used, 80 apart within a clue row, and the answer slots stand 105 apart.
constexpr Layout kLayoutC{-15,  -15,  -215, -215, -410, -100, -100, -305, -305, -500, 340,
                          300,  75,   -310, -230, -150, -70,  70,   150,  230,  310,  -310,
                          -230, -150, -70,  70,   150,  230,  310,  -120, -40,  40,   120,
                          -190, 190,  -190, 190,  0,    -2,   103,  208,  313};

// Seconds after the last lost life from which the lives come back.
constexpr double kLivesCoolDownSeconds = 600.0;

// Screen row k takes the texts that screen row kArrangements[a][k] held (rows from 1).
constexpr std::array<std::array<int, 5>, 10> kArrangements{{
    {1, 5, 4, 2, 3},
    {1, 5, 2, 3, 4},
    {2, 4, 1, 5, 3},
    {2, 3, 1, 4, 5},
    {3, 5, 2, 4, 1},
    {3, 2, 1, 4, 5},
    {4, 5, 1, 2, 3},
    {4, 2, 3, 5, 1},
    {5, 2, 1, 4, 3},
    {5, 1, 4, 3, 2},
}};

// Gives 7 as "07". Correct for 0 to 99 only, because each digit is built as one character.
std::string TwoDigits(int n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

}  // namespace

TestTouch::TestTouch() {
    maxL1 = kDifficulties[0].levelCount;
    maxL2 = kDifficulties[1].levelCount;
    maxL3 = kDifficulties[2].levelCount;
    maxL4 = kDifficulties[3].levelCount;
}

void TestTouch::Describe(Fields<TestTouch>& f) {
    // The bound names count from 1 and the arrays from 0: index 6 is bound as `tQ07` and `iQ07`.
    for (std::size_t i = 0; i < 20; ++i) {
        const std::string n = TwoDigits(static_cast<int>(i) + 1);
        f.Label("tQ" + n, &TestTouch::tQ, i);
        f.Object("iQ" + n, &TestTouch::iQ, i);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        f.Label("tA" + n, &TestTouch::tA, i);
        f.Object("iA" + n, &TestTouch::iA, i);
    }
    for (std::size_t i = 0; i < 5; ++i) {
        f.Label("gQuestText" + std::to_string(i + 1), &TestTouch::gQuestText, i);
    }

    f.Label("gDigitText", &TestTouch::gDigitText);
    f.Label("gLevels", &TestTouch::gLevels);
    f.Label("gTimer", &TestTouch::gTimer);
    f.Label("gCoins", &TestTouch::gCoins);
    f.Label("gSucText", &TestTouch::gSucText);
    f.Label("messageScn2Text", &TestTouch::messageScn2Text);
    f.Object("gameScreen", &TestTouch::gameScreen);
    f.Object("gameScreen1", &TestTouch::gameScreen1);
    f.Object("noLives", &TestTouch::noLives);
    f.Object("dnldTxt", &TestTouch::dnldTxt);
    f.Object("lives1", &TestTouch::lives1);
    f.Object("lives2", &TestTouch::lives2);
    f.Object("lives3", &TestTouch::lives3);
    f.Object("errTxt", &TestTouch::errTxt);
    f.Object("succTxt", &TestTouch::succTxt);
    f.Object("HintButton", &TestTouch::HintButton);
    f.Object("BackButton", &TestTouch::BackButton);
    f.Object("ResetButton", &TestTouch::ResetButton);
    f.Object("goldCoin", &TestTouch::goldCoin);

    // End of game.
    f.Timeline("play1", &TestTouch::play1);
    f.Object("star1", &TestTouch::star1);
    f.Object("star2", &TestTouch::star2);
    f.Object("star3", &TestTouch::star3);
    f.Label("endScreenTxt", &TestTouch::endScreenTxt);
    f.Label("gTime", &TestTouch::gTime);
    f.Label("gScores", &TestTouch::gScores);
    f.Label("GoldCoinEarned", &TestTouch::GoldCoinEarned);
    f.Label("endScreenTxt1", &TestTouch::endScreenTxt1);
    f.Label("gTime1", &TestTouch::gTime1);
    f.Label("gScores1", &TestTouch::gScores1);
    f.Label("tranNo", &TestTouch::tranNo);
    f.Object("endGameSuccess", &TestTouch::endGameSuccess);
    f.Object("endGameFailure", &TestTouch::endGameFailure);

    // Lives and hints for coins; challenge picture.
    f.Object("hintScreen", &TestTouch::hintScreen);
    f.Object("messageScreen", &TestTouch::messageScreen);
    f.Object("message2Screen", &TestTouch::message2Screen);
    f.Object("msg2Screen", &TestTouch::msg2Screen);
    f.Label("hintGoldCoin", &TestTouch::hintGoldCoin);
    f.Label("hintLevelText", &TestTouch::hintLevelText);
    f.Label("messageScnText", &TestTouch::messageScnText);

    f.Handler("BeginnerLevel", &TestTouch::BeginnerLevel);
    f.Handler("EasyLevel", &TestTouch::EasyLevel);
    f.Handler("DifficultLevel", &TestTouch::DifficultLevel);
    f.Handler("InsaneLevel", &TestTouch::InsaneLevel);
    f.Handler("SetGame", &TestTouch::SetGame);
    f.Handler("ResetBtn", &TestTouch::ResetBtn);
    f.Handler("QuitBtn", &TestTouch::QuitBtn);
    f.Handler("PlayNext", &TestTouch::PlayNext);
    f.Handler("CloseBannerAds", &TestTouch::CloseBannerAds);
    f.Handler("BuyGoldLife", &TestTouch::BuyGoldLife);
    f.Handler("HintScreen", &TestTouch::HintScreen);
    f.Handler("BuyGoldHint", &TestTouch::BuyGoldHint);
    f.Handler("HintMoveAhead", &TestTouch::HintMoveAhead);
    f.Handler("HintChallenge", &TestTouch::HintChallenge);
    f.Handler("ChallengeFreinds", &TestTouch::ChallengeFreinds);
}

void TestTouch::BeginnerLevel() { SetUp(static_cast<std::int32_t>(Difficulty::Beginner)); }
void TestTouch::EasyLevel() { SetUp(static_cast<std::int32_t>(Difficulty::Easy)); }
void TestTouch::DifficultLevel() { SetUp(static_cast<std::int32_t>(Difficulty::Difficult)); }
void TestTouch::InsaneLevel() { SetUp(static_cast<std::int32_t>(Difficulty::Insane)); }

// Before the first set-up `LevelOpt` is 0 and has no entry, so this does nothing.
void TestTouch::SetUpCurrentDifficulty() {
    if (InfoOf(LevelOpt) != nullptr) SetUp(LevelOpt);
}

// Loads the level that the difficulty's saved counter points to, then lays out the board and
// starts the game. A failure part of the way leaves the changes made so far, such as `LevelOpt`
// and the digits already decoded, and goes on to the caller.
void TestTouch::SetUp(std::int32_t difficulty) {
    const DifficultyInfo* info = InfoOf(difficulty);
    if (info == nullptr) return;
    try {
        // Comes first because it may put the saved lives back to 3, and SetGame reads them again
        // at the end.
        CheckLifeBalance();

        LevelOpt = difficulty;
        gDigitText.SetText(info->codeLengthLabel);

        std::int32_t n = Record().GetInt(info->levelCounterKey);
        Lvl1 = n;
        // The counter has already moved past the level the picture is to show: with 8 stored,
        // level 7 is loaded.
        if (challengeFriends) {
            n = SaturatingAdd(n, -1);
            Lvl1 = n;
        }

        const std::optional<std::string> value =
            GameR1(CdCodeGame(n), std::string(info->tableResource));

        // Set before the row is checked, so the label names the requested level even when the
        // table has no such row.
        gLevels.SetText("Level : " + std::to_string(Lvl1));

        if (!value) {
            throw ResourceError("level table " + std::string(info->tableResource) +
                                " has no row for level " + std::to_string(n));
        }
        const auto L = static_cast<std::size_t>(info->codeLength);
        // Pointers to the members themselves: each decoded digit goes straight into `a11` to
        // `a14`. Only the first L are written, so the others can still hold digits of an earlier,
        // longer code.
        std::array<std::optional<std::string>*, 4> code{&a11, &a12, &a13, &a14};
        // Row 0 of the value is the code and rows 1 to 5 are the clues. The clue cells always lie
        // four to a row, even for shorter codes: row 3, column 1 goes to index 4 * 2 + 1 = 9,
        // which is `tQ10`.
        const std::size_t read = levels::DecodeLevelValue(
            *value, L, [&](std::size_t row, std::size_t column, std::optional<std::string> digit) {
                if (row == 0)
                    *code[column] = std::move(digit);
                else
                    tQ[4 * (row - 1) + column].SetText(digit.value_or(""));
            });
        // A full level has one code row and five clue rows of L digits, so 18 groups for a
        // three-digit code. If only 14 were read, the message names group 15 of 18.
        if (read < 6 * L) {
            throw ResourceError("level " + std::to_string(n) + " of " +
                                std::string(info->tableResource) + " ends at group " +
                                std::to_string(read + 1) + " of " + std::to_string(6 * L));
        }

        const Layout& layout = L == 2 ? kLayoutA : L == 3 ? kLayoutB : kLayoutC;
        // Spreads the 42 array values over the 42 parameters, so the order within a layout must
        // match the parameter order exactly.
        std::apply([this](auto... v) { SetScreen(v...); }, layout);

        // Must follow SetScreen, which shows the third and fourth columns again.
        HideUnusedColumns(L);
        // Comes last because it builds the hint text from the decoded code and shuffles the clue
        // texts written above.
        SetGame();
    } catch (...) {
        // Otherwise every later set-up would keep loading the level before its counter.
        challengeFriends = false;
        // Passed on so that ChallengeFreinds can drop its own flags and take no picture.
        throw;
    }
}

// Only hides. Columns hidden for an earlier, shorter code come back through SetScreen. A
// four-digit code needs nothing hidden.
void TestTouch::HideUnusedColumns(std::size_t codeLength) {
    if (codeLength == 2) {
        iA[2].Hide();
        iA[3].Hide();
        for (std::size_t row = 0; row < 5; ++row) {
            // The third and fourth cells of a row: for row 1 these are indexes 6 and 7, which are
            // `iQ07` and `iQ08`.
            iQ[4 * row + 2].Hide();
            iQ[4 * row + 3].Hide();
        }
    } else if (codeLength == 3) {
        iA[3].Hide();
        for (std::size_t row = 0; row < 5; ++row) iQ[4 * row + 3].Hide();
    }
}

// Chooses between the game panels and the panel for no lives. Only a saved count of exactly 0
// starts the check of the waiting time.
void TestTouch::CheckLifeBalance() {
    livesLeft = Record().GetInt(LivesKey);
    if (livesLeft == 0) {
        const LocalTime lostAt = ParseDateTimeLenient(Record().GetString(LivesOutTimeKey));
        const double elapsed = SecondsBetween(lostAt, LocalClock().Now());
        // Exactly 600 seconds still waits. The negated form also keeps waiting when the elapsed
        // time is not a number, and a negative time after the clock was set back waits too.
        if (!(elapsed > kLivesCoolDownSeconds)) {
            gameScreen.Hide();
            gameScreen1.Hide();
            noLives.Show();
            return;
        }
        // Written to the record as well as the member, since SetGame takes its count from the
        // record.
        Record().SetInt(LivesKey, 3);
        livesLeft = 3;
    }
    gameScreen1.Show();
    gameScreen.Show();
    noLives.Hide();
}

// Groups the flat parameter list into rows, cells, hints and slots, then places everything by
// index. The arrays below fix what each parameter means, so a change here must be matched in all
// three layouts.
void TestTouch::SetScreen(float fy1, float fy2, float fy3, float fy4, float fy5, float fy6,
                          float fy7, float fy8, float fy9, float fy10, float fy11, float fw1,
                          float fh1, float fx1, float fx2, float fx3, float fx4, float fx5,
                          float fx6, float fx7, float fx8, float fx9, float fx10, float fx11,
                          float fx12, float fx13, float fx14, float fx15, float fx16, float fx17,
                          float fx18, float fx19, float fx20, float fx21, float fx22, float fx23,
                          float fx24, float fx25, float fx26, float fx27, float fx28, float fx29) {
    const std::array<float, 5> rowY{fy1, fy2, fy3, fy4, fy5};
    const std::array<float, 20> cellX{fx1,  fx2,  fx3,  fx4,  fx5,  fx6,  fx7,  fx8,  fx9,  fx10,
                                      fx11, fx12, fx13, fx14, fx15, fx16, fx17, fx18, fx19, fx20};
    const std::array<float, 5> hintX{fx21, fx22, fx23, fx24, fx25};
    const std::array<float, 5> hintY{fy6, fy7, fy8, fy9, fy10};
    const std::array<float, 4> slotX{fx26, fx27, fx28, fx29};

    // Each cell has its own x, while the four cells of a row share one y: n = 9 takes `fx10` and,
    // with 9 / 4 = 2, `fy3`.
    for (std::size_t n = 0; n < 20; ++n) iQ[n].SetLocalPosition(Vec3{cellX[n], rowY[n / 4], 0.0f});
    for (const UiText& hint : gQuestText) hint.Object().SetSizeDelta(Vec2{fw1, fh1});
    for (std::size_t k = 0; k < 5; ++k) {
        gQuestText[k].Object().SetLocalPosition(Vec3{hintX[k], hintY[k], 0.0f});
    }
    for (std::size_t s = 0; s < 4; ++s) iA[s].SetLocalPosition(Vec3{slotX[s], fy11, 0.0f});

    // An earlier, shorter code may have hidden these columns. They are shown for every layout, and
    // the caller then hides what the new code does not use.
    iA[2].Show();
    iA[3].Show();
    for (std::size_t row = 0; row < 5; ++row) {
        iQ[4 * row + 2].Show();
        iQ[4 * row + 3].Show();
    }
}

// Puts the play state back to the start of a game. It loads no level itself: the code digits and
// the clue texts must already be in place.
void TestTouch::SetGame() {
    for (const UiText& slot : tA) slot.SetText("");

    // A drag left open by the last game would otherwise let the next finger movement carry its old
    // cell along.
    cond1 = false;
    movedObjVect = Vec3{};
    movedObj.reset();
    movedObjText.reset();
    cond11 = cond12 = cond13 = cond14 = false;

    // From here the frame step counts time and accepts touches.
    hasGameStarted = true;
    hasGameEnded = false;
    hasSucceeded = false;
    hasError = false;

    dnldTxt.Hide();
    // 0 means that no error message is being timed, so ErrorTimeoutStep leaves the new game alone.
    errStartTime = 0.0f;
    livesLeft = Record().GetInt(LivesKey);
    timeTicker = 0.0f;

    // The icons go out from the third to the first, in the order in which ChargeLife hides them.
    // Any count other than 1, 2 or 3 leaves them as they are.
    if (livesLeft == 3) {
        lives1.Show();
        lives2.Show();
        lives3.Show();
    } else if (livesLeft == 2) {
        lives1.Show();
        lives2.Show();
        lives3.Hide();
    } else if (livesLeft == 1) {
        lives1.Show();
        lives2.Hide();
        lives3.Hide();
    }

    errTxt.Hide();
    succTxt.Hide();

    // The end of game moves this text upwards in every frame, so each game has to put it back.
    gSucText.Object().SetLocalPosition(Vec3{160.0f, 90.0f, 0.0f});
    gSucText.SetText("");

    gCoins.SetText(std::to_string(Record().GetInt(CoinsKey)));
    // Independent of the shuffle below, which moves clue rows but never the code.
    messageScn2Text.SetText(HintText());

    ReshuffleQuestion();

    // Lets the next win be scored and paid again.
    getScoreCond = false;
    // Ends the one-time step back to the previous level. ChallengeFreinds therefore has to set the
    // flag again after its set-up.
    challengeFriends = false;

    // A right answer hides these three buttons in AnswerCheckStep.
    HintButton.Show();
    BackButton.Show();
    ResetButton.Show();
}

// With the digits 4, 7 and 2 this gives "Code is 472". A digit that is none adds nothing, so the
// text is then shorter than the code.
std::string TestTouch::HintText() {
    std::string text = "Code is ";
    const DifficultyInfo* info = InfoOf(LevelOpt);
    if (info == nullptr) return text;
    const std::array<const std::optional<std::string>*, 4> code{&a11, &a12, &a13, &a14};
    // Stops at the code length, because `a13` and `a14` may still hold digits of an earlier,
    // longer code.
    for (int i = 0; i < info->codeLength; ++i) {
        text += code[static_cast<std::size_t>(i)]->value_or("");
    }
    return text;
}

// Moves whole clue rows and gives each the wording of its kind. The clue texts must be in
// level-table order on entry, because `rowKinds` is indexed by table row; shuffling them twice
// would pair clues with the wrong wordings.
void TestTouch::ReshuffleQuestion() {
    // Copied first, because writing in place would overwrite rows that are still to be read.
    std::array<std::string, 20> before;
    for (std::size_t n = 0; n < 20; ++n) before[n] = tQ[n].Text();

    // The upper bound is exclusive, so the draws 1 to 10 become the indexes 0 to 9 of the ten
    // arrangements.
    const auto& arrangement = kArrangements[static_cast<std::size_t>(Random().Range(1, 11) - 1)];

    for (std::size_t n = 0; n < 20; ++n) {
        // With the arrangement {2, 4, 1, 5, 3} and n = 5, screen row 1 (from 0) takes table row 4,
        // so `from` is 3 and the source is 4 * 3 + 1 = 13: `tQ06` gets the text of `tQ14`. The
        // column stays the same, as a digit's position is part of the clue.
        const auto from = static_cast<std::size_t>(arrangement[n / 4] - 1);
        tQ[n].SetText(before[4 * from + n % 4]);
    }

    const DifficultyInfo* info = InfoOf(LevelOpt);
    if (info == nullptr) return;
    for (std::size_t k = 0; k < 5; ++k) {
        // Looked up through the same arrangement as the texts, so the wording follows its clue: in
        // the example above, the second hint uses `rowKinds[3]`.
        const HintKind kind = info->rowKinds[static_cast<std::size_t>(arrangement[k] - 1)];
        std::string wording;
        switch (kind) {
            case HintKind::OneRightPlace:
                wording = Q1Text();
                break;
            case HintKind::OneWrongPlace:
                wording = Q2Text();
                break;
            case HintKind::TwoWrongPlace:
                wording = Q3Text();
                break;
            case HintKind::NoneRight:
                wording = Q4Text();
                break;
            case HintKind::TwoRightPlace:
                wording = Q5Text();
                break;
        }
        gQuestText[k].SetText(wording);
    }
}

namespace {

// One of the five wordings of a hint kind (0-based), each equally likely.
std::string RandomWording(RandomSource& random, std::size_t kind) {
    // Draws 1 to 5, moved down to the indexes 0 to 4.
    return kHintWordings[kind][static_cast<std::size_t>(random.Range(1, 6) - 1)];
}

}  // namespace

// The numbers 0 to 4 select the row of `kHintWordings`, so the order of that table must match the
// kinds that ReshuffleQuestion assigns to these five methods.
std::string TestTouch::Q1Text() { return RandomWording(Random(), 0); }
std::string TestTouch::Q2Text() { return RandomWording(Random(), 1); }
std::string TestTouch::Q3Text() { return RandomWording(Random(), 2); }
std::string TestTouch::Q4Text() { return RandomWording(Random(), 3); }
std::string TestTouch::Q5Text() { return RandomWording(Random(), 4); }

std::string TestTouch::CdCodeGame(std::int32_t GLevel) { return levels::LevelKey(GLevel); }

// Gives none when the table has no row for the key; SetUp turns that into a ResourceError.
std::optional<std::string> TestTouch::GameR1(const std::string& strGameLevel,
                                             const std::string& fileNameStr) {
    return levels::LookUp(Resources(), strGameLevel, fileNameStr);
}

// Goes from digit to token, the opposite direction to the lookups below.
std::optional<std::string> TestTouch::CdCode1Game(const std::string& sStr01) {
    return levels::DigitToToken(levels::TokenTable::Game, sStr01);
}
// The code and each of the five clue rows have a token table of their own, so a token must be
// looked up with the method of the row it came from.
std::optional<std::string> TestTouch::CdCode1Ans(const std::string& sStrA01) {
    return levels::TokenToDigit(levels::TokenTable::Ans, sStrA01);
}
std::optional<std::string> TestTouch::CdCode1Q1(const std::string& sStrA01) {
    return levels::TokenToDigit(levels::TokenTable::Q1, sStrA01);
}
std::optional<std::string> TestTouch::CdCode1Q2(const std::string& sStrA01) {
    return levels::TokenToDigit(levels::TokenTable::Q2, sStrA01);
}
std::optional<std::string> TestTouch::CdCode1Q3(const std::string& sStrA01) {
    return levels::TokenToDigit(levels::TokenTable::Q3, sStrA01);
}
std::optional<std::string> TestTouch::CdCode1Q4(const std::string& sStrA01) {
    return levels::TokenToDigit(levels::TokenTable::Q4, sStrA01);
}
std::optional<std::string> TestTouch::CdCode1Q5(const std::string& sStrA01) {
    return levels::TokenToDigit(levels::TokenTable::Q5, sStrA01);
}

}  // namespace zk

// The challenge picture on the real scene: after a win, after a bought hint, and when the
// picture cannot be saved.

#include "results_e2e.h"

namespace zk {
namespace {

// ExpectShared compares these two strings with the share request character for character, so a
// change of the game's wording has to be made here as well.
constexpr const char* kSubject = "Solve This If You Can";
constexpr const char* kText = "@Zerkamo4You - To my genius friends, Solve and open the Zerkamo";

// Checks a challenge from two sides: the board as grab saw it at the moment of capture, and the
// request that reached platform.share with the file it names.
class ChallengeE2E : public ResultsE2E {
protected:
    // What the last capture saw, with the board already checked as the picture wants it.
    void ExpectPictureBoard(const std::vector<std::string>& clues) {
        // back() on an empty vector is undefined, so this has to stop the helper first. It ends
        // only the helper; the calling test goes on.
        ASSERT_FALSE(grab.captures.empty());
        // The snapshot was taken inside CaptureFrame, while the board stood ready for the picture;
        // after the tap the panel is back and the live scene no longer shows this. The maps hold
        // just the names listed in ResultsE2E::SetUp, and at() throws for another name.
        const WatchedScreen::Seen& seen = grab.captures.back();
        EXPECT_EQ(seen.texts.at("LevelText"), "");
        EXPECT_EQ(seen.texts.at("TimerText"), "");
        EXPECT_EQ(seen.texts.at("CoinsText"), "");
        EXPECT_TRUE(seen.shown.at("PictureCaption"));
        EXPECT_TRUE(seen.shown.at("GameScreen"));
        EXPECT_TRUE(seen.shown.at("GameHud"));
        for (const char* hidden :
             {"Life1", "Life2", "Life3", "CoinIcon", "BackButton", "ResetButton", "HintButton",
              "EndGameSuccess", "HintResultScreen"}) {
            EXPECT_FALSE(seen.shown.at(hidden)) << hidden;
        }
        // Reads the clues from the snapshot, not from the live cells. Rows start four cells apart:
        // with a code of three digits the second row is ImageQ05 to ImageQ07.
        EXPECT_EQ(ShownClues(&seen.texts), clues);
    }
    // Expects exactly one request since the test began, so it cannot be called after a second
    // challenge.
    void ExpectShared() {
        ASSERT_EQ(platform.share.requests.size(), 1u);
        const ShareRequest& r = platform.share.requests[0];
        EXPECT_EQ(r.files, std::vector<std::string>{PicturePath()});
        EXPECT_EQ(r.subject, kSubject);
        EXPECT_EQ(r.text, kText);
        // A missing file reads as no bytes and leaves width and height at 0, so the size checks
        // fail for that too.
        const PngHeader h = ReadPngHeader(Picture());
        EXPECT_EQ(h.width, 720u);
        EXPECT_EQ(h.height, 1280u);
        EXPECT_EQ(h.bitDepth, 8);
        EXPECT_EQ(h.colourType, 2) << "RGB without alpha";
    }
    void ExpectFlagsClear() {
        EXPECT_FALSE(probe->ChallengeFriends());
        EXPECT_FALSE(probe->HintChallenge());
    }
};

TEST_F(ChallengeE2E, AfterAWinThePictureShowsTheLevelJustWon) {
    record().SetInt(EasyLevelKey, 12);
    Start("Easy");
    // Code and clues are read while level 12 is in play. The win stores 13 before the picture is
    // taken, so a picture made from the stored level would not match them.
    const std::string code = CodeText();
    const std::vector<std::string> clues = ShownClues();
    WinLevel();
    ASSERT_EQ(record().GetInt(EasyLevelKey), 13);

    game->Tap("ChallengeButton");
    Keep("challenge-win", true);
    ExpectShared();
    ExpectPictureBoard(clues);
    EXPECT_EQ(CodeText(), code);
    EXPECT_TRUE(game->Shown("EndGameSuccess"));
    EXPECT_FALSE(game->Shown("GameScreen"));
    EXPECT_FALSE(game->Shown("GameHud"));
    EXPECT_FALSE(game->Shown("PictureCaption"));
    ExpectFlagsClear();
    // Sharing does not move the level on: it stays 13, and NextLevelButton then opens 13, not 14.
    EXPECT_EQ(record().GetInt(EasyLevelKey), 13);

    game->Tap("NextLevelButton");
    EXPECT_EQ(game->TextOf("LevelText"), "Level : 13");
}

TEST_F(ChallengeE2E, TwoChallengesLeaveOnePictureFile) {
    Start("Beginner");
    WinLevel();
    game->Tap("ChallengeButton");
    ASSERT_EQ(platform.share.requests.size(), 1u);
    game->Tap("ChallengeButton");
    EXPECT_EQ(platform.share.requests.size(), 2u);
    EXPECT_EQ(grab.captures.size(), 2u);
    // Counts the folder's entries, a default iterator being the end. One entry after two captures
    // means that the second picture took the place of the first and nothing else was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(platform.cacheFolder),
                            std::filesystem::directory_iterator{}),
              1);
    EXPECT_TRUE(game->Shown("EndGameSuccess"));
}

TEST_F(ChallengeE2E, AfterABoughtHintThePictureShowsTheSkippedLevel) {
    record().SetInt(CoinsKey, 500);
    record().SetInt(InsaneLevelKey, 40);
    Start("Insane");
    const std::string code = CodeText();
    const std::vector<std::string> clues = ShownClues();
    game->Tap("HintButton");
    game->Tap("HintBuyButton");
    // Buying the hint already skips the level, 40 to 41, so here too the picture must come from
    // the board and not from the record.
    ASSERT_EQ(record().GetInt(InsaneLevelKey), 41);

    game->Tap("HintChallengeButton");
    Keep("challenge-hint", true);
    ExpectShared();
    ExpectPictureBoard(clues);
    EXPECT_EQ(CodeText(), code);
    EXPECT_TRUE(game->Shown("HintResultScreen"));
    EXPECT_FALSE(game->Shown("EndGameSuccess"));
    EXPECT_FALSE(game->Shown("GameScreen"));
    ExpectFlagsClear();

    // A later challenge from the success panel returns to the success panel.
    game->Tap("HintNextButton");
    WinLevel();
    game->Tap("ChallengeButton");
    EXPECT_TRUE(game->Shown("EndGameSuccess"));
    EXPECT_FALSE(game->Shown("HintResultScreen"));
}

TEST_F(ChallengeE2E, RightAfterTheWrapThePictureShowsTheLastLevel) {
    // The win wraps the stored level from 1227 to 1. Taking the stored level less one would give 0
    // here, which is why this case is tested apart from an ordinary win.
    record().SetInt(BeginnerLevelKey, 1227);
    Start("Beginner");
    const std::string code = CodeText();
    const std::vector<std::string> clues = ShownClues();
    WinLevel();
    ASSERT_EQ(record().GetInt(BeginnerLevelKey), 1);
    game->Tap("ChallengeButton");
    ExpectShared();
    ExpectPictureBoard(clues);
    EXPECT_EQ(CodeText(), code);
    EXPECT_TRUE(game->Shown("EndGameSuccess"));
}

// The picture cannot be saved: the panel comes back, nothing is shared, the player is told.
class FailedPictureE2E : public ChallengeE2E {
protected:
    // Needs a won level with its panel open and the cause of the failure already set. It ends on
    // the difficulty screen, so the level cannot be continued after it.
    void ChallengeFails(const char* keep = nullptr) {
        game->Tap("ChallengeButton");
        if (keep != nullptr) Keep(keep);
        EXPECT_TRUE(platform.share.requests.empty());
        EXPECT_TRUE(game->Shown("EndGameSuccess"));
        EXPECT_FALSE(game->Shown("GameScreen"));
        EXPECT_FALSE(game->Shown("PictureCaption"));
        EXPECT_TRUE(game->Shown("MessageScreen"));
        EXPECT_EQ(game->TextOf("MessageText"), "The picture could not be saved");
        EXPECT_EQ(platform.log.Count("Capture and share"), 1);
        ExpectFlagsClear();

        // The message lies over the success panel, and leaving through it must close both.
        game->Tap("MessageMenuButton");
        EXPECT_TRUE(game->Shown("DifficultyScreen"));
        EXPECT_FALSE(game->Shown("EndGameSuccess"));
        EXPECT_FALSE(game->Shown("MessageScreen"));
    }
};

TEST_F(FailedPictureE2E, OnAFullDisk) {
    Start("Beginner");
    WinLevel();
    platform.cache.simulateFullDisk = true;
    ChallengeFails("challenge-failed");
}

TEST_F(FailedPictureE2E, InACacheFolderThatCannotBeWritten) {
    Start("Beginner");
    WinLevel();
    // With a plain file at the folder's path, no picture can be created beneath it. The temporary
    // stream closes at the end of its statement, so the file is in place before the tap.
    std::filesystem::remove_all(platform.cacheFolder);
    std::ofstream(platform.cacheFolder) << "a file where the folder should be";
    ChallengeFails();
    std::filesystem::remove(platform.cacheFolder);
}

TEST_F(FailedPictureE2E, WhenTheFrameCannotBeRead) {
    Start("Easy");
    WinLevel();
    // The watched screen still notes the board, then returns no image, so the failure comes before
    // any encoding or writing.
    grab.failCapture = true;
    ChallengeFails();
}

// ChallengeFails does not fit here because it expects EndGameSuccess; after a hint the panel to
// come back is HintResultScreen.
TEST_F(FailedPictureE2E, AfterAHintTheHintResultComesBack) {
    record().SetInt(CoinsKey, 100);
    Start("Beginner");
    game->Tap("HintButton");
    game->Tap("HintBuyButton");
    platform.cache.simulateFullDisk = true;
    game->Tap("HintChallengeButton");
    EXPECT_TRUE(platform.share.requests.empty());
    EXPECT_TRUE(game->Shown("HintResultScreen"));
    EXPECT_TRUE(game->Shown("MessageScreen"));
    ExpectFlagsClear();
}

}  // namespace
}  // namespace zk

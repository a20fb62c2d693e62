/*
 * Checks which eighteen labels a level number fills, and with which digits, on a scene built as
 * text. A test loads the scene through the fixture, calls Write on the probe and reads the label
 * texts back through the game. Labels start as "-", so one that was left alone can be told from
 * one that got a digit.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/registry.h"
#include "platform/errors.h"
#include "platform/fakes/fakes.h"
#include "probes.h"

namespace zk {
namespace {

// The order matters: it is the order of the characters in Digits() and in the expected strings, so
// index 0 is a11, index 3 is q01 and index 6 is q05.
const std::vector<std::string> kWritten = {"a11", "a12", "a13", "q01", "q02", "q03",
                                           "q05", "q06", "q07", "q09", "q10", "q11",
                                           "q13", "q14", "q15", "q17", "q18", "q19"};
const std::vector<std::string> kUntouched = {"q04", "q08", "q12", "q16"};

// One label object per field, named as the field and reading "-"; `unbound` leaves one out.
std::string SceneXml(const std::string& unbound = {}) {
    std::vector<std::string> all = kWritten;
    all.insert(all.end(), kUntouched.begin(), kUntouched.end());
    std::ostringstream x;
    x << "<scene name=\"Levels\">\n<object name=\"GameScreen\" canvas=\"screen\">\n";
    for (const std::string& n : all) x << "  <object name=\"" << n << "\" text=\"-\"/>\n";
    x << "</object>\n<component type=\"GameScene\" on=\"GameScreen\">\n";
    for (const std::string& n : all) {
        // An unbound label loses just its binding; its object stays in the scene, so TextOf still
        // finds it and Digits() keeps its eighteen characters.
        if (n != unbound) x << "  <label field=\"" << n << "\" object=\"" << n << "\"/>\n";
    }
    x << "</component>\n</scene>\n";
    return x.str();
}

class GameSceneTest : public ::testing::Test {
protected:
    // The component types must be registered before the scene text names GameScene, and the probe
    // comes last because it wraps the component found in the loaded scene.
    void Load(const std::string& unbound = {}) {
        RegisterGameComponents(registry_);
        game_ = std::make_unique<HeadlessGame>(platform_, registry_);
        game_->engine().LoadSceneText(SceneXml(unbound), "levels.xml");
        game_->Frames(2);
        probe_ = std::make_unique<GameSceneProbe>(game_->engine().Find<GameScene>("GameScene"));
    }
    // The eighteen written labels as one string.
    std::string Digits() {
        std::string s;
        for (const std::string& n : kWritten) s += game_->TextOf(n);
        return s;
    }

    HeadlessPlatform platform_;
    ComponentRegistry registry_;
    std::unique_ptr<HeadlessGame> game_;
    std::unique_ptr<GameSceneProbe> probe_;
};

TEST_F(GameSceneTest, NothingChoosesALevelByItself) {
    Load();
    EXPECT_EQ(probe_->Level(), 0);
    EXPECT_EQ(Digits(), std::string(18, '-'));
}

TEST_F(GameSceneTest, LevelsOutsideTheTableWriteNothing) {
    Load();
    // Level 530 is written in a later test, so 531 is the first value past the upper end, as 0 is
    // the first below level 1.
    for (int level : {0, -1, 531, 532, INT_MIN, INT_MAX}) {
        probe_->Write(level);
        EXPECT_EQ(Digits(), std::string(18, '-')) << "level " << level;
    }
    probe_->Write(2);
    const std::string two = Digits();
    probe_->Write(531);
    EXPECT_EQ(Digits(), two);
}

TEST_F(GameSceneTest, LevelOneWritesItsEighteenDigitsInOrder) {
    Load();
    probe_->Write(1);
    const std::vector<std::string> expected = {"2", "6", "1", "2", "3", "7", "7", "0", "6",
                                               "1", "0", "2", "5", "0", "3", "3", "5", "2"};
    for (std::size_t i = 0; i < kWritten.size(); ++i) {
        EXPECT_EQ(game_->TextOf(kWritten[i]), expected[i]) << kWritten[i];
    }
    for (const std::string& n : kUntouched) EXPECT_EQ(game_->TextOf(n), "-") << n;
}

TEST_F(GameSceneTest, LeadingZeroIsAnOrdinaryDigit) {
    Load();
    probe_->Write(2);
    EXPECT_EQ(game_->TextOf("a11"), "0");
    EXPECT_EQ(Digits(), "089038497918724391");
}

TEST_F(GameSceneTest, LevelFifteenShowsTheCodeAsItsFirstClue) {
    Load();
    probe_->Write(15);
    EXPECT_EQ(Digits(), "631631325196079517");
}

TEST_F(GameSceneTest, LaterCallOverwritesEveryLabel) {
    Load();
    probe_->Write(423);
    const std::string first = Digits();
    EXPECT_EQ(first, "628629542892194052");
    probe_->Write(530);
    EXPECT_EQ(Digits(), "531135104385082243");
    probe_->Write(26);
    EXPECT_EQ(Digits(), "452498127204931539");
    // Levels 423 and 432 hold the same eighteen digits, so the string left by 26 must be fully
    // replaced to match the first one again.
    probe_->Write(432);
    EXPECT_EQ(Digits(), first);
}

TEST_F(GameSceneTest, UnboundLabelEndsTheWriteThere) {
    // q06 is the eighth name in kWritten, so seven digits of level 1 are written and eleven dashes
    // remain: 7 + 11 = 18.
    Load("q06");
    EXPECT_THROW(probe_->Write(1), MissingReference);
    // a11..q05 written, q06 onward untouched.
    EXPECT_EQ(Digits(), "2612377" + std::string(11, '-'));
}

}  // namespace
}  // namespace zk

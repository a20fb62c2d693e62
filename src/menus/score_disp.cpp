/*
 * Fills a score table from the saved record and puts a banner ad with it. ShowScore does all of
 * the work on each call: banner first, then buttons, then one table row per difficulty and the
 * coins. The banner is held in keptBanner, which the show and close handlers test first, so they
 * do nothing before one has been requested.
 */
#include "menus/score_disp.h"

#include <string>

#include "platform/saturating.h"
#include "record/saved_record.h"

namespace zk {

void ScoreDisp::Describe(Fields<ScoreDisp>& f) {
    for (int row = 2; row <= 5; ++row) {
        for (int column = 2; column <= 5; ++column) {
            // Builds the scene's label names from the cell position: row 3, column 4 is scrr3c4,
            // kept at index 1 * 4 + 2 = 6.
            f.Label("scrr" + std::to_string(row) + "c" + std::to_string(column), &ScoreDisp::scrr,
                    CellIndex(row, column));
        }
    }
    f.Label("scrr6c3", &ScoreDisp::scrr6c3);
    f.Object("shareBtn", &ScoreDisp::shareBtn);
    f.Object("backBtn", &ScoreDisp::backBtn);
    f.Object("dnldTxt", &ScoreDisp::dnldTxt);
    f.Handler("ShowScore", &ScoreDisp::ShowScore);
    f.Handler("ShowBannerAd", &ScoreDisp::ShowBannerAd);
    f.Handler("CloseBannerAds", &ScoreDisp::CloseBannerAds);
}

void ScoreDisp::ShowScore() {
    RequestBanner();
    ShowBannerAd();
    shareBtn.Show();
    backBtn.Show();
    dnldTxt.Hide();
    StoredSettings& s = Record();
    for (int row = 2; row <= 5; ++row) {
        const DifficultyKeys& keys = kDifficultyKeys[static_cast<std::size_t>(row - 2)];
        // Cleared for each row, so a difficulty with no levels passed shows 0 and not the previous
        // row's average.
        scrTime = 0;
        // The stored level is one ahead of the levels passed. A stored 6 with a total time of 250
        // gives 5 levels and an average of 50; the division drops fractions.
        scrLvl = SaturatingAdd(s.GetInt(keys.level), -1);
        Cell(row, 2).SetText(std::to_string(scrLvl));
        if (scrLvl >= 1) scrTime = s.GetInt(keys.totalTime) / scrLvl;
        Cell(row, 3).SetText(std::to_string(scrTime));
        Cell(row, 4).SetText(std::to_string(s.GetInt(keys.bestTime)));
        Cell(row, 5).SetText(std::to_string(s.GetInt(keys.totalScore)));
    }
    scrr6c3.SetText(std::to_string(s.GetInt(CoinsKey)));
}

void ScoreDisp::RequestBanner() {
    keptBanner = Banners().CreateBottomBanner(Config().Get("BannerAdUnitId"));
    keptBanner->Load(AdRequest{});
}

void ScoreDisp::ShowBannerAd() {
    if (keptBanner) keptBanner->Show();
}

void ScoreDisp::CloseBannerAds() {
    if (keptBanner) keptBanner->Destroy();
}

}  // namespace zk

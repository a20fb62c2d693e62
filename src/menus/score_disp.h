#pragma once

#include <array>
#include <memory>

#include "platform/component.h"

namespace zk {

// The score board: per difficulty the levels passed, average and best seconds and total
// score, and the coin balance, read from the saved record each time it opens; a bottom banner
// while it is open.
class ScoreDisp : public SceneComponent {
public:
    static void Describe(Fields<ScoreDisp>& f);

    void ShowScore();
    void ShowBannerAd();
    void CloseBannerAds();

private:
    friend class ScoreDispProbe;

    void RequestBanner();
    // scrr's index of the cell in rows 2..5, columns 2..5.
    static std::size_t CellIndex(int row, int column) {
        return static_cast<std::size_t>(row - 2) * 4 + static_cast<std::size_t>(column - 2);
    }
    const UiText& Cell(int row, int column) const { return scrr[CellIndex(row, column)]; }

    std::array<UiText, 16> scrr;  // scrr2c2..scrr5c5, row by row
    UiText scrr6c3;
    std::int32_t scrTime = 0;
    std::int32_t scrLvl = 0;
    std::shared_ptr<BannerAd> keptBanner;
    ObjectRef shareBtn;
    ObjectRef backBtn;
    ObjectRef dnldTxt;
};

}  // namespace zk

#pragma once

#include <array>
#include <string_view>

#include "platform/component.h"

namespace zk {

// The theme shop on the background object: eighteen colours in three groups, preview, lock
// icons, purchase for coins, apply, the fallback to slot 15 once the current colour expires, and
// the mark on the colour in use.
class ThemeSelection : public SceneComponent {
public:
    static void Describe(Fields<ThemeSelection>& f);

    void OnStart() override;

    // Colour buttons: a preview of the slot, the selected-slot label, the group's button set.
    void Theme1C1() { PickSlot(1); }
    void Theme1C2() { PickSlot(2); }
    void Theme1C3() { PickSlot(3); }
    void Theme1C4() { PickSlot(4); }
    void Theme1C5() { PickSlot(5); }
    void Theme1C6() { PickSlot(6); }
    void Theme2C1() { PickSlot(7); }
    void Theme2C2() { PickSlot(8); }
    void Theme2C3() { PickSlot(9); }
    void Theme2C4() { PickSlot(10); }
    void Theme2C5() { PickSlot(11); }
    void Theme2C6() { PickSlot(12); }
    void Theme3C1() { PickSlot(13); }
    void Theme3C2() { PickSlot(14); }
    void Theme3C3() { PickSlot(15); }
    void Theme3C4() { PickSlot(16); }
    void Theme3C5() { PickSlot(17); }
    void Theme3C6() { PickSlot(18); }
    void PickSlot(int slot);
    void SetTheme1Screen() { SetThemeScreen(1); }
    void SetTheme2Screen() { SetThemeScreen(2); }
    void SetTheme3Screen() { SetThemeScreen(3); }
    void BuyGoldTheme();
    void ApplyTheme();
    void GoBack();
    // The shop's own look: the mark on the swatch of the colour in use.
    void MarkThemeInUse();

private:
    friend class ThemeSelectionProbe;

    void ThemePickUp();
    void ThemeValidityCheck();
    // The button set of group 1, 2 or 3 for the expiry key of the picked slot.
    void Selection1Btns(std::string_view expiryKey) { SelectionBtns(1, expiryKey); }
    void Selection2Btns(std::string_view expiryKey) { SelectionBtns(2, expiryKey); }
    void Selection3Btns(std::string_view expiryKey) { SelectionBtns(3, expiryKey); }
    void SelectionBtns(int group, std::string_view expiryKey);
    void SetThemeScreen(int group);
    void SetThemeExpiry(int slot);

    std::array<MaterialRef, 18> thm;  // thm1c1..thm3c6 in slot order
    ObjectRef msgScreen;
    std::array<ObjectRef, 3> themeScn;  // themeScn1..themeScn3
    UiText msgText;
    UiText newTheme;      // the selected-slot label, as the colour buttons write it
    UiText OkTransition;  // the reward-kind label
    UiText newtheme;      // the selected-slot label, as purchase and apply read it
    std::int32_t bkTheme = 0;
    std::array<ObjectRef, 18> lock;                       // lock11..lock36 in slot order
    std::array<ObjectRef, 3> watchBtn, buyBtn, applyBtn;  // T1WatchBtn.., T1BuyBtn.., T1ApplyBtn..
    std::array<UiText, 3> header;                         // T1Header..T3Header
    std::array<ObjectRef, 18> inUse;                      // inUse11..inUse36 in slot order
};

}  // namespace zk

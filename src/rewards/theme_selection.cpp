/*
 * Colour buttons preview a slot by changing only the object's material, while the saved record
 * keeps the colour really chosen. Buying and applying write the slot to the record, and
 * ThemePickUp repaints from it, which is also how a preview is undone. Each repaint first checks
 * the expiry and may move the record to the fallback slot, so a purchase must store its new expiry
 * before repainting. Slots run from 1 to 18 in three groups of six, and arrays are indexed by slot
 * minus one.
 */
#include "rewards/theme_selection.h"

#include <string>

#include "platform/text_number.h"
#include "record/saved_record.h"
#include "rewards/theme_slots.h"

namespace zk {

namespace {

// Slot 15 gives 14 / 6 + 1 = 3 and 14 % 6 + 1 = 3, so the suffix is "3c3". Subtracting one first
// keeps slot 6 in group 1.
std::string SlotSuffix(int slot) {
    return std::to_string((slot - 1) / 6 + 1) + "c" + std::to_string((slot - 1) % 6 + 1);
}

}  // namespace

void ThemeSelection::Describe(Fields<ThemeSelection>& f) {
    for (int slot = 1; slot <= kThemeSlots; ++slot) {
        const auto i = static_cast<std::size_t>(slot - 1);
        f.Material("thm" + SlotSuffix(slot), &ThemeSelection::thm, i);
        // Group, then colour within the group: "lock23", "inUse23".
        const std::string cell =
            std::to_string((slot - 1) / 6 + 1) + std::to_string((slot - 1) % 6 + 1);
        f.Object("lock" + cell, &ThemeSelection::lock, i);
        f.Object("inUse" + cell, &ThemeSelection::inUse, i);
    }
    f.Object("msgScreen", &ThemeSelection::msgScreen);
    for (std::size_t g = 0; g < 3; ++g) {
        const std::string n = std::to_string(g + 1);
        f.Object("themeScn" + n, &ThemeSelection::themeScn, g);
        f.Object("T" + n + "WatchBtn", &ThemeSelection::watchBtn, g);
        f.Object("T" + n + "BuyBtn", &ThemeSelection::buyBtn, g);
        f.Object("T" + n + "ApplyBtn", &ThemeSelection::applyBtn, g);
        f.Label("T" + n + "Header", &ThemeSelection::header, g);
    }
    f.Label("msgText", &ThemeSelection::msgText);
    // newTheme and newtheme are separate fields bound to names that differ only in case, so the
    // spelling matters here.
    f.Label("newTheme", &ThemeSelection::newTheme);
    f.Label("OkTransition", &ThemeSelection::OkTransition);
    f.Label("newtheme", &ThemeSelection::newtheme);
    f.Handler("Theme1C1", &ThemeSelection::Theme1C1);
    f.Handler("Theme1C2", &ThemeSelection::Theme1C2);
    f.Handler("Theme1C3", &ThemeSelection::Theme1C3);
    f.Handler("Theme1C4", &ThemeSelection::Theme1C4);
    f.Handler("Theme1C5", &ThemeSelection::Theme1C5);
    f.Handler("Theme1C6", &ThemeSelection::Theme1C6);
    f.Handler("Theme2C1", &ThemeSelection::Theme2C1);
    f.Handler("Theme2C2", &ThemeSelection::Theme2C2);
    f.Handler("Theme2C3", &ThemeSelection::Theme2C3);
    f.Handler("Theme2C4", &ThemeSelection::Theme2C4);
    f.Handler("Theme2C5", &ThemeSelection::Theme2C5);
    f.Handler("Theme2C6", &ThemeSelection::Theme2C6);
    f.Handler("Theme3C1", &ThemeSelection::Theme3C1);
    f.Handler("Theme3C2", &ThemeSelection::Theme3C2);
    f.Handler("Theme3C3", &ThemeSelection::Theme3C3);
    f.Handler("Theme3C4", &ThemeSelection::Theme3C4);
    f.Handler("Theme3C5", &ThemeSelection::Theme3C5);
    f.Handler("Theme3C6", &ThemeSelection::Theme3C6);
    f.Handler("SetTheme1Screen", &ThemeSelection::SetTheme1Screen);
    f.Handler("SetTheme2Screen", &ThemeSelection::SetTheme2Screen);
    f.Handler("SetTheme3Screen", &ThemeSelection::SetTheme3Screen);
    f.Handler("BuyGoldTheme", &ThemeSelection::BuyGoldTheme);
    f.Handler("ApplyTheme", &ThemeSelection::ApplyTheme);
    f.Handler("GoBack", &ThemeSelection::GoBack);
    f.Handler("MarkThemeInUse", &ThemeSelection::MarkThemeInUse);
}

void ThemeSelection::OnStart() { ThemePickUp(); }

void ThemeSelection::ThemeValidityCheck() {
    bkTheme = Record().GetInt(ThemeKey);
    // The range is tested first, so that a key is looked up only for a real slot; a stored 0
    // passes through unchanged.
    if (bkTheme >= 1 && bkTheme <= kThemeSlots &&
        SlotExpired(Record(), LocalClock(), ThemeExpiryKeyOf(bkTheme))) {
        bkTheme = kFallbackSlot;
        // The fallback is written to the record as well, so other readers of ThemeKey see it too.
        // If slot 15 itself has expired, it is simply replaced by itself.
        Record().SetInt(ThemeKey, kFallbackSlot);
    }
}

void ThemeSelection::ThemePickUp() {
    // Must run before the paint, since it loads bkTheme and may change it.
    ThemeValidityCheck();
    if (bkTheme >= 1 && bkTheme <= kThemeSlots) {
        Self().SetMaterial(thm[static_cast<std::size_t>(bkTheme - 1)].Get());
    }
}

void ThemeSelection::PickSlot(int slot) {
    // There is no range check here: the slot must be 1..18, as the colour buttons pass it. The
    // record is not touched, so this is a preview only.
    Self().SetMaterial(thm[static_cast<std::size_t>(slot - 1)].Get());
    newTheme.SetText(std::to_string(slot));
    const std::string_view key = ThemeExpiryKeyOf(slot);
    // Slots 1 to 6 give 1, 7 to 12 give 2, and 13 to 18 reach the default branch.
    switch ((slot - 1) / 6 + 1) {
        case 1:
            Selection1Btns(key);
            break;
        case 2:
            Selection2Btns(key);
            break;
        default:
            Selection3Btns(key);
            break;
    }
}

void ThemeSelection::SelectionBtns(int group, std::string_view expiryKey) {
    const auto g = static_cast<std::size_t>(group - 1);
    // A slot that is still usable needs no second purchase, so it offers only the apply button;
    // otherwise the video and coin buttons appear.
    if (SlotUsable(Record(), LocalClock(), expiryKey)) {
        header[g].SetText("");
        applyBtn[g].Show();
        watchBtn[g].Hide();
        buyBtn[g].Hide();
    } else {
        header[g].SetText("Purchasing Options");
        applyBtn[g].Hide();
        watchBtn[g].Show();
        buyBtn[g].Show();
    }
}

void ThemeSelection::SetThemeScreen(int group) {
    const auto g = static_cast<std::size_t>(group - 1);
    for (int colour = 1; colour <= 6; ++colour) {
        // Group 2 with colour 3 gives 6 * 1 + 3 = slot 9, whose icon is lock[8].
        const int slot = 6 * (group - 1) + colour;
        lock[static_cast<std::size_t>(slot - 1)].SetShown(
            SlotExpired(Record(), LocalClock(), ThemeExpiryKeyOf(slot)));
    }
    // No colour is picked yet when a group opens, so its buttons stay hidden until PickSlot shows
    // the right ones.
    buyBtn[g].Hide();
    watchBtn[g].Hide();
    applyBtn[g].Hide();
    header[g].SetText("");
}

void ThemeSelection::SetThemeExpiry(int slot) { SetSlotExpiry(Record(), LocalClock(), slot); }

void ThemeSelection::BuyGoldTheme() {
    OkTransition.SetText("3");
    const std::int32_t coins = Record().GetInt(CoinsKey);
    // 99 coins are refused, while exactly 100 are enough and leave a balance of 0.
    if (coins <= 99) {
        msgText.SetText("You do not have enough Gold Coins");
    } else {
        msgText.SetText("Theme successfully loaded");
        Record().SetInt(CoinsKey, coins - 100);
        const std::int32_t slot = ParseLabelNumber(newtheme.Text());
        Record().SetInt(ThemeKey, slot);
        // Has to come before ThemePickUp below, which would still see the old expiry and switch
        // the new purchase to the fallback slot.
        SetThemeExpiry(slot);
    }
    // After a refused purchase this replaces the preview with the stored colour; after a
    // successful one it paints the new slot.
    ThemePickUp();
    msgScreen.Show();
    for (const ObjectRef& screen : themeScn) screen.Hide();
}

// Only the record changes here. The next ThemePickUp paints the slot after checking its expiry.
void ThemeSelection::ApplyTheme() { Record().SetInt(ThemeKey, ParseLabelNumber(newtheme.Text())); }

// Drops a preview by repainting from the record.
void ThemeSelection::GoBack() { ThemePickUp(); }

void ThemeSelection::MarkThemeInUse() {
    const std::int32_t current = Record().GetInt(ThemeKey);
    for (int slot = 1; slot <= kThemeSlots; ++slot) {
        // Every mark is set on each call, so the previous one disappears; a stored 0 matches no
        // slot and hides them all.
        inUse[static_cast<std::size_t>(slot - 1)].SetShown(slot == current);
    }
}

}  // namespace zk

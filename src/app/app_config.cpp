/*
 * Keeps named settings in a map that the constructor fills; an override replaces a value but
 * cannot add a name, so the set of names stays fixed, and reading an unknown name gives an empty
 * string.
 */
#include "app/app_config.h"

namespace zk {

DefaultAppConfig::DefaultAppConfig() {
    values_ = {
        {"AdAppId", "zerkamo-desktop-app"},
        {"RewardedAdUnitId", "zerkamo-rewarded"},
        {"LivesRewardedAdUnitId", "zerkamo-lives-rewarded"},
        {"BannerAdUnitId", "zerkamo-banner"},
        {"StoreLink", "https://play.google.com/store/apps/details?id=com.zerkamo.game"},
        {"SocialLink", "https://www.facebook.com/Zerkamo4You"},
        {"PhotoLink", "https://www.instagram.com/zerkamo4you"},
        {"MessageLink", "https://twitter.com/Zerkamo4You"},
        {"VideoLink", "https://www.youtube.com/@Zerkamo4You"},
    };
}

std::string DefaultAppConfig::Get(std::string_view name) {
    // The map's std::less<> comparator accepts a string_view directly, so no temporary string is
    // built.
    auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second;
}

bool DefaultAppConfig::Override(const std::string& name, const std::string& value) {
    auto it = values_.find(name);
    if (it == values_.end()) return false;
    it->second = value;
    return true;
}

}  // namespace zk

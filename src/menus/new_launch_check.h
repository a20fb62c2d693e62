#pragma once

#include "platform/component.h"

namespace zk {

// The main menu: writes the first-launch defaults once, lets the stored sound setting mute its
// sound source, shows the version, and opens the tutorial and the links.
class NewLaunchCheck : public SceneComponent {
public:
    static void Describe(Fields<NewLaunchCheck>& f);

    void OnStart() override;

    void CheckAudio();
    void ClickSound();
    void TestMute();
    void HowToPlay();
    void RateUsBtn();
    void SocialPageOpen();
    void PhotoPageOpen();
    void MessagePageOpen();
    void LearnToPlay();

private:
    friend class NewLaunchCheckProbe;

    void NewLaunch1();
    void OpenLink(std::string_view name);

    SoundSource adoSrc;
    ClipRef aClip1;
    ObjectRef cv1;
    UiText appVersion;
};

}  // namespace zk

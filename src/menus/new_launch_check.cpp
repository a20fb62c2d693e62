/*
 * Runs the main menu. On start it looks for the first-launch marker in the record and, when it is
 * missing, fills the record with its starting values and shows cv1. Only then does it set the
 * sound source's mute from the stored setting, so a first launch already obeys the value just
 * written. The link buttons share one helper that turns a config name into an address for the app
 * service to open.
 */
#include "menus/new_launch_check.h"

#include "record/date_time_text.h"
#include "record/saved_record.h"

namespace zk {

void NewLaunchCheck::Describe(Fields<NewLaunchCheck>& f) {
    f.Sound("adoSrc", &NewLaunchCheck::adoSrc);
    f.Clip("aClip1", &NewLaunchCheck::aClip1);
    f.Object("cv1", &NewLaunchCheck::cv1);
    f.Label("appVersion", &NewLaunchCheck::appVersion);
    f.Handler("CheckAudio", &NewLaunchCheck::CheckAudio);
    f.Handler("ClickSound", &NewLaunchCheck::ClickSound);
    f.Handler("TestMute", &NewLaunchCheck::TestMute);
    f.Handler("HowToPlay", &NewLaunchCheck::HowToPlay);
    f.Handler("RateUsBtn", &NewLaunchCheck::RateUsBtn);
    f.Handler("SocialPageOpen", &NewLaunchCheck::SocialPageOpen);
    f.Handler("PhotoPageOpen", &NewLaunchCheck::PhotoPageOpen);
    f.Handler("MessagePageOpen", &NewLaunchCheck::MessagePageOpen);
    f.Handler("LearnToPlay", &NewLaunchCheck::LearnToPlay);
}

void NewLaunchCheck::OnStart() {
    if (!Record().HasKey(FirstLaunchMarkerKey)) NewLaunch1();
    CheckAudio();
    appVersion.SetText("Ver: " + App().Version());
}

// Goes through the whole key table and writes each entry without checking for an existing value,
// so it must run only while the marker is absent.
void NewLaunchCheck::NewLaunch1() {
    StoredSettings& s = Record();
    // One transaction: a stop half-way must not leave the marker without the rest.
    RecordBatch batch(s);
    for (const RecordKey& k : kRecordKeys) {
        switch (k.first) {
            case FirstValue::Number:
                s.SetInt(k.key, k.number);
                break;
            case FirstValue::EmptyText:
                s.SetString(k.key, "");
                break;
            case FirstValue::LaunchMoment:
                // The launch moment is stored as text made from the local clock at the time of
                // writing.
                s.SetString(k.key, FormatDateTime(LocalClock().Now()));
                break;
            case FirstValue::FixedText:
                s.SetString(k.key, k.text);
                break;
        }
    }
    // The values are committed before cv1 appears.
    batch.Commit();
    cv1.Show();
}

// Only a stored 1 leaves the sound on; 0 or any other number mutes it.
void NewLaunchCheck::CheckAudio() { adoSrc.SetMute(Record().GetInt(SoundKey) != 1); }

void NewLaunchCheck::ClickSound() { adoSrc.PlayOneShot(aClip1.Get()); }

// Flips the source alone and leaves the record untouched, so the next CheckAudio puts the stored
// choice back.
void NewLaunchCheck::TestMute() { adoSrc.SetMute(!adoSrc.Mute()); }

void NewLaunchCheck::HowToPlay() { Scenes().LoadScene("HowToPlay"); }

void NewLaunchCheck::OpenLink(std::string_view name) { App().OpenUrl(Config().Get(name)); }

void NewLaunchCheck::RateUsBtn() { OpenLink("StoreLink"); }
void NewLaunchCheck::SocialPageOpen() { OpenLink("SocialLink"); }
void NewLaunchCheck::PhotoPageOpen() { OpenLink("PhotoLink"); }
void NewLaunchCheck::MessagePageOpen() { OpenLink("MessageLink"); }
void NewLaunchCheck::LearnToPlay() { OpenLink("VideoLink"); }

}  // namespace zk

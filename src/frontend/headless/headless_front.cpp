/*
 * Runs the game without a display by giving the host scripted, silent or logging services in place
 * of real devices. The constructor fills gaps in the setup, bundles the services and builds the
 * host on them; the host then calls back here around each frame and to draw.
 */
#include "frontend/headless/headless_front.h"

namespace zk {

void LoggingShareSheet::Share(const ShareRequest& request) {
    // Counted before the log check, so the count is right even without a log.
    ++shared;
    if (log_ == nullptr) return;
    std::string line = "share: subject \"" + request.subject + "\", text \"" + request.text + "\"";
    for (const std::string& f : request.files) line += ", file " + f;
    log_->Log(line);
}

void LoggingApp::OpenUrl(const std::string& url) {
    if (log_ != nullptr) log_->Log("open link: " + url);
}

HeadlessSetup HeadlessFront::WithStandIns(HeadlessSetup setup, StoredSettings& record,
                                          DiagnosticLog& log, AppConfig& config) {
    if (setup.record == nullptr) setup.record = &record;
    if (setup.log == nullptr) setup.log = &log;
    if (setup.config == nullptr) setup.config = &config;
    return setup;
}

HeadlessFront::HeadlessFront(const ComponentRegistry& registry, HeadlessSetup setup)
    : setup_(WithStandIns(std::move(setup), memoryRecord_, quietLog_, emptyConfig_)),
      local_(setup_),
      clock_(setup_.clockStart),
      frameTime_(static_cast<float>(setup_.dt)),
      share_(setup_.log),
      app_(setup_.log, setup_.version),
      screen_(std::make_unique<SoftwareScreen>()),
      grab_(host_) {
    const Services s = local_.With(setup_, DeviceServices{.clock = clock_,
                                                          .touch = touch_,
                                                          .frameTime = frameTime_,
                                                          .sound = sound_,
                                                          .screenGrab = grab_,
                                                          .shareSheet = share_,
                                                          .app = app_,
                                                          .notice = notice_});
    host_ = std::make_unique<Host>(s, local_.events, *this, registry, setup_.sceneDir);
    touches_ = std::make_unique<TouchDriver>(*host_, touch_);
    touches_->takes = [this](TouchPhase phase, Vec2 at) { return local_.VideoTakes(phase, at); };
}

HeadlessFront::~HeadlessFront() {
    // The game before the services it uses.
    touches_.reset();
    // Reset by hand because grab_ is declared after host_: left to member order, it would be
    // destroyed before the host that was given it.
    host_.reset();
}

// Videos and notices age by the frame's dt, not by real time, so a run does not depend on the
// machine's speed.
void HeadlessFront::BeforeFrame(float dt) {
    local_.videos.Tick(dt);
    notice_.Tick(dt);
    touch_.NextFrame();
}

void HeadlessFront::Draw(const Scene& scene) {
    // The overlays are part of the signature below, so a notice that appears over an unchanged
    // scene still causes a redraw.
    overlays_ = local_.Over(&notice_, scene);
    screen_->SetOverlays(overlays_);
    // The window's rule: a picture equal to the one drawn last is not drawn again.
    if (redraw_.Due(FrameSignature(scene, overlays_))) screen_->Draw(scene);
}

bool HeadlessFront::Screenshot(const std::string& path, std::string& error) {
    // With --frames 0 nothing has been drawn yet, so the loaded scene is drawn here first.
    if (screen_->FramesDrawn() == 0 && GetEngine().HasScene()) Draw(GetEngine().CurrentScene());
    return screen_->SavePng(path, &error);
}

}  // namespace zk

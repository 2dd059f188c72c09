#include "engine/services/VideoClip.h"

#include <cmath>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {
namespace {

constexpr Color kPale{0.94f, 0.98f, 0.95f, 1.0f};
constexpr float kBarWidth = 4.6f;  // units, the progress bar at its end

}  // namespace

VideoClip& VideoClip::Open(World& world, bool fails, RewardedVideo::Done done) {
    RegisterScreenTypes();
    Object& screen = OpenScreen(world, "VideoClip", {0.04f, 0.12f, 0.14f, 1.0f});
    VideoClip& clip = screen.Add<VideoClip>();
    clip.fails = fails;
    clip.done_ = std::move(done);

    // The clip itself: a pond glowing at dusk.
    Object& stage = world.CreateObject("Stage", &screen);
    stage.SetLocalPosition(Vec2{0.0f, 0.4f});
    AddPicture(stage, "Glow", {0.0f, 0.0f}, "ring", {3.2f, 3.2f}, {0.55f, 0.95f, 0.8f, 0.6f})
        .Add<Animator>()
        .clip = "ripple";
    AddPicture(stage, "Pad", {0.0f, -0.3f}, "lily_pad", {1.6f, 1.6f}, {0.5f, 0.84f, 0.48f, 1.0f}).Add<Animator>().clip = "bob";
    AddPicture(stage, "Star", {1.3f, 1.3f}, "star", {0.9f, 0.9f}).Add<Animator>().clip = "pulse";
    AddPicture(stage, "Coin", {-1.35f, 1.1f}, "coin", {0.9f, 0.9f}).Add<Animator>().clip = "spin";
    AddLabel(stage, "Title", {0.0f, -2.4f}, fails ? "This video could not be played" : "The meadow pond awaits",
             fails ? 34.0f : 40.0f, kPale);
    if (!fails) AddLabel(stage, "Line", {0.0f, -3.05f}, "New friends swim there every day", 30.0f, {0.7f, 0.9f, 0.85f, 1});

    clip.countdown_ = &AddLabel(screen, "Countdown", {-2.5f, 4.35f}, "", 30.0f, kPale);
    clip.countdown_->align = "left";
    Object& skip = AddPicture(screen, "Skip", {1.85f, 4.35f}, "button_wide_alt", {0.45f, 0.45f});
    Collider& hit = skip.Add<Collider>();
    hit.box = true;
    hit.size = {3.1f, 1.0f};
    TextLabel& skipText = AddLabel(skip, "Label", {}, "Skip", 70.0f, kPale);
    skipText.order = 1;
    clip.skip_ = &skip;

    AddPicture(screen, "Track", {0.0f, -4.55f}, "overlay", {kBarWidth, 0.08f}, {1, 1, 1, 0.2f});
    clip.progress_ = &AddPicture(screen, "Progress", {-kBarWidth * 0.5f, -4.55f}, "overlay", {0.0f, 0.08f},
                                 {0.55f, 0.95f, 0.8f, 1.0f});
    clip.ShowSecondsLeft();
    return clip;
}

void VideoClip::Play() {
    elapsed += dt();
    if (input().back() || (skip_ && Tapped(*skip_))) return End(VideoResult::Skipped);
    if (fails) {
        if (elapsed >= kFailAfter) End(VideoResult::Failed);
        return;
    }
    if (elapsed >= kLength) return End(VideoResult::Finished);
    ShowSecondsLeft();
    if (Object* bar = progress_.get()) {
        float done = float(elapsed / kLength) * kBarWidth;
        bar->SetLocalScale(Vec2{done, 0.08f});
        bar->SetLocalPosition(Vec2{-kBarWidth * 0.5f + done * 0.5f, -4.55f});
    }
}

void VideoClip::ShowSecondsLeft() {
    if (fails || !countdown_) {
        if (countdown_) countdown_->text.clear();
        return;
    }
    int left = int(std::ceil(kLength - elapsed));
    if (left == secondsShown_) return;
    secondsShown_ = left;
    countdown_->text = "Reward in " + std::to_string(left);
}

void VideoClip::End(VideoResult result) {
    if (!enabled) return;
    enabled = false;
    CloseScreen(object());
    if (done_) world().mailbox().Post([done = std::move(done_), result] { done(result); });
}

}  // namespace eng

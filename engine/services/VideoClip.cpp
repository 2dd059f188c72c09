/*
 * Open clones the prefab, links the children it finds and draws the first countdown; Play then
 * advances the clip by the frame time until End closes it. Every ending in Play goes through End,
 * which turns the behaviour off and posts the result. Children missing from the prefab are passed
 * over, but without a VideoClip on its root the video fails at once.
 */
#include "engine/services/VideoClip.h"

#include <cmath>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

VideoClip* VideoClip::Open(World& world, bool fails, RewardedVideo::Done done) {
    RegisterScreenTypes();
    Object* screen = OpenScreenFromPrefab(world, kPrefab);
    VideoClip* clip = screen != nullptr ? screen->Get<VideoClip>() : nullptr;
    if (clip == nullptr) {
        // Without the game's clip there is nothing to watch: the video fails.
        world.log().Write(std::string("video: the content has no prefab \"") + kPrefab + "\" with a VideoClip");
        if (screen != nullptr) CloseScreen(*screen);
        if (done) world.mailbox().Post([done = std::move(done)] { done(VideoResult::Failed); });
        return nullptr;
    }
    clip->fails = fails;
    clip->done_ = std::move(done);
    if (Object* ready = screen->Find("Ready")) ready->SetActive(!fails);
    if (Object* failed = screen->Find("Failed")) failed->SetActive(fails);
    if (Object* countdown = screen->Find("Countdown")) {
        clip->countdown_ = countdown->Get<TextLabel>();
        // Kept apart because the label's own text loses its {seconds} at the first update.
        if (clip->countdown_) clip->countdownText_ = clip->countdown_->text;
    }
    clip->skip_ = screen->Find("Skip");
    clip->progress_ = screen->Find("Progress");
    if (Object* track = screen->Find("Track")) {
        // The position is the track's centre: at x 0 with width 4 the left edge is -2.
        clip->trackStart_ = track->localPosition().x - track->localScale().x * 0.5f;
        clip->trackWidth_ = track->localScale().x;
    }
    clip->ShowSecondsLeft();
    return clip;
}

void VideoClip::Play() {
    elapsed += dt();
    // Tested before the time, so a skip on the very frame the clip would finish still counts as a
    // skip.
    if (input().back() || (skip_ && Tapped(*skip_))) return End(VideoResult::Skipped);
    if (fails) {
        if (elapsed >= kFailAfter) End(VideoResult::Failed);
        return;
    }
    if (elapsed >= kLength) return End(VideoResult::Finished);
    ShowSecondsLeft();
    if (Object* bar = progress_.get()) {
        // The bar grows about its centre, so it moves right by half its width to keep its left
        // edge still. With a track from -2 to 2, at 2.5 of 5 seconds the bar is 2 wide and centred
        // on -1.
        float done = float(elapsed / kLength) * trackWidth_;
        Vec3 at = bar->localPosition();
        bar->SetLocalScale(Vec2{done, bar->localScale().y});
        bar->SetLocalPosition(Vec2{trackStart_ + done * 0.5f, at.y});
    }
}

// The countdown's text, as the clip gives it, with the whole seconds left in
// place of {seconds}; a failing clip counts nothing down.
void VideoClip::ShowSecondsLeft() {
    if (!countdown_) return;
    if (fails) {
        countdown_->text.clear();
        return;
    }
    // Rounded up, so 4.2 seconds in still shows 1; Play ends the clip before 0 could show.
    int left = int(std::ceil(kLength - elapsed));
    if (left == secondsShown_) return;
    secondsShown_ = left;
    std::string text = countdownText_;
    static const std::string kSeconds = "{seconds}";
    if (size_t at = text.find(kSeconds); at != std::string::npos) text.replace(at, kSeconds.size(), std::to_string(left));
    countdown_->text = text;
}

void VideoClip::End(VideoResult result) {
    // A second call does nothing, so done is posted once at most.
    if (!enabled) return;
    enabled = false;
    CloseScreen(object());
    if (done_) world().mailbox().Post([done = std::move(done_), result] { done(result); });
}

}  // namespace eng

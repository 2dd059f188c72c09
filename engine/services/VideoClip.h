#pragma once
// The rewarded video's clip: a full-screen promotion with a countdown and a
// skip button. Watched to the end it finishes; the skip button or the back key
// skips it; a clip told to fail stops after a moment with a message. What it
// shows is the game's: a clone of the prefab kPrefab, whose root carries this
// behaviour and whose children it knows by name: Ready (shown while a clip
// plays) and Failed (shown instead for one that fails), Countdown (a label whose
// "{seconds}" becomes the seconds left), Skip (tapped to skip) and Progress,
// grown from the left edge of Track to its full width.
#include <string>

#include "engine/core/Link.h"
#include "engine/services/GameServices.h"
#include "engine/services/ScreenKit.h"

namespace eng {

class Object;
class TextLabel;
class World;

class VideoClip : public ScreenBehaviour {
public:
    static constexpr double kLength = 5.0;      // seconds to watch for the reward
    static constexpr double kFailAfter = 1.5;   // seconds a failing clip shows its message

    static constexpr const char* kPrefab = "video_clip";

    // Opens the clip on the world's view; done hears the result through the
    // mailbox. Without the prefab the video fails at once (nullptr).
    static VideoClip* Open(World& world, bool fails, RewardedVideo::Done done);

    double elapsed = 0.0;  // seconds shown
    bool fails = false;

private:
    void Play() override;
    void End(VideoResult result);
    void ShowSecondsLeft();

    RewardedVideo::Done done_;
    Link<TextLabel> countdown_;
    Link<Object> skip_;
    Link<Object> progress_;
    std::string countdownText_;  // the countdown label's text as the prefab has it
    float trackStart_ = 0.0f;    // the track's left edge, clip units
    float trackWidth_ = 0.0f;    // the track's width, which the progress bar grows to
    int secondsShown_ = -1;
};

}  // namespace eng

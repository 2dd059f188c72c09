#pragma once
// The rewarded video's clip: a full-screen promotion with a countdown and a
// skip button. Watched to the end it finishes; the skip button or the back key
// skips it; a clip told to fail stops after a moment with a message.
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

    // Opens the clip on the world's view; done hears the result through the mailbox.
    static VideoClip& Open(World& world, bool fails, RewardedVideo::Done done);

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
    int secondsShown_ = -1;
};

}  // namespace eng

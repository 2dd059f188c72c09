#pragma once
// What the game asks of a game-services client and of a rewarded-video service.
// The game calls these on its one thread; every completion comes back through
// the world's mailbox, so it runs on the game thread at the start of a later
// frame (never inside the call that asked for it).
#include <cstdint>
#include <functional>
#include <string>

namespace eng {

class GameServices {
public:
    using Done = std::function<void(bool success)>;
    virtual ~GameServices() = default;
    // Sets the client up with its default configuration.
    virtual void Initialise() = 0;
    virtual bool SignedIn() const = 0;
    // Starts the sign-in of the local player.
    virtual void SignIn(Done done) = 0;
    // Reports a value to a board; a board keeps each player's best.
    virtual void ReportScore(int64_t value, const std::string& board, Done done) = 0;
    // Shows every board on a screen of its own, closed by a tap or the back key.
    virtual void ShowLeaderboards() = 0;
};

enum class VideoResult { Failed, Skipped, Finished };

class RewardedVideo {
public:
    using Done = std::function<void(VideoResult)>;
    virtual ~RewardedVideo() = default;
    virtual bool Ready() const = 0;
    // Plays a video full screen; done hears how it ended.
    virtual void Show(Done done) = 0;
};

}  // namespace eng

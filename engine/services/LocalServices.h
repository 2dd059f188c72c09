#pragma once
// The services without a network: a local player profile, the boards in the
// save file, the boards screen, and a rewarded video played by the game itself.
#include <memory>
#include <string>
#include <vector>

#include "engine/services/BoardBook.h"
#include "engine/services/BoardScreen.h"
#include "engine/services/GameServices.h"

namespace eng {

class World;

// A board the game reports to, and the title the boards screen gives it.
struct BoardTitle {
    std::string id;
    std::string title;
};

class LocalGameServices : public GameServices {
public:
    // book keeps the boards; boards lists them in the order the screen shows them.
    LocalGameServices(World& world, BoardBook& book, std::string player, std::vector<BoardTitle> boards);

    void Initialise() override {}
    bool SignedIn() const override { return signedIn_; }
    // The local profile is signed in once this completes, at the next frame.
    void SignIn(Done done) override;
    // Keeps the player's best in the save; fails when not signed in.
    void ReportScore(int64_t value, const std::string& board, Done done) override;
    void ShowLeaderboards() override;

    const std::string& player() const { return player_; }

    // The line under the boards screen's title (e.g. that the boards are this
    // device's own where no shared ones can exist).
    BoardScreen::Note screenNote = BoardScreen::Note::kNone;

protected:
    // The boards as this device keeps them.
    std::vector<BoardView> LocalBoards() const;
    void Complete(const Done& done, bool success);
    // Wraps a completion that uses this object so that it does nothing once the
    // services are gone (the mailbox may still hold it).
    template <class F>
    auto WhileAlive(F f) {
        return [alive = std::weak_ptr<bool>(life_), f = std::move(f)](auto&&... args) mutable {
            if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
        };
    }

    World& world_;
    BoardBook& book_;
    std::string player_;
    std::vector<BoardTitle> boards_;
    bool signedIn_ = false;

private:
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

enum class VideoMode { Ready, Unready, Fail };

class LocalVideo : public RewardedVideo {
public:
    LocalVideo(World& world, VideoMode mode) : world_(world), mode_(mode) {}
    // Unready never has a video; a failing one is ready but fails when shown.
    bool Ready() const override { return mode_ != VideoMode::Unready; }
    // Plays the clip; when none is ready, fails at the next frame.
    void Show(Done done) override;

private:
    World& world_;
    VideoMode mode_;
};

}  // namespace eng

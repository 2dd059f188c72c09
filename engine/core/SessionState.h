#pragma once
// What a game keeps for one session across scene loads: the flags and requests
// its scenes leave for one another. The game derives its own; the engine only
// carries it (World::sessionState).
namespace eng {

class SessionState {
public:
    virtual ~SessionState() = default;
};

}  // namespace eng

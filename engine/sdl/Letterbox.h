#pragma once
// The surround of a letterboxed view: a dark pond colour with a soft vignette,
// and a faint shadow the view casts on it, so the bars read as a frame.
#include <vector>

#include <SDL.h>

#include "engine/sdl/ViewFit.h"

namespace eng::sdl {

class Letterbox {
public:
    // Fills the output around the view, where the view is drawn afterwards; draws
    // nothing when the view fills the output.
    void Draw(SDL_Renderer* renderer, int outputWidth, int outputHeight, const ViewRect& view);

private:
    void Build(int outputWidth, int outputHeight, const ViewRect& view);

    std::vector<SDL_Vertex> vertices_;  // rebuilt only when the window changes
    std::vector<int> indices_;
    int shadowFirst_ = 0;  // vertices and indices of the view's shadow start here
    int shadowIndex_ = 0;
    int width_ = 0;
    int height_ = 0;
    ViewRect view_;
};

}  // namespace eng::sdl

#pragma once
// The page decodes each SVG picture when a frame first wants it, and a browser
// decodes images only asynchronously: a frame whose pictures are not all
// decoded yet keeps the last picture on screen instead of showing them wrong.
namespace eng {
class World;
}

// True when every picture the world's active sprites and emitters draw is
// decoded; starts decoding those that are not. Once the page has decoded all
// the art, true at once.
bool ArtReadyFor(const eng::World& world);

// After a presented picture: starts decoding a few pictures no frame has
// asked for yet, so that later scenes seldom wait.
void DecodeMoreArt();

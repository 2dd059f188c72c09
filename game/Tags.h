#pragma once
// The scene tags the game tests on contact and on tap, exactly as the scenes
// spell them: the contract between the code and the scene files.
namespace game::tags {

// run
inline constexpr const char* Player = "Player";
inline constexpr const char* Orbit = "Orbit";
inline constexpr const char* ManyRing = "ManyRing";
inline constexpr const char* FreeTadpole = "FreeTadpole";
inline constexpr const char* LimitTop = "LimitTop";
inline constexpr const char* LimitLeft = "LimitLeft";
inline constexpr const char* LimitRight = "LimitRight";
inline constexpr const char* Coin = "Coin";
inline constexpr const char* Star = "Star";
inline constexpr const char* WaterPattern = "WaterPattern";
inline constexpr const char* Flower = "Flower";
inline constexpr const char* Line = "Line";
inline constexpr const char* ScoreBar = "ScoreBar";
inline constexpr const char* RandomPos = "RandomPos";
inline constexpr const char* CancelRevive = "CancelRevive";
inline constexpr const char* BuyRevive = "BuyRevive";
inline constexpr const char* WatchAds = "WatchAds";
inline constexpr const char* WatchAdsForStar = "WatchAdsForStar";
inline constexpr const char* Advertisement = "Advertisement";
inline constexpr const char* Leaderboard = "Leaderboard";

// pond
inline constexpr const char* CharacterMenu = "CharacterMenu";
inline constexpr const char* CharacterMenuBack = "CharacterMenuBack";
inline constexpr const char* MenuDown = "MenuDown";
inline constexpr const char* MenuUp = "MenuUp";
inline constexpr const char* CreditDown = "CreditDown";
inline constexpr const char* CreditUp = "CreditUp";
inline constexpr const char* Store = "Store";
inline constexpr const char* CloseStore = "CloseStore";
inline constexpr const char* ChoosePlace = "ChoosePlace";
inline constexpr const char* CloseNumPad = "CloseNumPad";
inline constexpr const char* Character = "Character";
inline constexpr const char* Tadpole = "Tadpole";
inline constexpr const char* FeedButton = "FeedButton";
inline constexpr const char* FeedSpace = "FeedSpace";
inline constexpr const char* BuyTurtle = "BuyTurtle";
inline constexpr const char* Buy = "Buy";
inline constexpr const char* NoBuy = "NoBuy";
inline constexpr const char* Basic = "Basic";
inline constexpr const char* Premium = "Premium";
inline constexpr const char* TouchHitBox = "TouchHitBox";
inline constexpr const char* TurtleUp = "TurtleUp";
inline constexpr const char* TurtleDown = "TurtleDown";
inline constexpr const char* Next = "Next";
inline constexpr const char* PageOne = "PageOne";
inline constexpr const char* PageTwo = "PageTwo";

// the gift keypad's key that no other object carries (its other keys reuse run tags)
inline constexpr const char* Limit = "Limit";

// what an object carries until the scene or the game tags it
inline constexpr const char* Untagged = "Untagged";

}  // namespace game::tags

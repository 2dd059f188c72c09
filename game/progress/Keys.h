/*
 * Names the saved values once, so that code reading and code writing one cannot drift apart in
 * spelling. Changing a string would orphan the value in existing saves. A new key also needs an
 * entry in KindOfKey, which otherwise reports it as unknown.
 */
#pragma once
// The saved progress keys, exactly as stored.
namespace game::keys {

inline constexpr const char* PlaceIndex = "PlaceIndex";
inline constexpr const char* FirstPlay = "FirstPlay";
inline constexpr const char* Index = "Index";
// Stars held; a run outside the daily hunt that starts with 5 or more resets this to 0 and opens a
// hunt.
inline constexpr const char* PurpleStar = "PurpleStar";
inline constexpr const char* TadpoleCount = "TadpoleCount";
inline constexpr const char* Distance = "Distance";
// 0 while each catch adds 5 to Distance, 1 once that sum has passed 40.
inline constexpr const char* RandomDistance = "RandomDistance";
inline constexpr const char* SpottedTad = "SpottedTad";
// 1 to 4 pick a scripted kind for the hunt, 100 a drawn one.
inline constexpr const char* CollectedJapanTadpole = "CollectedJapanTadpole";
inline constexpr const char* FirstJapanIndex = "FirstJapanIndex";
inline constexpr const char* SecJapanIndex = "SecJapanIndex";
inline constexpr const char* ThirdJapanIndex = "ThirdJapanIndex";
inline constexpr const char* FourthJapanIndex = "FourthJapanIndex";
inline constexpr const char* Mission = "Mission";
inline constexpr const char* CaughtIndex = "CaughtIndex";
inline constexpr const char* CoinCount = "CoinCount";
inline constexpr const char* ReviveCoin = "ReviveCoin";
inline constexpr const char* Highest = "Highest";
inline constexpr const char* RateUs = "RateUs";
inline constexpr const char* StartTimeForMission = "StartTimeForMission";
inline constexpr const char* TurtleCode = "TurtleCode";
inline constexpr const char* CoralCount = "CoralCount";
inline constexpr const char* StartTime = "StartTime";
inline constexpr const char* NumberOfFeed = "NumberOfFeed";
inline constexpr const char* FirstFeed = "FirstFeed";
inline constexpr const char* CollectedCoin = "CollectedCoin";
inline constexpr const char* CoinCollectAmount = "CoinCollectAmount";
inline constexpr const char* MeadowUnlocked = "MeadowUnlocked";
inline constexpr const char* FreeGems = "FreeGems";

}  // namespace game::keys

/*
 * Pairs each component header included above the function with one call that registers its type.
 * The calls are written out, so no component depends on static initializers, which a linker may
 * drop from a library when nothing refers to their object file. A new component therefore takes
 * two edits here, its include and its call.
 */
#pragma once
// One line per component type; each Register function sits next to its class.
#include "game/catalogue/TadpoleInfo.h"
#include "game/pond/CamLerp.h"
#include "game/pond/PondButton.h"
#include "game/pond/PondManager.h"
#include "game/pond/Swim.h"
#include "game/pond/panels/CharacterIndex.h"
#include "game/pond/panels/CharacterMenuButton.h"
#include "game/pond/panels/ClickOnTadpole.h"
#include "game/pond/panels/Follow.h"
#include "game/pond/panels/NumPad.h"
#include "game/pond/panels/PageManager.h"
#include "game/pond/panels/StoreDetails.h"
#include "game/pond/panels/StoreManager.h"
#include "game/pond/panels/SwipeManager.h"
#include "game/run/CaughtTadpole.h"
#include "game/run/DailyMission.h"
#include "game/run/ManagerGame.h"
#include "game/run/SpottedTadpole.h"
#include "game/run/actors/AttachRocket.h"
#include "game/run/actors/DetectLimit.h"
#include "game/run/actors/Die.h"
#include "game/run/actors/DisableOrbit.h"
#include "game/run/actors/Downn.h"
#include "game/run/actors/EnemyTadpole.h"
#include "game/run/actors/Expand.h"
#include "game/run/actors/ExpandUntilTouch.h"
#include "game/run/actors/Flower.h"
#include "game/run/actors/FreeTadpole.h"
#include "game/run/actors/GoToCoinText.h"
#include "game/run/actors/InOut.h"
#include "game/run/actors/Invincible.h"
#include "game/run/actors/LilyDropDown.h"
#include "game/run/actors/MovingPlanet.h"
#include "game/run/actors/MovingPlanetUp.h"
#include "game/run/actors/RandomPos.h"
#include "game/run/actors/Rotate.h"
#include "game/run/actors/ScoreBarDown.h"
#include "game/run/actors/ShufflePos.h"
#include "game/run/actors/StarCollected.h"
#include "game/run/actors/WaterPatternBug.h"
#include "game/shell/AudioFadeIn.h"
#include "game/shell/AudioManager.h"
#include "game/shell/BriefEnable.h"
#include "game/shell/ClickToDisable.h"
#include "game/shell/ClickToWeb.h"
#include "game/shell/DayNight.h"
#include "game/shell/DelayDisable.h"
#include "game/shell/DestroyWhenClick.h"
#include "game/shell/Home.h"
#include "game/shell/PlayButton.h"
#include "game/shell/Preloader.h"
#include "game/shell/Rain.h"
#include "game/shell/RainDropInGame.h"
#include "game/shell/Raindrop.h"
#include "game/shell/RandomInfo.h"
#include "game/shell/Retry.h"
#include "game/shell/ScreenResizer.h"
#include "game/shell/TitleDown.h"

namespace game {

// Inline because the body sits in a header: several sources may include it without a duplicate
// definition at link time. It has no guard of its own against a second run; RegisterGameTypes()
// holds that guard and calls this after the built-in types and the tags.
inline void RegisterAll() {
    // Being first here is not what sets the catalogue up early: its definition asks for that with
    // Order(-100), so moving this call leaves that order value unchanged.
    RegisterTadpoleInfo();
    RegisterPondManager();
    RegisterPondButton();
    RegisterSwim();
    RegisterCharacterIndex();
    RegisterCharacterMenuButton();
    RegisterClickOnTadpole();
    RegisterFollow();
    RegisterNumPad();
    RegisterPageManager();
    RegisterStoreDetails();
    RegisterStoreManager();
    RegisterSwipeManager();
    // From here to RegisterWaterPatternBug() come the components of the run, the four outside its
    // actors folder first.
    RegisterCaughtTadpole();
    RegisterDailyMission();
    RegisterManagerGame();
    RegisterSpottedTadpole();
    RegisterAttachRocket();
    RegisterDetectLimit();
    RegisterDie();
    RegisterDisableOrbit();
    RegisterDownn();
    RegisterEnemyTadpole();
    RegisterExpand();
    RegisterExpandUntilTouch();
    RegisterFlower();
    // The component and the tag tags::FreeTadpole share a spelling but are registered separately,
    // the tag through AddTags(). Flower and RandomPos are such pairs too.
    RegisterFreeTadpole();
    RegisterGoToCoinText();
    RegisterInOut();
    RegisterInvincible();
    RegisterLilyDropDown();
    RegisterMovingPlanet();
    RegisterMovingPlanetUp();
    RegisterRandomPos();
    RegisterRotate();
    RegisterScoreBarDown();
    RegisterShufflePos();
    RegisterStarCollected();
    RegisterWaterPatternBug();
    // The rest come from the shell folder, except CamLerp, which belongs to the pond.
    RegisterAudioFadeIn();
    RegisterAudioManager();
    RegisterBriefEnable();
    RegisterCamLerp();
    RegisterClickToDisable();
    RegisterClickToWeb();
    RegisterDayNight();
    RegisterDelayDisable();
    RegisterDestroyWhenClick();
    RegisterHome();
    RegisterPlayButton();
    RegisterPreloader();
    RegisterRain();
    RegisterRainDropInGame();
    // Differs from RegisterRainDropInGame() in more than the suffix: the d is small here, and both
    // calls are needed.
    RegisterRaindrop();
    RegisterRandomInfo();
    RegisterRetry();
    RegisterScreenResizer();
    RegisterTitleDown();
}

}  // namespace game

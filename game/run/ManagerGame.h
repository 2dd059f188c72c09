#pragma once
// The run controller. It sits on the run scene's camera, so its own position is
// the view position. It owns a run from set-up to the end window: the tadpole and
// the orbit it circles, the three newest planets, the score, the hunt, the purple
// star and the windows. Planets and tadpoles reach it through their `man` links
// and talk to it through flags it serves on its next frame.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace game {

class CaughtTadpole;
class EnemyTadpole;
class Invincible;
class Retry;
class TadpoleInfo;

class ManagerGame : public eng::Behaviour {
public:
    ManagerGame();

    eng::ObjectLink rocketPivot;          // orbit object the tadpole circles; turned every frame
    eng::ObjectLink rocket;               // the player's tadpole
    bool rocketRotate = true;             // the orbit turns and the tadpole faces along its path
    bool shootUp = false;                 // a launch is under way
    bool shootUpMove = false;             // the tadpole is moving outwards
    float shootUpPos = 0.0f;              // local height the launch aims at
    bool localRocketRotate = true;        // still turning to face along the orbit
    bool spawnPlanet = false;             // spawn one planet this frame
    bool spawnAnotherPlanet = false;      // spawn one more
    bool spawnAnotherAnotherPlanet = false;  // and one more (hyper jumps)
    bool spawnPlanetAfterJump = false;    // spawn the planet a hyper jump lands on
    std::vector<eng::ObjectLink> planetClones;      // pool of plain planets
    std::vector<eng::ObjectLink> planetCloneChilds; // per pool planet, the child whose scale resets on reuse
    eng::Template planetClone;            // plain planet cloned after a hyper jump
    eng::Template movingPlanet, rock, stationaryRock, manyRings, planetCollapse, planetWierd, planetShuffle,
        planetShuffleThree, planetInOut, planetSmall, upMovingPlanet, shuffleWhenLandPlanet, planetWithEnemy,
        randomPlanet, fastPlanet, wierdMovementPlanet;  // templates of the kind table
    float mainSpeed = 0.0f;               // orbit speed, degrees per second
    float pivotRotateSpeed = 10.0f;       // signed orbit speed applied this frame
    bool left = false;                    // true: clockwise, facing 270°; false: counter-clockwise, 90°
    eng::ObjectLink planetToLookAt;       // orbit object the view follows
    eng::ObjectLink topPlanet;            // root of the newest planet
    eng::ObjectLink secTopPlanet;         // root of the one before
    eng::ObjectLink thirdTopPlanet;       // root of the one before that
    bool mouseDisable = false;            // taps do not launch (landing ease)
    bool passedTop = false;               // the tadpole passed its planet's top marker
    eng::ObjectLink navLeft, navRight;    // unused
    eng::Link<eng::TextLabel> scoreText;  // in-run score
    int32_t score = -1;                   // landings counted in this run
    bool spawnFurther = false;            // next spawn placed higher (+1.4)
    bool spawnFurther2 = false;           // next spawn placed a little higher (+0.6)
    bool disbleClickForManyRings = false; // the next tap turns the tadpole instead of launching
    bool hyperJump = false;               // a hyper jump is under way
    bool doubleJump = false;
    int32_t doubleJumpInt = 0;
    float planetAfterJumpXPos = 0.0f;     // x of the planet spawned after a hyper jump
    eng::ObjectLink toLandAfterHyper;     // that planet
    bool specialRotate1 = false, specialRotate2 = false, specialRotate3 = false, specialRotate4 = false;
    int32_t challengeCoolDown = 0;        // plain spawns still due before the next kind is drawn
    eng::ObjectLink waterPattern;         // unused
    float offsetWater = 0.0f;             // unused
    bool allowCamBack = false;            // the view may also move down
    bool afterHyperJumpNoShiftDown = false;
    int32_t distance = 0;                 // landings a hunt needs before the free tadpole is placed
    eng::ObjectLink freeTadpole;          // the free tadpole actor
    eng::Link<eng::Sprite> freeTadpoleImg;
    eng::Link<eng::Trail> freeTadpoleTrail;
    eng::Link<CaughtTadpole> caughtTadButton;  // take-home button of the plain caught window
    eng::Link<TadpoleInfo> tadInfo;       // the catalogue
    eng::Link<eng::TextLabel> buttonText; // kind name on the plain caught window
    eng::Link<eng::Sprite> endGametadpole, endGameTail, endGameTailShadow, endGameTailLine;
    bool spotted = false;                 // this run is a hunt and its free tadpole is not caught yet
    bool reached = false;                 // the hunt's score came within 3 of distance
    bool newLeaf = false;                 // unused
    bool freeTadBug = false;              // unused
    // die, the tadpole was lost (served by the frame step), is class-level: in SharedState.
    int32_t goDown = 0;                   // window slide: 1 in, 2 following the view, 3 out, -1/0 idle
    eng::ObjectLink endGameScene;         // the end window
    eng::ObjectLink homeButton;
    eng::ObjectLink spottedScene;         // the hunt window
    eng::ObjectLink caughtScene;          // the caught window of this run
    eng::ObjectLink window;               // the window the frame step slides
    eng::Vec2 windowPos{};                // where it slides to
    bool caught = false;                  // the free tadpole was caught in this run
    eng::Link<eng::TextLabel> textBest, wordBest, textScore, textCoin, textHyperJump;
    int32_t hyperJumpCount = 0;
    bool disableClick = false;            // taps are ignored
    eng::Link<eng::Sprite> plane;         // full-view dimming overlay
    eng::ObjectLink reviveScene;          // revive window of a hunt
    eng::ObjectLink reviveButton;         // buy-revive button
    eng::ObjectLink normalReviveScene;    // revive window outside a hunt
    eng::Link<eng::Sprite> normalReviveImg, normalReviveTail;  // unused
    bool reviveOrNot = false;             // the revive prompt is fading in
    eng::Link<eng::TextLabel> reviveText; // landings left to the free tadpole
    eng::Link<eng::Sprite> reviveImg;
    int32_t spottedIndex = 0;             // kind of this hunt's free tadpole
    eng::ObjectLink questionMarkToDisable;
    eng::Link<eng::Sprite> reviveTail, reviveTailShadow;
    eng::Link<eng::TextLabel> reviveCoin; // revive price
    bool cancelRevive = false;            // the player declined the revive
    eng::Link<eng::TextLabel> timer;      // unused
    eng::Link<Retry> retry;               // unused
    bool spottedBoxOpen = false;          // the hunt window is open
    eng::Link<eng::Sprite> mainTadImg;    // the player tadpole's head
    eng::Link<eng::Trail> mainTadTrail;
    int32_t coinCount = 0;                // coins picked up in this run
    std::vector<eng::ObjectLink> coins;   // coin holder pool
    std::vector<eng::ObjectLink> corals;  // coral holder pool
    bool spawnedFreeTad = false;          // the free tadpole has been placed
    eng::ObjectLink purpleStar;           // the star holder
    eng::ObjectLink lightningIcon, superJumpIcon;  // unused
    eng::ObjectLink spottedStar;          // marker shown when five stars start a hunt
    std::vector<eng::ObjectLink> rainDrop;  // splash pool shown at each launch
    eng::Link<EnemyTadpole> enemyTad;
    bool hyperJumping = false;
    eng::ObjectLink meter;                // hunt distance meter
    eng::Link<eng::TextLabel> meterText;
    bool thisRoundGotStar = false;        // a purple star is still to be placed
    int32_t starPos = 0;                  // score near which the star is placed
    bool caughtStar = false;              // the star was collected
    float camOffset = 0.0f;               // height of the view above the followed orbit
    eng::ObjectLink dailyMissionManager;  // carrier of the daily hunt, shown at the end
    bool dailyMission = false;            // this run is the daily hunt
    eng::Link<eng::TextLabel> goalText;   // tutorial goal line
    std::vector<eng::ObjectLink> guidelines;  // unused
    bool invincible = false;              // the tadpole cannot be lost
    eng::Link<Invincible> inviScript;     // blinking while invincible
    bool revived = false;                 // a revive happened in this run
    eng::ObjectLink invinParticle;        // unused
    eng::Color darkRed{0.55f, 0.1f, 0.12f, 1.0f};     // score colour after a revive
    eng::Color lightYellow{1.0f, 0.93f, 0.55f, 1.0f}; // end label colour on a new best
    eng::ObjectLink crown;                // new-best marker
    eng::ObjectLink firework, doubleText, tripleText;
    eng::Link<eng::TextLabel> starText;   // "N | 5"
    eng::Link<eng::TextLabel> adsErrorMsg;
    eng::Link<eng::AudioSource> au;       // plays when the tadpole is lost
    eng::ObjectLink rainParent;           // the run's rain shower
    eng::ObjectLink caughtSceneWithInfo;  // caught window with name and description
    eng::Link<eng::TextLabel> infoNameLbl, infoLbl;
    eng::Link<eng::Sprite> endgameInfoTad, endgameInfoTail;
    eng::Link<CaughtTadpole> caughtInfoTadButton;
    int32_t checkWithNum = 0;
    eng::ObjectLink rateUs;               // the rate prompt
    eng::Link<eng::Sprite> bg1Holder, bg2Holder;  // backgrounds of area 1 and 2
    eng::ObjectLink particle1, particle2;
    eng::Link<eng::Sprite> flowerHolder, secFlowerHolder;
    std::string lily;                     // decoration picture of area 1
    std::vector<eng::Link<eng::Sprite>> lilyPadImgs;  // pad images tinted per area
    eng::Color lilyPadColor1{1, 1, 1, 1}, lilyPadColor2{1, 1, 1, 1};
    int32_t placeNum = 0;                 // the area: 1, 2, or 0
    bool changePlace = false;             // the area-2 background fade is running
    eng::ObjectLink watchForStarBox;      // offer of a video for a star
    eng::ObjectLink gotTheStarBox;        // confirmation after it
    eng::ObjectLink line;                 // marker moved to the landed planet
    eng::Link<eng::Animator> tadAnim;     // the tadpole's swim animation
    eng::ObjectLink scoreBar;             // milestone bar
    eng::Link<eng::TextLabel> scoreBarText;

    void Setup() override;
    void Step() override;

    // Base orbit speed by score, degrees per second.
    float BaseSpeed() const;
    void SetSpeed();
    void PutScoreBar(int scoreBreak);
    void Revive();
    void FreeStar();
    // The held purple stars as the star label shows them: "N | 5", at most "5 | 5".
    std::string StarText() const;
    // The price of the next coin revive. A saved price below 0 (an edited save) costs
    // nothing rather than paying the player.
    int32_t RevivePrice() const;

    // Timed routines (hosted where the callers say).
    eng::Routine ChangePlace();
    eng::Routine RainStarter();
    eng::Routine DisableGoal();
    eng::Routine DelayForManyRings();
    eng::Routine DisableRain(eng::ObjectLink splash);
    eng::Routine DelayMouseEnable();
    eng::Routine DisableFirworks();
    eng::Routine SpecialRotate1();
    eng::Routine SpecialRotate2();
    eng::Routine SpecialRotate3();
    eng::Routine SpecialRotate4();
    eng::Routine CountDown();
    eng::Routine DelayEnableTrail();
    eng::Routine DisableInvicible();
    eng::Routine DelayPassedTop();
    eng::Routine InfiniteRevive();

private:
    bool stationaryRockBool = false;      // unused
    bool canReturnHome = false;           // the back key returns to the pond
    eng::Color mainTadTrailColor{};       // the trail's own colour, restored after invincibility
    eng::RoutineId infiniteReviveRoutine = 0;

    // The set-up's steps, in the order Setup takes them.
    void DressArea();
    void HandVideoResultsToThisRun();
    void CountRunStart();
    void PlanStar();
    void DressPlayer();
    void DrawFirstCoolDown();
    void ReadHuntDistance();
    void DecideHunt();
    void OpenHuntWindow();
    void ShowTutorialGoal();

    void GenerateSpottedIndex();
    void DrawSpottedIndex();
    int CatalogueSize() const;
    void ClonePlanet();
    void PlainSpawn(float offset);
    void PlaceFreeTadpole();
    void DrawnSpawn(float offset);
    void GameOver();
    void PromptTaps();
    void FollowView();
    void LaunchTap();
    void Orbit();
    void Flight();
    void FaceAfterLanding();
    void Spawns();
    void SpawnAfterHyperJump();
    void Death();
    void SlideWindows();
    void BackKey();
    void FadeInRevivePrompt();
    void FadeToDayLook();
    eng::Object* FirstFreePoolPlanet() const;
    eng::Object& Place(const eng::Template& tpl, float x, float y);
    friend void RegisterManagerGame();
};

void RegisterManagerGame();

}  // namespace game

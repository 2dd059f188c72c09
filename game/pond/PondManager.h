#pragma once
// The pond controller. One sits in the pond scene and runs it all: the opening
// splash, the collection read from its saved digit codes, a catch brought home,
// the frog's comments, the panels, the shop, feeding and growth, the back key.
// Its shared (class-level) flags live for the whole process.
//
// Choices of this controller:
// - A caught kind the pond cannot hold (0, a multiple of ten, 50 or more, or
//   beyond the catalogue) is consumed without a comment and without touching
//   the codes; a catch into a full pond (36 slots) is refused with the frog's
//   comment "Whoops, your pond is full. ..." and consumed as well.
// - A level-up at level 18 keeps the tadpole at 18 in memory too, as stored.
// - An unreadable "StartTime" restarts the hunger interval from now.
// - A completed feed writes all it changes at the completing drop (counters,
//   experience and level codes, "StartTime"); AfterFeed only shows it 1.2 s
//   later (see CompleteFeed).
// - The first feeds' shorter bases (600 s below two feeds, 1800 s below four)
//   all fall under the one-hour floor, so every interval below six feeds is
//   an hour, whatever the turtles.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace game {

class BriefEnable;
class CamLerp;
class ClickOnTadpole;
class Follow;
class PageManager;
class PlayButton;
class SwipeManager;
class Swim;
class TadpoleInfo;

class PondManager : public eng::Behaviour {
public:
    // --- the frog and its comments
    bool turnOnComment = false;               // request: bring the frog in and show comments
    bool moveUpFrog = false;                  // the frog is sliding up into view
    bool moveDownFrog = false;                // the frog is sliding down out of view
    int32_t commentPg = 0;                    // index in comments of the comment on screen
    std::vector<std::string> comments;        // the frog's comments, one per tap
    eng::ObjectLink commentFrog;              // the frog
    eng::ObjectLink commentBox;               // the frog's speech box
    eng::Link<eng::TextLabel> commentText;    // the speech box text

    // --- the pool of pond tadpoles
    std::vector<eng::ObjectLink> tadpoleClones;          // pool objects, inactive until used
    std::vector<eng::Link<eng::Sprite>> spriteOfClones;  // head picture of each pool object
    std::vector<eng::Link<eng::Trail>> trailOfClones;    // tail trail of each pool object
    std::vector<eng::Link<eng::Collider>> boxOfClones;   // tap collider of each pool object
    std::vector<eng::Link<Swim>> SriptOfClones;          // creature behaviour of each pool object

    // --- the decoded collection
    std::vector<int32_t> tadIndexes;          // 36 slots: kind index or -1
    std::vector<int32_t> tadLevel;            // level of each occupied slot
    std::vector<int32_t> tadExp;              // experience of each occupied slot
    eng::Link<TadpoleInfo> tadInfo;           // the catalogue
    bool codeStarted = false;                 // decoder: the family reached its first non-zero digit
    int32_t whereToPut = 0;                   // slot of the next catch

    // --- menus
    bool characterMenuUp = false;             // the character menu is sliding up (closing)
    eng::ObjectLink characterMenu;
    bool menuDown = false, menuUp = false;    // the drop-down menu is sliding down / up
    eng::ObjectLink menu;
    eng::ObjectLink menuButton;               // tag alternates "MenuDown" / "MenuUp"
    std::vector<eng::Link<eng::Sprite>> characters;     // character menu entries, by kind index
    std::vector<eng::Link<eng::Sprite>> characterTail;  // the entries' tails, by kind index
    std::vector<eng::Link<eng::Collider>> box;          // the entries' tap colliders, by kind index
    eng::ObjectLink selectBox;                // marker on the character chosen for the run
    bool disableClickOnTad = false;           // taps on pond tadpoles are off
    eng::Link<ClickOnTadpole> clickOnTad;     // the tadpole info panel

    // --- the feeding clock
    uint64_t diff = 0;                        // clock ticks since the stored feeding start
    uint64_t storeTime = 0;                   // the stored feeding start ("StartTime"), ticks
    float hungerEnds = 3600.0f;               // seconds from one feed to the next feeding time
    eng::Link<eng::TextLabel> timerText;      // countdown to feeding time
    eng::Link<eng::TextLabel> feedingText;    // "Next feeding in" / "Feeding Time!"
    eng::Link<eng::TextLabel> payAmount;      // the pay figure shown at feeding time
    int32_t payAmountInt = 0;                 // coins a feed costs
    eng::ObjectLink coinImg, coralImg;        // icons beside feedAmount
    float totalSec = 0.0f;                    // seconds since the stored feeding start
    float secLeft = 0.0f;                     // working value of the countdown
    bool hungry = false;                      // feeding time has been announced
    eng::ObjectLink feedButton;
    eng::ObjectLink feedBar;                  // the feeding progress bar
    float toScaleX = -1.0f;                   // target x scale of feedBar; -1: idle
    eng::Link<eng::TextLabel> feedAmount;     // the price, then food dropped / food needed
    int32_t numOfTadpoles = 0;                // tadpoles placed in the pond
    eng::ObjectLink feedSpace;                // the water area tapped to drop food
    eng::ObjectLink feedText, feedGreenBar, feedBrownBar, feedYellowBar;
    bool feedButtonShrink = false;            // the feed button is shrinking away
    eng::Link<eng::TextLabel> coralText, coinText;  // coral and coin counters
    eng::ObjectLink storee;                   // the shop panel
    int32_t amountToFeed = 0;                 // food needed to finish a feed
    std::vector<eng::Link<Follow>> commentBoxes;  // coin boxes that follow tadpoles at feeding time
    eng::ObjectLink feedTextToEnable;         // feeding-time label
    eng::ObjectLink coralParticles, coralParticles2;  // the two food-drop effects
    bool canTapToFeed = true;                 // a food drop may be made
    std::vector<eng::ObjectLink> activeClones;  // pool objects in use, creation order
    eng::Link<BriefEnable> touchHitBox;       // the touch marker that shoos tadpoles

    // --- turtles and the shop
    std::vector<eng::Link<eng::Sprite>> turtles;          // the eight pond turtles, turtle n at n-1
    std::vector<eng::Link<eng::Collider>> boxOfProduct;   // the shop's buy buttons
    eng::ObjectLink confirmation;             // the purchase confirmation box
    int32_t storeBuyCode = 0;                 // "TurtleCode" amount of the turtle being bought
    eng::Link<eng::TextLabel> confirmText;    // the confirmation question
    eng::ObjectLink menuIcon;                 // shown while the menu is down
    int32_t turtlePrice = 0;                  // price of the next turtle, coins
    std::vector<eng::Link<eng::TextLabel>> turtlePriceTag;  // price labels in the shop
    eng::ObjectLink exitGameCanvas, exitGameBg;  // the leave-game box

    // --- sounds
    eng::Link<eng::AudioSource> au;           // plays the hungry and eating sounds
    std::string hungryClip, eatingClip;       // sound names
    bool ate = false;                         // a tadpole reached the food (set by Swim)
    bool allowPlay = false;                   // the eating sound may play once

    // --- keypad, camera, splash, places, meadow
    eng::Template numpad;                     // template of the gift-code keypad
    eng::ObjectLink freeButton;               // the gift-code button
    eng::ObjectLink cam;                      // the camera
    eng::Link<CamLerp> camLerp;               // the opening camera move
    eng::ObjectLink splashScreenObj, title;   // the opening splash and title
    eng::ObjectLink np;                       // the keypad on screen (a clone of numpad), or empty
    eng::Link<eng::AudioSource> spreadAudio;  // food-drop sound
    eng::ObjectLink choosePlace;              // the place chooser panel
    eng::Link<SwipeManager> swipeMan;         // sideways pan of the pond view
    eng::ObjectLink lockHolder, unlockText;   // the meadow's lock and its text
    eng::Link<eng::Collider> meadowTrigger;   // the meadow entrance, off until unlocked
    eng::Link<PageManager> pgMan;             // character menu pages
    bool noSplashScreen = false;              // this set-up showed no splash
    std::vector<eng::ObjectLink> alreadyGot;  // "owned" marks in the shop, turtle n at n-1
    bool creditDown = false, creditUp = false;  // the credits panel is sliding down / up
    eng::ObjectLink credit;
    eng::ObjectLink unlocked;                 // the meadow-unlocked notice
    eng::Link<PlayButton> playButton;         // the play button's launch behaviour
    eng::ObjectLink choosePlaceBtn;           // the separate place-chooser button
    eng::ObjectLink playButtonObj;            // the play button object
    // Its class-level fields (characterMenuDown, feedAmountInt, coinLerping,
    // coinCounttt, splashScreen) are kept across scene loads in SharedState.

    void Setup() override;
    void Step() override;

    // Set-up helpers
    void CreateTadpole(int32_t indexx, int32_t lvlIndex);
    void CreateTurtle();
    void SetUpCharacterMenu();

    // Collection codes
    void SetUpPond();
    int32_t CalculateTad(int32_t initCode, int32_t code, int32_t indexxxxx);
    int32_t AddTens(int32_t initCode, int32_t code, int32_t indexxxxx);
    int32_t CalculateLevel(int32_t initCode, int32_t code, int32_t indexxxxx);
    int32_t CalculateLevel2(int32_t initCode, int32_t code, int32_t indexxxxx);
    int32_t CalculateExp(int32_t initCode, int32_t code, int32_t indexxxxx);

    // Called by scene buttons (through PondButton) and other behaviours.
    // The "CloseNumPad" key removes the keypad clone on screen (np): the
    // template numpad is never shown, so hiding it would close nothing.
    // Tadpole taps that a panel turned off come back on once that panel is
    // gone: after a purchase closes the shop ("Buy") and after the keypad
    // removes itself following its sixth key, as after their close buttons.
    // A panel still open then (the keypad under the shop, say), or the feeding
    // area, keeps them off until it goes too (see GiveTadpoleTapsBack).
    void ShowNumPad();
    void CloseCharacterMenu();
    void ExitGame();
    void CancelExit();

    // Timed routines
    eng::Routine DelayHitBox(eng::Vec2 posss);
    eng::Routine DelayComment();
    eng::Routine DelayStartComment();
    eng::Routine DelayPlayToChangeArea();
    eng::Routine DelayUnlockBox();
    eng::Routine DisableSplashScreen();
    eng::Routine DisableCoral(eng::ObjectLink corall);
    eng::Routine AfterFeed();

    // Collection-code steps of the set-up and of the end of a feed.
    // Inserts a caught kind at slot whereToPut and decodes again. Refused (false,
    // nothing written) for a kind the format cannot hold (0, multiples of ten,
    // 50 and up), a kind already owned, and when all 36 slots are taken: the
    // format has no digit for a 37th tadpole, and writing past slot 35 would
    // land in slot 0's digits.
    bool InsertCatch(int32_t kind);
    // Writes one feed's gain for the tadpole in a slot whose experience was just
    // raised to exp: the experience digit, or on reaching maxExp the level-up
    // (experience digit cleared, level digit raised up to level 18).
    void WriteFeedGain(int32_t slot, int32_t exp, int32_t maxExp, int32_t level);
    static int32_t TurtlePriceFor(int32_t owned);

private:
    int32_t countdownShown_ = -1;  // the whole seconds the feeding label shows; -1: none
    std::optional<eng::Color> priceColour_;  // the turtle prices' own colour, once a purchase turned them red
    using DigitStep = int32_t (PondManager::*)(int32_t, int32_t, int32_t);
    using TapAction = void (PondManager::*)(eng::Object&);
    struct TapRow {
        const char* tag;
        TapAction act;
    };
    static const TapRow kTapTable[];

    // set-up
    void FirstStartCodes();
    void DecodeFamily(const char* family, DigitStep step);
    void AddStartedDigit(std::vector<int32_t>& list, size_t slot, int32_t digit);
    void RaiseDigit(const char* family, int32_t slot, int32_t amount);
    void ShowFirstComment();
    void PlaceCatch(int32_t kind);
    void MakePlaceChooser();
    void ShowLegs(Swim& swim);
    void ShowTurtle(int n);
    void WritePriceTags();

    // frame
    void HandleTap();
    bool NoPanelOpen() const;
    void CloseInfoPanel();
    void TadpoleTaps(bool on);
    void BuyButtons(bool on);
    void UpperCharacters(bool shown);
    void StartClosingCharacterMenu();
    void BackToOrigin(bool on);
    void OpenPanel(bool shop);
    void RemoveNumPad();
    void GiveTadpoleTapsBack();
    void ServeFrogRequest();
    void SlideFrog(float dt);
    void SlidePanels(float dt);
    void BackKey();

    // the tag table's actions
    void TapCharacterMenu(eng::Object&);
    void TapCharacterMenuBack(eng::Object&);
    void TapMenuDown(eng::Object&);
    void TapMenuUp(eng::Object&);
    void TapCreditDown(eng::Object&);
    void TapCreditUp(eng::Object&);
    void TapStore(eng::Object&);
    void TapCloseStore(eng::Object&);
    void TapChoosePlace(eng::Object&);
    void TapCloseNumPad(eng::Object&);
    void TapCharacter(eng::Object& tapped);
    void TapFeedButton(eng::Object& tapped);
    void TapFeedSpace(eng::Object&);
    void PurchaseRequest(eng::Object& tapped);
    void TapBuy(eng::Object&);
    void TapNoBuy(eng::Object&);
    void TapBasic(eng::Object&);
    void TapPremium(eng::Object&);
    void CoralPack(int32_t price);
    void Ask(const std::string& text, bool question);
    void RestorePriceColours();

    // feeding
    void ComputeHungerInterval();
    void StartFeedingClock();
    void MeasureSinceStoreTime();
    void StepFeedingClock();
    void AnnounceFeeding();
    void StepFeedButtonAndBar(float dt);
    void Pay(eng::Object& button);
    void DropFood(eng::Vec2 point);
    void CompleteFeed();
    void GrowFromFeed();
    void ShowLevelUp(Swim& swim, size_t cloneIndex);

    eng::Vec2 tapPoint_{};                    // world point of this frame's tap
    std::vector<size_t> grownInFeed_;         // SriptOfClones entries whose level-up AfterFeed shows
    bool keypadShown_ = false;                // np is on screen until it removes itself or is removed
    bool tapsOwed_ = false;                   // tadpole taps come back once no panel holds them off
};

void RegisterPondManager();

}  // namespace game

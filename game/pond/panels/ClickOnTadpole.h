#pragma once
// The tadpole info panel: a tap on a pond tadpole slides it in from the left
// with the tadpole's name, level, experience bar, head and tail; a tap on a
// character of the open character menu shows that character as "(selected)".
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"

namespace game {

class PondManager;
class TadpoleInfo;

class ClickOnTadpole : public eng::Behaviour {
public:
    eng::ObjectLink tadpoleSelected;          // marker of the last tapped tadpole; empty until then
    eng::ObjectLink commentBox;               // the frog's comment box; while active no panel opens
    bool infoOut = false;                     // sliding to the shown position
    bool infoIn = false;                      // sliding to the hidden position
    eng::ObjectLink infoBox;                  // the panel
    eng::Link<eng::TextLabel> infoName;
    eng::Link<eng::TextLabel> infoLevel;
    eng::Link<eng::Sprite> infoHead;
    eng::Link<eng::Sprite> infoTail;
    eng::ObjectLink expBar;                   // local x scale is its filled length
    eng::Link<PondManager> pond;
    eng::Link<eng::AudioSource> au;           // plays the click
    std::string clickSound;                   // sound name
    eng::Link<TadpoleInfo> tadInfo;
    bool fromCharacterMenu = false;           // last opened from the character menu
    int32_t storeIndex = 0;                   // kind shown when opened from the character menu

    void Step() override;
    // Out or on its way out (not hidden, nor going back).
    bool Open() const;

private:
    void TapOnTadpole(eng::Object* tapped);
    void ShowTadpole(eng::Object& tadpole);
    void PlayClick(float pitch);
    void Slide();
    void TapInCharacterMenu(eng::Object* tapped);
};

void RegisterClickOnTadpole();

}  // namespace game

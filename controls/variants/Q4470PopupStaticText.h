#pragma once

#include "controls/text/YmControlStaticText.h"

// A static text whose wheel turns are sent to the owner as requests of the wheel delta itself
// (the page decides what a turn means), unless the owner's wheel hook takes them first.
class CQ4470PopupStaticText : public CYmControlStaticText {
public:
    CQ4470PopupStaticText() = default;
    ~CQ4470PopupStaticText() override = default;

    bool OnMouseWheel(CVokMouse* mouse, int x, int y, int zero, int delta, uint32_t modifiers) override;
};

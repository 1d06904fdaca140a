#pragma once

namespace native {
class Menu;
}

// A menu bar as a window sees it: the menu the window shows above its client area. The window
// hands it to the native window when it is created; the menu's owner changes its items.
class CVokWindowMenu {
public:
    virtual ~CVokWindowMenu() = default;
    // The menu shown; null while none is loaded.
    virtual native::Menu* GetMenu() const = 0;
};

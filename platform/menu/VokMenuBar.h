#pragma once

#include "native/window/Menu.h"
#include "platform/window/VokWindowMenu.h"

#include <memory>
#include <string_view>

// The main window's menu bar, loaded from a menu resource (type "MENU"); the window shows it
// and the framework enables and disables its items through the menu it holds.
class CVokMenuBar : public CVokWindowMenu {
public:
    CVokMenuBar() = default;
    CVokMenuBar(const CVokMenuBar&) = delete;
    CVokMenuBar& operator=(const CVokMenuBar&) = delete;
    ~CVokMenuBar() override;

    // The resource named by the decimal id.
    virtual bool LoadById(int id);
    // The tag is not used. Fails when a menu is loaded already or the resource is missing or
    // malformed. The section of the user interface's language is read.
    virtual bool LoadByName(const char* tag, const char* name);
    virtual void Unload();

    // Builds the menu from a resource's text (the same rules as LoadByName).
    bool LoadFromText(std::string_view text);
    native::Menu* GetMenu() const override { return m_menu.get(); }

private:
    std::unique_ptr<native::Menu> m_menu;
};

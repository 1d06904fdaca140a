#pragma once

#include "framework/menus/YmPopupMenu.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CVokWindow;
class CYmStringTable;

// The popup from which a program memory's effect program is picked: the 13 program categories,
// each opening a submenu of its programs, the current program and its category checked. The
// menus exist only while the popup is shown.
class CQ4470ProgramMemoryMenu {
public:
    static constexpr const char* kProgramNameList = "ProgramName";
    static constexpr const char* kCategoryNameList = "ProgramCategory";

    // The names come from the table's lists, or with none given from the shared string table
    // as it is when the menu is shown; without any table every label is empty.
    explicit CQ4470ProgramMemoryMenu(const CYmStringTable* strings = nullptr);
    CQ4470ProgramMemoryMenu(const CQ4470ProgramMemoryMenu&) = delete;
    CQ4470ProgramMemoryMenu& operator=(const CQ4470ProgramMemoryMenu&) = delete;
    virtual ~CQ4470ProgramMemoryMenu();

    // The program to check; a number outside 0..149 checks nothing.
    void SetCurrentProgram(int32_t program) { m_currentProgram = program; }
    int32_t GetCurrentProgram() const { return m_currentProgram; }

    // Builds the menus, tracks the popup at the window's client point, destroys the menus and
    // answers the chosen program number, or -1 when nothing was chosen.
    virtual int Show(int x, int y, CVokWindow* window);

    // A menu label that shows the text as it is: every '&' doubled, nothing cut.
    static std::string LiteralLabel(const char* text);

private:
    bool Build(const CYmStringTable* strings);
    void Clear();

    const CYmStringTable* m_strings = nullptr;
    int32_t m_currentProgram = 0;
    std::unique_ptr<CYmPopupMenu> m_categoryMenu;
    std::array<std::unique_ptr<CYmPopupMenu>, 13> m_programMenus;
};

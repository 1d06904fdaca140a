#include "app/menus/Q4470ProgramMemoryMenu.h"

#include "device/data/Q4470ProgramCategories.h"
#include "framework/managers/YmStringTable.h"
#include "framework/managers/YmStringTableSingleton.h"

static_assert(kQ4470CategoryCount == 13, "one submenu per program category");

CQ4470ProgramMemoryMenu::CQ4470ProgramMemoryMenu(const CYmStringTable* strings) : m_strings(strings) {}

CQ4470ProgramMemoryMenu::~CQ4470ProgramMemoryMenu() = default;

std::string CQ4470ProgramMemoryMenu::LiteralLabel(const char* text)
{
    std::string label;
    if (text == nullptr) return label;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '&') label += '&';
        label += *c;
    }
    return label;
}

bool CQ4470ProgramMemoryMenu::Build(const CYmStringTable* strings)
{
    m_categoryMenu = std::make_unique<CYmPopupMenu>();
    if (!m_categoryMenu->Create()) return false;
    const bool validCurrent = m_currentProgram >= 0 && m_currentProgram < kQ4470ProgramCount;
    const int32_t currentCategory = validCurrent ? GetProgramCategory(m_currentProgram) : -1;
    int32_t program = 0;
    for (int32_t category = 0; category < kQ4470CategoryCount; ++category) {
        auto& submenu = m_programMenus[static_cast<size_t>(category)];
        submenu = std::make_unique<CYmPopupMenu>();
        if (!submenu->Create()) return false;
        const int32_t size = GetCategorySize(category);
        for (int32_t j = 0; j < size; ++j, ++program) {
            const char* name = strings != nullptr ? strings->GetString(kProgramNameList, program) : nullptr;
            const std::string label = LiteralLabel(name);
            if (!submenu->InsertItemAt(j, program, label.c_str(), 0)) return false;
            if (validCurrent && program == m_currentProgram) submenu->SetItemChecked(j, true);
        }
        const char* name = strings != nullptr ? strings->GetString(kCategoryNameList, category) : nullptr;
        const std::string label = LiteralLabel(name);
        if (!m_categoryMenu->AppendItem(category, label.c_str(), 0)) return false;
        m_categoryMenu->SetSubMenu(category, submenu.get());
        if (category == currentCategory) m_categoryMenu->SetItemChecked(category, true);
    }
    return true;
}

void CQ4470ProgramMemoryMenu::Clear()
{
    // The category menu points at the submenus: it goes first.
    m_categoryMenu.reset();
    for (auto& submenu : m_programMenus) submenu.reset();
}

int CQ4470ProgramMemoryMenu::Show(int x, int y, CVokWindow* window)
{
    int chosen = -1;
    const CYmStringTable* strings = m_strings != nullptr ? m_strings : GetYmStringTable();
    if (Build(strings)) chosen = m_categoryMenu->Track(x, y, window);
    Clear();
    return chosen;
}

#pragma once

#include "framework/dialogs/YmAlert.h"

#include <string>

class CVokWindow;

// The editor's save question.
class CQ4470Alert : public CYmAlert {
public:
    static constexpr uint32_t kSaveChangesMessage = 26;  // "Save changes to %s ?"
    static constexpr uint32_t kSaveChangesStyle = 0x8D;  // Yes, No and Cancel, exclamation

    // The question for that file title, at most 255 characters (never cut inside a character);
    // the title is inserted as text, never read as a format.
    static std::string SaveChangesText(const char* fileTitle);
    // Asks under "ZT5+ Editor": 2 Yes, 3 No, 0 Cancel or closed.
    int AskSaveChanges(const char* fileTitle, CVokWindow* owner);
};

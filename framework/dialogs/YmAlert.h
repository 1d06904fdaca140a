#pragma once

#include "native/ui/MessageBox.h"

#include <cstdint>

// The framework's message box with its own style codes. The low four bits of the style choose
// the buttons (3 OK and Cancel, 12 Yes and No, 13 Yes, No and Cancel, any other OK), the next
// four the icon (0x20 stop, 0x40 information, 0x80 exclamation, any other none). Every box
// comes to the foreground. Results: 1 OK, 2 Yes, 3 No, 0 anything else (Cancel, closed).
class CYmAlert {
public:
    static constexpr int kResultOther = 0;
    static constexpr int kResultOk = 1;
    static constexpr int kResultYes = 2;
    static constexpr int kResultNo = 3;
    static constexpr uint32_t kAskSaveChangesStyle = 141;  // Yes, No and Cancel, exclamation
    static constexpr int kMaxTextLength = 255;

    struct Style {
        native::MessageButtons buttons;
        native::MessageIcon icon;
    };

    CYmAlert() = default;
    virtual ~CYmAlert() = default;

    // Shows the text (plain, never a format) under the caption; owner null shows an owner-less box.
    int Alert(const char* text, const char* caption, uint32_t style, native::NativeWindow owner);
    // "Save changes to <name> ?" (at most 255 characters) under "Alert", Yes, No and Cancel.
    int AskSaveChanges(const char* documentName, native::NativeWindow owner);

    static Style DecodeStyle(uint32_t style);
    // The framework's result code of an answer.
    static int ResultOf(native::MessageAnswer answer);
    // Shows the box through the installed backend and gives the raw answer.
    static native::MessageAnswer Show(const char* text, const char* caption, uint32_t style,
                                      native::NativeWindow owner);
};

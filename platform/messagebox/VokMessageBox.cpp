/*
 * Translates plain button and icon numbers into a request for the message box backend and folds
 * the answer into 1 or 2. Null strings are shown as empty ones.
 */
#include "platform/messagebox/VokMessageBox.h"

#include "native/ui/MessageBox.h"

int VokMessageBox(const char* text, const char* caption, int buttons, int icon)
{
    native::MessageBoxRequest request;
    request.text = text != nullptr ? text : "";
    request.caption = caption != nullptr ? caption : "";
    request.buttons = buttons == 1   ? native::MessageButtons::kOkCancel
                      : buttons == 2 ? native::MessageButtons::kYesNo
                                     : native::MessageButtons::kOk;
    request.icon = icon == 2   ? native::MessageIcon::kInformation
                   : icon == 3 ? native::MessageIcon::kWarning
                   : icon == 4 ? native::MessageIcon::kError
                               : native::MessageIcon::kNone;
    // With buttons 2, Yes gives 1, while No reaches the default and gives 2.
    switch (native::GetMessageBoxBackend().Show(request)) {
    case native::MessageAnswer::kOk:
    case native::MessageAnswer::kYes: return 1;
    default: return 2;
    }
}

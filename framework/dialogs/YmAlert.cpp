/*
 * Turns numeric style codes into a native message box request and turns the answer back into a
 * small result code. Alert chains DecodeStyle, Show and ResultOf, and AskSaveChanges builds its
 * question and then goes through Alert. Nothing is kept between calls, so no order of calls
 * matters.
 */
#include "framework/dialogs/YmAlert.h"

#include "native/core/Utf8.h"

#include <string>

CYmAlert::Style CYmAlert::DecodeStyle(uint32_t style)
{
    Style decoded{native::MessageButtons::kOk, native::MessageIcon::kNone};
    switch (style & 0x0F) {
    case 3: decoded.buttons = native::MessageButtons::kOkCancel; break;
    case 12: decoded.buttons = native::MessageButtons::kYesNo; break;
    case 13: decoded.buttons = native::MessageButtons::kYesNoCancel; break;
    default: break;
    }
    // The cases are whole four-bit values, not flags: 0x60 matches none of them and leaves the box
    // without an icon. Style 141 is 0x8D, so the low part 13 gives Yes, No and Cancel and the 0x80
    // here gives the warning icon.
    switch (style & 0xF0) {
    case 0x20: decoded.icon = native::MessageIcon::kError; break;
    case 0x40: decoded.icon = native::MessageIcon::kInformation; break;
    case 0x80: decoded.icon = native::MessageIcon::kWarning; break;
    default: break;
    }
    return decoded;
}

int CYmAlert::ResultOf(native::MessageAnswer answer)
{
    switch (answer) {
    case native::MessageAnswer::kOk: return kResultOk;
    case native::MessageAnswer::kYes: return kResultYes;
    case native::MessageAnswer::kNo: return kResultNo;
    default: return kResultOther;
    }
}

native::MessageAnswer CYmAlert::Show(const char* text, const char* caption, uint32_t style,
                                     native::NativeWindow owner)
{
    const Style decoded = DecodeStyle(style);
    native::MessageBoxRequest request;
    request.caption = caption != nullptr ? caption : "";
    request.text = text != nullptr ? text : "";
    request.buttons = decoded.buttons;
    request.icon = decoded.icon;
    request.owner = owner;
    request.foreground = true;
    return native::GetMessageBoxBackend().Show(request);
}

int CYmAlert::Alert(const char* text, const char* caption, uint32_t style, native::NativeWindow owner)
{
    return ResultOf(Show(text, caption, style, owner));
}

int CYmAlert::AskSaveChanges(const char* documentName, native::NativeWindow owner)
{
    // The name is data, never part of a format.
    const std::string question = "Save changes to " + std::string(documentName != nullptr ? documentName : "") + " ?";
    // The limit covers the whole question, so a very long name loses its end and the closing
    // question mark with it. The string owns the cut text and supplies the terminator that c_str()
    // needs.
    const std::string text(native::Utf8PrefixCharacters(question, kMaxTextLength));
    return Alert(text.c_str(), "Alert", kAskSaveChangesStyle, owner);
}

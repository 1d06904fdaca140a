/*
 * Turns a message number into an alert box. The number is looked up in a fixed table to get a
 * string id, the id is loaded as text, and the text goes to CYmAlert with a parent window found
 * through a replaceable resolver. A step that yields nothing ends the call with kNothingShown.
 */
#include "device/messagebox/Q4470MessageBox.h"

#include "framework/dialogs/YmAlert.h"
#include "native/core/Utf8.h"
#include "platform/VokStringResource.h"

#include <string>

namespace {

// Message index -> string-table id.
constexpr int32_t kStringIds[CQ4470MessageBox::kMessageCount] = {
    0,                                           // internal error
    30, 27, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 32,  // file failures 0 to 14
    13, 14, 15, 16, 17, 18, 19, 20, 28, 29,      // MIDI failures 0 to 9
    31,                                          // driver warning
    33, 34,                                      // USB mode or SD card, recording
    21, 22, 23, 24,                              // overwrite the unit's data
    25,                                          // System Exclusive filter off
    26,                                          // save question
};

native::NativeWindow NoOwnerWindow(CYmWindow*)
{
    return nullptr;
}

// Shared by all boxes and never null, because the setter puts the default back for a null
// argument; Show therefore calls it without a test.
CQ4470MessageBox::OwnerWindowResolver g_ownerResolver = &NoOwnerWindow;

}  // namespace

void CQ4470MessageBox::SetOwnerWindowResolver(OwnerWindowResolver resolver)
{
    g_ownerResolver = resolver != nullptr ? resolver : &NoOwnerWindow;
}

int32_t CQ4470MessageBox::StringIdOf(uint32_t index)
{
    // Id 0 is a real entry (index 0), so a missing one must be -1: index 16 gives 13, index 35
    // gives -1.
    return index < kMessageCount ? kStringIds[index] : -1;
}

std::string CQ4470MessageBox::TextOf(uint32_t index)
{
    const int32_t id = StringIdOf(index);
    if (id < 0) return {};
    const std::string text = VokLoadString(static_cast<uint32_t>(id));
    return std::string(native::Utf8PrefixCharacters(text, kMaxTextCharacters));
}

int CQ4470MessageBox::Show(uint32_t index, uint8_t style, CYmWindow* owner)
{
    if (index >= kMessageCount) return kNothingShown;
    const std::string text = TextOf(index);
    // A missing string stops here, before any window is looked up.
    if (text.empty()) return kNothingShown;
    const native::NativeWindow ownerWindow = owner != nullptr ? g_ownerResolver(owner) : nullptr;
    const native::MessageAnswer answer = CYmAlert::Show(text.c_str(), kCaption, style, ownerWindow);
    if (answer == native::MessageAnswer::kNotShown) return kNothingShown;
    return CYmAlert::ResultOf(answer);
}

#pragma once

#include "framework/core/YmObject.h"
#include "native/ui/MessageBox.h"

#include <cstdint>
#include <string>

class CYmWindow;

// The editor's message box: shows one of its 35 messages by index, with the text in the user
// interface's language from the string table, under the caption "ZT5+ Editor".
class CQ4470MessageBox : public CYmObject {
public:
    static constexpr uint32_t kMessageCount = 35;
    static constexpr const char* kCaption = "ZT5+ Editor";
    static constexpr int kMaxTextCharacters = 255;
    static constexpr int kNothingShown = -1;

    // Styles in use: failures, the prompts before overwriting the unit, the driver warning.
    static constexpr uint8_t kStyleError = 0x22;
    static constexpr uint8_t kStylePrompt = 0x8C;
    static constexpr uint8_t kStyleWarning = 0x82;

    // Finds the native window of a framework window; the framework installs it once its
    // windows exist. Without one every box is owner-less.
    using OwnerWindowResolver = native::NativeWindow (*)(CYmWindow* owner);
    static void SetOwnerWindowResolver(OwnerWindowResolver resolver);

    // The style decodes as CYmAlert's. Result: 1 OK, 2 Yes, 3 No, 0 any other answer, -1 when
    // nothing was shown (index 35 or above, no text for it, no box could be opened).
    int Show(uint32_t index, uint8_t style, CYmWindow* owner);

    // The string-table id of a message index; -1 beyond the table.
    static int32_t StringIdOf(uint32_t index);
    // The message's text in the current language, cut to 255 characters; empty when missing.
    static std::string TextOf(uint32_t index);
};

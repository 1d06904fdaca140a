#pragma once

#include "native/core/UiLanguage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace native {

enum class DialogItemKind {
    kGroupBox,
    kStatic,
    kComboList,  // a drop-down list the user cannot type into
    kCheckBox,
    kPushButton,
    kProgressBar,
};

// A rectangle in dialog units. A width or height of 0 asks for the item's natural size.
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline constexpr int kDialogLanguageCount = 2;  // English, Japanese

inline int DialogLanguageIndex(UiLanguage language)
{
    return language == UiLanguage::kJapanese ? 1 : 0;
}

// One item of a dialog template. Ids below 0 mark items the code never addresses.
struct DialogItemTemplate {
    int id = -1;
    DialogItemKind kind = DialogItemKind::kStatic;
    std::string text[kDialogLanguageCount];  // an empty Japanese text falls back to English
    DialogRect rect[kDialogLanguageCount];   // the Japanese rectangle starts as the English one
    bool visible = true;
    bool enabled = true;
    bool isDefault = false;  // the push button that Enter presses
    bool tabStop = false;
    bool verticalScroll = false;
    bool smooth = false;

    const std::string& Text(UiLanguage language) const;
    const DialogRect& Rect(UiLanguage language) const;
};

// A dialog as the program's own template tables describe it: size in dialog units, caption in
// both languages, and the items in creation (tab) order.
struct DialogTemplate {
    std::string name;
    int width = 0;
    int height = 0;
    std::string caption[kDialogLanguageCount];
    int fontPoints = 8;
    bool centreOnScreen = false;  // otherwise centred over the parent
    std::vector<DialogItemTemplate> items;

    const std::string& Caption(UiLanguage language) const;
    const DialogItemTemplate* FindItem(int id) const;
};

// Parses the text form of a template. Lines are records: "dialog" or "item", followed by
// key=value pairs; values are bare words or "quoted" texts (\" \\ \n escapes); a key ending in
// ".ja" gives the Japanese variant. Blank lines and lines starting with ';' are skipped.
// Nothing is returned for a malformed text; the reason goes to the error text when given.
std::optional<DialogTemplate> ParseDialogTemplate(std::string_view text, std::string* error = nullptr);

// The embedded template of that name (resource type "DIALOG", name without regard to case).
std::optional<DialogTemplate> LoadDialogTemplate(std::string_view name, std::string* error = nullptr);

}  // namespace native

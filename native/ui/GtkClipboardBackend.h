#pragma once

#include "native/ui/Clipboard.h"

#include <map>
#include <optional>
#include <string>

struct _GtkClipboard;
struct _GtkSelectionData;

namespace native {

// The desktop's clipboard through GTK. Each registered format is offered as a target named
// exactly after the format's name, plain text as the usual text targets. X11 knows one owner
// per selection, so every set offers again all the formats and the text we still hold; when
// another program takes the clipboard we hold none.
class GtkClipboardBackend final : public ClipboardBackend {
public:
    // The process-wide instance: GTK keeps a pointer to it until the program ends.
    static GtkClipboardBackend& Instance();

    bool IsFormatAvailable(ClipboardFormat format) override;
    std::optional<std::vector<uint8_t>> GetData(ClipboardFormat format) override;
    bool SetData(ClipboardFormat format, std::span<const uint8_t> bytes) override;
    // Another program's text is asked for and waited for in a nested loop (without the message
    // loop's filters), which ends when the owner answers or GTK gives up on it.
    std::optional<std::string> GetText() override;
    bool SetText(std::string_view utf8) override;

    // Whether the clipboard holds our data of that format.
    bool Owns(ClipboardFormat format) const { return m_owned.count(format) != 0; }
    bool OwnsText() const { return m_ownedText.has_value(); }

private:
    GtkClipboardBackend() = default;

    // Whether we are the clipboard's owner.
    bool HoldsAnything() const { return !m_owned.empty() || m_ownedText.has_value(); }
    bool OfferOwned();
    void ForgetOwned();

    static void ProvideData(_GtkClipboard* clipboard, _GtkSelectionData* selection, unsigned info, void* self);
    static void ForgetData(_GtkClipboard* clipboard, void* self);

    std::map<ClipboardFormat, std::vector<uint8_t>> m_owned;
    std::optional<std::string> m_ownedText;
    bool m_offering = false;
};

}  // namespace native

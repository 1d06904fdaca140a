#pragma once

#include "native/ui/Clipboard.h"

#include <map>

struct _GtkClipboard;
struct _GtkSelectionData;

namespace native {

// The desktop's clipboard through GTK. Each registered format is offered as a target named
// exactly after the format's name. X11 knows one owner per selection, so every set offers
// again all the formats we still hold; when another program takes the clipboard we hold none.
class GtkClipboardBackend final : public ClipboardBackend {
public:
    // The process-wide instance: GTK keeps a pointer to it until the program ends.
    static GtkClipboardBackend& Instance();

    bool IsFormatAvailable(ClipboardFormat format) override;
    std::optional<std::vector<uint8_t>> GetData(ClipboardFormat format) override;
    bool SetData(ClipboardFormat format, std::span<const uint8_t> bytes) override;

    // Whether the clipboard holds our data of that format.
    bool Owns(ClipboardFormat format) const { return m_owned.count(format) != 0; }

private:
    GtkClipboardBackend() = default;

    bool OfferOwned();

    static void ProvideData(_GtkClipboard* clipboard, _GtkSelectionData* selection, unsigned info, void* self);
    static void ForgetData(_GtkClipboard* clipboard, void* self);

    std::map<ClipboardFormat, std::vector<uint8_t>> m_owned;
    bool m_offering = false;
};

}  // namespace native

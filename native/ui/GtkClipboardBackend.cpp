/*
 * Puts registered formats and text on the desktop clipboard through GTK and reads them back. What
 * is set here stays in m_owned and m_ownedText; GTK gets just the list of targets and calls
 * ProvideData when a program wants the contents. Reads are answered from those members while
 * HoldsAnything is true, and otherwise go to the clipboard's owner. Setting a format or the text
 * offers the whole collection anew, and ForgetData empties it once the clipboard is lost.
 */
#include "native/ui/GtkClipboardBackend.h"

#include "native/core/EventLoop.h"
#include "native/core/NestedLoop.h"
#include "native/ui/Gtk.h"

#include <gtk/gtk.h>

#include <memory>
#include <string>

namespace native {

namespace {

// Not owned: whoever installs a replacement keeps it alive until it is swapped out. Null selects
// the GTK backend.
ClipboardBackend* g_replacement = nullptr;

// The info number of the text targets in our offer: no registered format has the number 0.
constexpr guint kTextInfo = 0;

// The thread test comes first, so a call from another thread does not get as far as initialising
// GTK.
bool Usable()
{
    return EventLoop::Instance().IsUiThread() && EnsureGtk();
}

// The selection of explicit copy and paste, not the primary one that follows the mouse. Callers
// check Usable first, as this needs an open display.
GtkClipboard* DesktopClipboard()
{
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

struct SelectionDeleter {
    void operator()(GtkSelectionData* data) const { gtk_selection_data_free(data); }
};

struct TargetListDeleter {
    void operator()(GtkTargetList* list) const { gtk_target_list_unref(list); }
};

// A target table made from a list, freed with its entries.
class TargetTable {
public:
    explicit TargetTable(GtkTargetList* list) : m_entries(gtk_target_table_new_from_list(list, &m_count)) {}
    TargetTable(const TargetTable&) = delete;
    TargetTable& operator=(const TargetTable&) = delete;
    ~TargetTable() { gtk_target_table_free(m_entries, m_count); }
    const GtkTargetEntry* Entries() const { return m_entries; }
    guint Count() const { return static_cast<guint>(m_count); }

private:
    // Must stay declared above m_entries: members are initialised in declaration order, and the
    // call that makes the table writes the count. The other way round, this zero would overwrite
    // it.
    gint m_count = 0;
    GtkTargetEntry* m_entries;
};

// One request for another program's text: GTK's answer ends the nested loop it is waited in.
struct TextRequest {
    NestedLoop loop;
    std::optional<std::string> text;
};

// A null text leaves the result without a value, which keeps "no text" apart from an empty string.
// The string is copied because it belongs to GTK.
void ReceiveText(GtkClipboard*, const gchar* text, gpointer data)
{
    auto* request = static_cast<TextRequest*>(data);
    if (text != nullptr) request->text.emplace(text);
    request->loop.Quit();
}

}  // namespace

GtkClipboardBackend& GtkClipboardBackend::Instance()
{
    static auto* instance = new GtkClipboardBackend;  // GTK may call it until exit
    return *instance;
}

bool GtkClipboardBackend::IsFormatAvailable(ClipboardFormat format)
{
    if (HoldsAnything()) return Owns(format);  // we are the clipboard's owner
    const auto name = ClipboardFormatName(format);
    if (!name || !Usable()) return false;
    // GTK runs its main loop while it waits, so other events can be handled before this returns.
    return gtk_clipboard_wait_is_target_available(DesktopClipboard(),
                                                  gdk_atom_intern(name->c_str(), FALSE)) != FALSE;
}

std::optional<std::vector<uint8_t>> GtkClipboardBackend::GetData(ClipboardFormat format)
{
    if (HoldsAnything()) {
        auto it = m_owned.find(format);
        if (it == m_owned.end()) return std::nullopt;
        return it->second;
    }
    const auto name = ClipboardFormatName(format);
    if (!name || !Usable()) return std::nullopt;
    std::unique_ptr<GtkSelectionData, SelectionDeleter> selection(
        gtk_clipboard_wait_for_contents(DesktopClipboard(), gdk_atom_intern(name->c_str(), FALSE)));
    if (!selection) return std::nullopt;
    const gint length = gtk_selection_data_get_length(selection.get());
    // A negative length means that the transfer failed; zero is valid and becomes an empty vector.
    if (length < 0) return std::nullopt;
    const guchar* bytes = gtk_selection_data_get_data(selection.get());
    if (bytes == nullptr) return std::vector<uint8_t>{};
    return std::vector<uint8_t>(bytes, bytes + length);
}

bool GtkClipboardBackend::SetData(ClipboardFormat format, std::span<const uint8_t> bytes)
{
    // A number without a name gives no target to offer, so it is turned away before anything is
    // stored.
    if (!ClipboardFormatName(format) || !Usable()) return false;
    m_owned[format].assign(bytes.begin(), bytes.end());
    if (OfferOwned()) return true;
    ForgetOwned();  // the clipboard went elsewhere, with whatever we had on it
    return false;
}

std::optional<std::string> GtkClipboardBackend::GetText()
{
    if (HoldsAnything()) return m_ownedText;
    if (!Usable()) return std::nullopt;
    // GTK always answers, also when the owner does not (after its own time limit). An answer
    // given at once has quit the loop before it runs, which then returns at once.
    TextRequest request;
    gtk_clipboard_request_text(DesktopClipboard(), &ReceiveText, &request);
    request.loop.Run();
    return request.text;
}

bool GtkClipboardBackend::SetText(std::string_view utf8)
{
    if (!Usable()) return false;
    m_ownedText.emplace(utf8);
    if (OfferOwned()) return true;
    ForgetOwned();
    return false;
}

void GtkClipboardBackend::ForgetOwned()
{
    m_owned.clear();
    m_ownedText.reset();
}

bool GtkClipboardBackend::OfferOwned()
{
    std::unique_ptr<GtkTargetList, TargetListDeleter> list(gtk_target_list_new(nullptr, 0));
    for (const auto& [format, data] : m_owned) {
        if (const auto name = ClipboardFormatName(format)) {
            // The format number doubles as the info value, by which ProvideData finds the bytes
            // again.
            gtk_target_list_add(list.get(), gdk_atom_intern(name->c_str(), FALSE), 0, format);
        }
    }
    if (m_ownedText) gtk_target_list_add_text_targets(list.get(), kTextInfo);
    const TargetTable targets(list.get());
    // Taking the clipboard again clears our previous offer first; that clear is not a loss.
    m_offering = true;
    const gboolean offered =
        gtk_clipboard_set_with_data(DesktopClipboard(), targets.Entries(), targets.Count(),
                                    &GtkClipboardBackend::ProvideData, &GtkClipboardBackend::ForgetData, this);
    m_offering = false;
    return offered != FALSE;
}

void GtkClipboardBackend::ProvideData(GtkClipboard*, GtkSelectionData* data, unsigned info, void* self)
{
    auto* backend = static_cast<GtkClipboardBackend*>(self);
    if (info == kTextInfo) {
        const std::optional<std::string>& text = backend->m_ownedText;
        // GTK converts the UTF-8 to the text target that was asked for. Without text the selection
        // stays unset, which the requester sees as a failed request.
        if (text) gtk_selection_data_set_text(data, text->c_str(), static_cast<gint>(text->size()));
        return;
    }
    auto it = backend->m_owned.find(info);
    if (it == backend->m_owned.end()) return;
    static const guchar kNothing = 0;
    // data() of an empty vector may be null, so a zero-length answer points at a real byte
    // instead.
    const guchar* bytes = it->second.empty() ? &kNothing : it->second.data();
    gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8, bytes,
                           static_cast<gint>(it->second.size()));
}

void GtkClipboardBackend::ForgetData(GtkClipboard*, void* self)
{
    auto* backend = static_cast<GtkClipboardBackend*>(self);
    // Also reached when OfferOwned replaces our own earlier offer; the data must survive then, as
    // it is what is being offered.
    if (!backend->m_offering) backend->ForgetOwned();
}

ClipboardBackend& GetClipboardBackend()
{
    if (g_replacement != nullptr) return *g_replacement;
    return GtkClipboardBackend::Instance();
}

// Returning the old pointer lets replacements nest: undone in reverse order, each puts back what
// it found.
ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend)
{
    ClipboardBackend* previous = g_replacement;
    g_replacement = backend;
    return previous;
}

}  // namespace native

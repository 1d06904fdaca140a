#include "native/ui/GtkClipboardBackend.h"

#include "native/core/EventLoop.h"
#include "native/ui/Gtk.h"

#include <gtk/gtk.h>

#include <string>

namespace native {

namespace {

ClipboardBackend* g_replacement = nullptr;

bool Usable()
{
    return EventLoop::Instance().IsUiThread() && EnsureGtk();
}

GtkClipboard* DesktopClipboard()
{
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

struct SelectionDeleter {
    void operator()(GtkSelectionData* data) const { gtk_selection_data_free(data); }
};

}  // namespace

GtkClipboardBackend& GtkClipboardBackend::Instance()
{
    static auto* instance = new GtkClipboardBackend;  // GTK may call it until exit
    return *instance;
}

bool GtkClipboardBackend::IsFormatAvailable(ClipboardFormat format)
{
    if (!m_owned.empty()) return Owns(format);  // we are the clipboard's owner
    const auto name = ClipboardFormatName(format);
    if (!name || !Usable()) return false;
    return gtk_clipboard_wait_is_target_available(DesktopClipboard(),
                                                  gdk_atom_intern(name->c_str(), FALSE)) != FALSE;
}

std::optional<std::vector<uint8_t>> GtkClipboardBackend::GetData(ClipboardFormat format)
{
    if (!m_owned.empty()) {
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
    if (length < 0) return std::nullopt;
    const guchar* bytes = gtk_selection_data_get_data(selection.get());
    if (bytes == nullptr) return std::vector<uint8_t>{};
    return std::vector<uint8_t>(bytes, bytes + length);
}

bool GtkClipboardBackend::SetData(ClipboardFormat format, std::span<const uint8_t> bytes)
{
    if (!ClipboardFormatName(format) || !Usable()) return false;
    m_owned[format].assign(bytes.begin(), bytes.end());
    if (OfferOwned()) return true;
    m_owned.clear();  // the clipboard went elsewhere, with whatever we had on it
    return false;
}

bool GtkClipboardBackend::OfferOwned()
{
    std::vector<std::string> names;
    std::vector<GtkTargetEntry> targets;
    names.reserve(m_owned.size());
    for (const auto& [format, data] : m_owned) {
        auto name = ClipboardFormatName(format);
        if (!name) continue;
        names.push_back(std::move(*name));
        targets.push_back(GtkTargetEntry{names.back().data(), 0, format});
    }
    // Taking the clipboard again clears our previous offer first; that clear is not a loss.
    m_offering = true;
    const gboolean offered = gtk_clipboard_set_with_data(
        DesktopClipboard(), targets.data(), static_cast<guint>(targets.size()),
        &GtkClipboardBackend::ProvideData, &GtkClipboardBackend::ForgetData, this);
    m_offering = false;
    return offered != FALSE;
}

void GtkClipboardBackend::ProvideData(GtkClipboard*, GtkSelectionData* data, unsigned info, void* self)
{
    auto* backend = static_cast<GtkClipboardBackend*>(self);
    auto it = backend->m_owned.find(info);
    if (it == backend->m_owned.end()) return;
    static const guchar kNothing = 0;
    const guchar* bytes = it->second.empty() ? &kNothing : it->second.data();
    gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8, bytes,
                           static_cast<gint>(it->second.size()));
}

void GtkClipboardBackend::ForgetData(GtkClipboard*, void* self)
{
    auto* backend = static_cast<GtkClipboardBackend*>(self);
    if (!backend->m_offering) backend->m_owned.clear();
}

ClipboardBackend& GetClipboardBackend()
{
    if (g_replacement != nullptr) return *g_replacement;
    return GtkClipboardBackend::Instance();
}

ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend)
{
    ClipboardBackend* previous = g_replacement;
    g_replacement = backend;
    return previous;
}

}  // namespace native

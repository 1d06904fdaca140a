/*
 * Shows dialogs as GTK windows by mirroring the item state of DialogWindow onto widgets. The
 * constructor makes one widget and one Binding per item, in item order, and ShowItem relies on
 * that order to get from an item to its widget. State changes flow through ShowItem to the
 * widgets; GTK signals flow back through the static handlers, which take the Binding from their
 * data pointer and call the User methods of the base class. The m_updating flag separates the two
 * directions, so that a widget changed by the program does not report a user command.
 */
#include "native/dialogs/DialogBackend.h"
#include "native/dialogs/DialogUnits.h"
#include "native/ui/Gtk.h"

#include <gtk/gtk.h>

#include <memory>
#include <vector>

namespace native {

namespace {

// Measures in the font of the given widget. A width of 312 pixels gives x = (312 / 26 + 1) / 2 = 6
// in integer arithmetic.
DialogBaseUnits MeasureBaseUnits(GtkWidget* widget)
{
    PangoLayout* layout = gtk_widget_create_pango_layout(widget, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    return BaseUnitsFromFont(width, height);
}

class GtkDialogWindow final : public DialogWindow {
public:
    GtkDialogWindow(const DialogTemplate& dialogTemplate, DialogParent* parent, DialogEvents& events, bool modal);
    ~GtkDialogWindow() override;

    void Show() override;
    bool IsShown() const override { return gtk_widget_get_visible(m_window) != FALSE; }

protected:
    void ShowItem(const Item& item) override;
    void ShowTitle() override { gtk_window_set_title(GTK_WINDOW(m_window), Title().c_str()); }
    bool FocusItem(const Item& item) override;
    std::optional<int> FocusedItem() const override;

private:
    // The data pointer of a signal handler. GTK keeps the raw address, so a Binding must stay in
    // place while its handler is connected; m_bindings therefore holds pointers, which lets the
    // vector grow without moving one.
    struct Binding {
        GtkDialogWindow* self;
        int id;
        GtkWidget* widget;
    };

    GtkWidget* CreateWidget(const Item& item);
    void Place(GtkWidget* widget, const Item& item, GtkWidget* fixed);
    Binding* FindBinding(int id) const;
    void Connect(GtkWidget* widget, const char* signal, GCallback callback, Binding* binding);

    static void OnClicked(GtkButton*, gpointer data);
    static void OnToggled(GtkToggleButton* button, gpointer data);
    static void OnChanged(GtkComboBox* combo, gpointer data);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data);
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data);

    GtkWidget* m_window = nullptr;
    DialogBaseUnits m_base;
    std::vector<std::unique_ptr<Binding>> m_bindings;
    Binding m_windowBinding{this, -1, nullptr};
    bool m_updating = false;  // the program changes a widget: its signals are not the user's
};

GtkDialogWindow::GtkDialogWindow(const DialogTemplate& dialogTemplate, DialogParent* parent, DialogEvents& events,
                                 bool modal)
    : DialogWindow(dialogTemplate, GetUiLanguage(), events)
{
    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // Adds a reference of the dialog's own beside the one GTK holds on a toplevel, so m_window
    // stays a valid pointer until the unref in the destructor, even once the window has been
    // destroyed.
    g_object_ref_sink(m_window);
    gtk_window_set_type_hint(GTK_WINDOW(m_window), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_resizable(GTK_WINDOW(m_window), FALSE);
    gtk_window_set_modal(GTK_WINDOW(m_window), modal ? TRUE : FALSE);
    GtkWindow* owner = parent != nullptr ? parent->GetGtkWindow() : nullptr;
    if (owner != nullptr) gtk_window_set_transient_for(GTK_WINDOW(m_window), owner);
    gtk_window_set_position(GTK_WINDOW(m_window), dialogTemplate.centreOnScreen || owner == nullptr
                                                      ? GTK_WIN_POS_CENTER
                                                      : GTK_WIN_POS_CENTER_ON_PARENT);
    ShowTitle();
    // Must come before the size request and Place, which both convert with m_base. With base units
    // 6 and 13, a dialog of 200 by 100 units becomes 300 by 163 pixels (162.5 rounded up).
    m_base = MeasureBaseUnits(m_window);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, DialogUnitsToPixelsX(dialogTemplate.width, m_base),
                                DialogUnitsToPixelsY(dialogTemplate.height, m_base));
    gtk_container_add(GTK_CONTAINER(m_window), fixed);
    gtk_widget_show(fixed);

    // Filling the widgets can emit their signals; the flag keeps them from reaching the events
    // receiver while the dialog is still being built.
    m_updating = true;
    for (const Item& item : Items()) {
        GtkWidget* widget = CreateWidget(item);
        Place(widget, item, fixed);
        auto binding = std::make_unique<Binding>(Binding{this, item.source.id, widget});
        switch (item.source.kind) {
        case DialogItemKind::kPushButton:
            Connect(widget, "clicked", G_CALLBACK(&GtkDialogWindow::OnClicked), binding.get());
            if (item.source.isDefault) {
                gtk_widget_set_can_default(widget, TRUE);
                gtk_window_set_default(GTK_WINDOW(m_window), widget);
            }
            break;
        case DialogItemKind::kCheckBox:
            Connect(widget, "toggled", G_CALLBACK(&GtkDialogWindow::OnToggled), binding.get());
            break;
        case DialogItemKind::kComboList:
            Connect(widget, "changed", G_CALLBACK(&GtkDialogWindow::OnChanged), binding.get());
            break;
        default:
            break;
        }
        // Stored before ShowItem, which does nothing for an item whose binding is not in the list
        // yet. The heap address given to Connect survives the move.
        m_bindings.push_back(std::move(binding));
        ShowItem(item);
    }
    m_updating = false;

    Connect(m_window, "delete-event", G_CALLBACK(&GtkDialogWindow::OnDelete), &m_windowBinding);
    Connect(m_window, "key-press-event", G_CALLBACK(&GtkDialogWindow::OnKey), &m_windowBinding);
}

GtkDialogWindow::~GtkDialogWindow()
{
    // Handlers go first, since destroying the window may still emit signals while the dialog is
    // being torn down. The item widgets belong to the window, so they have to be disconnected
    // before gtk_widget_destroy.
    g_signal_handlers_disconnect_by_data(m_window, &m_windowBinding);
    for (const auto& binding : m_bindings) g_signal_handlers_disconnect_by_data(binding->widget, binding.get());
    gtk_widget_destroy(m_window);
    g_object_unref(m_window);
}

void GtkDialogWindow::Connect(GtkWidget* widget, const char* signal, GCallback callback, Binding* binding)
{
    g_signal_connect(widget, signal, callback, binding);
}

// The widget comes back with a floating reference, which gtk_fixed_put takes over in Place. A
// combo box starts without entries; ShowItem fills it.
GtkWidget* GtkDialogWindow::CreateWidget(const Item& item)
{
    const char* text = item.text.c_str();
    switch (item.source.kind) {
    case DialogItemKind::kGroupBox:
        return gtk_frame_new(text);
    case DialogItemKind::kStatic: {
        GtkWidget* label = gtk_label_new(text);
        gtk_label_set_xalign(GTK_LABEL(label), 0.0F);
        return label;
    }
    case DialogItemKind::kComboList:
        return gtk_combo_box_text_new();
    case DialogItemKind::kCheckBox:
        return gtk_check_button_new_with_label(text);
    case DialogItemKind::kPushButton:
        return gtk_button_new_with_label(text);
    case DialogItemKind::kProgressBar:
        return gtk_progress_bar_new();
    }
    return gtk_label_new(text);
}

void GtkDialogWindow::Place(GtkWidget* widget, const Item& item, GtkWidget* fixed)
{
    const DialogRect& rect = item.source.Rect(Language());
    const int width = rect.width > 0 ? DialogUnitsToPixelsX(rect.width, m_base) : -1;
    // A combo box's height is the height of its open list; the closed box keeps its own.
    const bool naturalHeight = rect.height <= 0 || item.source.kind == DialogItemKind::kComboList;
    const int height = naturalHeight ? -1 : DialogUnitsToPixelsY(rect.height, m_base);
    gtk_widget_set_size_request(widget, width, height);
    gtk_fixed_put(GTK_FIXED(fixed), widget, DialogUnitsToPixelsX(rect.x, m_base), DialogUnitsToPixelsY(rect.y, m_base));
    if (item.source.tabStop) gtk_widget_set_can_focus(widget, TRUE);
}

GtkDialogWindow::Binding* GtkDialogWindow::FindBinding(int id) const
{
    for (const auto& binding : m_bindings) {
        if (binding->id == id && id >= 0) return binding.get();
    }
    return nullptr;
}

// Writes the whole state of the item to its widget, whichever part has changed. The item must be
// an element of Items() itself, not a copy, because its address gives the index.
void GtkDialogWindow::ShowItem(const Item& item)
{
    // Bindings are made in the order of the items, one for each.
    const auto index = static_cast<size_t>(&item - Items().data());
    if (index >= m_bindings.size()) return;
    GtkWidget* widget = m_bindings[index]->widget;
    // The earlier value is restored at the end, not false, because the constructor calls this with
    // the flag already set and needs it to stay set for the next items.
    const bool wasUpdating = m_updating;
    m_updating = true;
    switch (item.source.kind) {
    case DialogItemKind::kGroupBox:
        gtk_frame_set_label(GTK_FRAME(widget), item.text.c_str());
        break;
    case DialogItemKind::kStatic:
        gtk_label_set_text(GTK_LABEL(widget), item.text.c_str());
        break;
    case DialogItemKind::kPushButton:
        gtk_button_set_label(GTK_BUTTON(widget), item.text.c_str());
        break;
    case DialogItemKind::kCheckBox:
        gtk_button_set_label(GTK_BUTTON(widget), item.text.c_str());
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), item.checked ? TRUE : FALSE);
        break;
    case DialogItemKind::kComboList: {
        GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(widget);
        // Rebuilding the list drops GTK's active entry, so the selection is set again afterwards,
        // with -1 meaning none.
        gtk_combo_box_text_remove_all(combo);
        for (const std::string& entry : item.entries) gtk_combo_box_text_append_text(combo, entry.c_str());
        gtk_combo_box_set_active(GTK_COMBO_BOX(combo), item.selection);
        break;
    }
    case DialogItemKind::kProgressBar: {
        const int span = item.progressHigh - item.progressLow;
        // Position 50 in a range of 0 to 200 gives 0.25. A range with equal ends would divide by
        // zero, so it shows as empty.
        const double fraction = span > 0 ? static_cast<double>(item.progressPosition - item.progressLow) / span : 0.0;
        gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(widget), fraction);
        break;
    }
    }
    gtk_widget_set_sensitive(widget, item.enabled ? TRUE : FALSE);
    // New GTK widgets start hidden, so this call is also what makes an item appear for the first
    // time.
    gtk_widget_set_visible(widget, item.visible ? TRUE : FALSE);
    m_updating = wasUpdating;
}

bool GtkDialogWindow::FocusItem(const Item& item)
{
    Binding* binding = FindBinding(item.source.id);
    if (binding == nullptr) return false;
    gtk_widget_grab_focus(binding->widget);
    return true;
}

std::optional<int> GtkDialogWindow::FocusedItem() const
{
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(m_window));
    for (const auto& binding : m_bindings) {
        if (binding->widget == focus && binding->id >= 0) return binding->id;
    }
    return std::nullopt;
}

void GtkDialogWindow::Show()
{
    gtk_widget_show(m_window);
    gtk_window_present(GTK_WINDOW(m_window));
}

void GtkDialogWindow::OnClicked(GtkButton*, gpointer data)
{
    auto* binding = static_cast<Binding*>(data);
    if (binding->self->m_updating) return;
    // The user call is the last step, since the receiver may delete the dialog and the binding
    // with it.
    binding->self->UserCommand(binding->id);
}

void GtkDialogWindow::OnToggled(GtkToggleButton* button, gpointer data)
{
    auto* binding = static_cast<Binding*>(data);
    if (binding->self->m_updating) return;
    binding->self->UserToggled(binding->id, gtk_toggle_button_get_active(button) != FALSE);
}

void GtkDialogWindow::OnChanged(GtkComboBox* combo, gpointer data)
{
    auto* binding = static_cast<Binding*>(data);
    if (binding->self->m_updating) return;
    binding->self->UserSelected(binding->id, gtk_combo_box_get_active(combo));
}

gboolean GtkDialogWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    // The window stays: its owner decides whether closing ends the dialog.
    static_cast<Binding*>(data)->self->UserClose();
    // TRUE stops GTK's default handling, which would destroy the window. Nothing of the dialog is
    // read here, because it may be gone after UserClose.
    return TRUE;
}

// This handler runs before the focused widget gets the key, so Enter presses the default button
// even while another item has the focus. A disabled or hidden default button swallows the key;
// without a default button GTK handles it as usual.
gboolean GtkDialogWindow::OnKey(GtkWidget*, GdkEventKey* event, gpointer data)
{
    GtkDialogWindow* self = static_cast<Binding*>(data)->self;
    if (event->keyval == GDK_KEY_Escape) {
        self->UserEscape();
        return TRUE;
    }
    if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
        for (const Item& item : self->Items()) {
            if (item.source.kind != DialogItemKind::kPushButton || !item.source.isDefault) continue;
            if (item.enabled && item.visible) self->UserCommand(item.source.id);
            // Leaves at once: the list being walked may no longer exist after UserCommand.
            return TRUE;
        }
    }
    return FALSE;
}

class GtkDialogBackend final : public DialogBackend {
public:
    std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialogTemplate, DialogParent* parent,
                                                     DialogEvents& events, bool modal) override
    {
        if (!EnsureGtk()) return nullptr;
        return std::make_unique<GtkDialogWindow>(dialogTemplate, parent, events, modal);
    }
};

}  // namespace

DialogBackend& GetGtkDialogBackend()
{
    // Built on the first call and kept until the program exits, so callers may hold on to the
    // reference.
    static GtkDialogBackend backend;
    return backend;
}

}  // namespace native

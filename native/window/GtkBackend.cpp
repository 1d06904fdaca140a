/*
 * Implements the window backend on GTK: a top-level widget holds an optional menu bar above a
 * drawing area, and the program paints into a 32-bit framebuffer kept beside them. GTK signals
 * reach static handlers, which translate them into typed events and pass them through Deliver to
 * the window procedure. Invalid areas gather in m_invalid until OnDraw sends a PaintEvent, during
 * which BeginPaint hands the area out; the framebuffer is then drawn to the screen. Menu bar
 * commands are posted to the event loop, while popup menus and file choosers wait in a nested loop
 * and return their result directly.
 */
#include "native/window/GtkBackend.h"

#include "native/core/NestedLoop.h"
#include "native/ui/Gtk.h"
#include "native/window/CommittedText.h"
#include "native/window/GtkPresent.h"
#include "native/window/InputTranslator.h"
#include "native/window/InvalidArea.h"
#include "native/window/Menu.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace native {
namespace {

// Releases the cairo view only; the pixels it points at stay with the window's m_pixels.
struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

// Keeps Shift, Ctrl and Alt (GDK's MOD1). The lock keys and mouse buttons that GDK reports in the
// same state word are left out.
uint32_t ModifiersFromState(guint state)
{
    uint32_t modifiers = 0;
    if (state & GDK_SHIFT_MASK) modifiers |= kModShift;
    if (state & GDK_CONTROL_MASK) modifiers |= kModCtrl;
    if (state & GDK_MOD1_MASK) modifiers |= kModAlt;
    return modifiers;
}

// GDK numbers the middle button 2 and the right one 3, hence the crossed order. In a press or
// release event the state is the one from just before it, so those handlers correct the result for
// the event's own button.
uint32_t ButtonsFromState(guint state)
{
    uint32_t buttons = 0;
    if (state & GDK_BUTTON1_MASK) buttons |= kButtonLeft;
    if (state & GDK_BUTTON3_MASK) buttons |= kButtonRight;
    if (state & GDK_BUTTON2_MASK) buttons |= kButtonMiddle;
    return buttons;
}

// Buttons beyond the third, such as back and forward on many mice, give nullopt, and the handlers
// swallow them without an event.
std::optional<MouseButton> ButtonOf(guint button)
{
    switch (button) {
    case 1: return MouseButton::kLeft;
    case 2: return MouseButton::kMiddle;
    case 3: return MouseButton::kRight;
    default: return std::nullopt;
    }
}

// The names are the CSS cursor names that gdk_cursor_new_from_name looks up. The return after the
// switch covers a value outside the enumeration.
const char* CursorName(CursorShape shape)
{
    switch (shape) {
    case CursorShape::kArrow: return "default";
    case CursorShape::kIBeam: return "text";
    case CursorShape::kCross: return "crosshair";
    case CursorShape::kWait: return "wait";
    case CursorShape::kHand: return "pointer";
    case CursorShape::kSizeWestEast: return "ew-resize";
    }
    return "default";
}

// A menu item widget with its label and the shortcut text right-aligned.
GtkWidget* MakeItemWidget(const MenuItem& item)
{
    if (item.separator) return gtk_separator_menu_item_new();
    GtkWidget* widget = item.checked ? gtk_check_menu_item_new() : gtk_menu_item_new();
    // Set before FillMenu connects "activate": changing the mark of a GTK check item emits that
    // signal, which would send the item's command.
    if (item.checked) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), TRUE);
    std::string shortcut;
    // Called for the shortcut it writes out; the returned label is not used, since the visible one
    // needs its mnemonic.
    MenuLabelWithoutMarks(item.text, &shortcut);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 24);
    GtkWidget* label = gtk_label_new_with_mnemonic(MenuLabelWithMnemonic(item.text).c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    // The label is only a child of the item, so its mnemonic has to be pointed at the item to
    // activate it.
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), widget);
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    // The shortcut is display text only: no accelerator is registered with GTK, so pressing the
    // keys does not activate the item through this widget.
    if (!shortcut.empty()) {
        GtkWidget* accel = gtk_label_new(shortcut.c_str());
        gtk_style_context_add_class(gtk_widget_get_style_context(accel), "accelerator");
        gtk_box_pack_end(GTK_BOX(box), accel, FALSE, FALSE, 0);
    }
    gtk_container_add(GTK_CONTAINER(widget), box);
    // GTK knows a single insensitive state, so disabled and grayed items look and behave alike.
    gtk_widget_set_sensitive(widget, !(item.disabled || item.grayed));
    return widget;
}

using CommandSink = std::function<void(uint32_t command)>;

// Made by FillMenu for each item that can send a command. It points at the sink instead of copying
// it, so the sink must outlive the menu widgets: the window's m_commandSink serves the menu bar,
// PopupRun's sink a popup.
struct CommandBinding {
    uint32_t command;
    CommandSink* sink;
};

void OnItemActivate(GtkMenuItem*, gpointer data)
{
    auto* binding = static_cast<CommandBinding*>(data);
    (*binding->sink)(binding->command);
}

// GLib calls this when the handler is disconnected or its item is finalized, so the binding lives
// exactly as long as the connection that uses it.
void DeleteBinding(gpointer data, GClosure*)
{
    delete static_cast<CommandBinding*>(data);
}

// Fills a GTK menu shell from the model; items with columns are attached in a grid.
void FillMenu(GtkWidget* shell, const Menu& menu, CommandSink* sink, bool columns)
{
    // Grid position of the next item, used only with columns. Items A and B followed by C with
    // columnBreak land at column 0 row 0, column 0 row 1 and column 1 row 0.
    int column = 0;
    int row = 0;
    for (const MenuItem& item : menu.Items()) {
        GtkWidget* widget = MakeItemWidget(item);
        if (item.submenu != nullptr) {
            GtkWidget* sub = gtk_menu_new();
            // A submenu is filled as a plain list, so a columnBreak inside it has no effect. The
            // item that opens it gets no command binding.
            FillMenu(sub, *item.submenu, sink, false);
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), sub);
        } else if (!item.separator) {
            g_signal_connect_data(widget, "activate", G_CALLBACK(OnItemActivate), new CommandBinding{item.command, sink},
                                  DeleteBinding, GConnectFlags(0));
        }
        if (columns) {
            // The row test keeps a break on the very first item from leaving column 0 empty.
            if (item.columnBreak && row > 0) {
                ++column;
                row = 0;
            }
            gtk_menu_attach(GTK_MENU(shell), widget, column, column + 1, row, row + 1);
            ++row;
        } else {
            gtk_menu_shell_append(GTK_MENU_SHELL(shell), widget);
        }
    }
    gtk_widget_show_all(shell);
}

class GtkBackendImpl;

// One top-level window. Signal handlers, the command sink and the event loop's registration all
// hold its address, so the object must stay where it was created until Destroy has cut those ties.
// m_window is null if GTK could not start, and again once Destroy has run.
class GtkBackendWindow final : public BackendWindow {
public:
    GtkBackendWindow(const WindowCreateParams& params, WindowProcedure procedure);
    ~GtkBackendWindow() override;

    bool Created() const { return m_window != nullptr; }
    // The one place that calls the window procedure. After Destroy it returns 0 without calling,
    // so a late signal or a queued task has no effect on the program.
    intptr_t Deliver(const WindowEvent& event)
    {
        if (m_destroyed || !m_procedure) return 0;
        return m_procedure(event);
    }

    WindowId Id() const override { return m_id; }
    bool Show() override;
    bool Hide() override;
    bool IsVisible() const override { return m_window != nullptr && gtk_widget_get_visible(m_window); }
    void BringToFront() override;
    void Minimize() override;
    void Restore() override;
    void Destroy() override;
    void SetTitle(const std::string& title) override;
    std::string Title() const override;
    void Invalidate(const WindowRect* clientRect) override;
    // Joins the area to the invalid rectangle; false when it lies outside the client area.
    bool JoinInvalid(const WindowRect* clientRect, WindowRect& joined);
    bool BeginPaint(WindowRect& paintRect, PixelView& pixels) override;
    // Nothing to finish here: OnDraw shows the framebuffer once the PaintEvent has been handled.
    void EndPaint() override {}
    // Rows follow each other without padding, so the stride is the width times 4. The view points
    // into m_pixels and goes stale when ResizeFramebuffer refills it.
    PixelView Framebuffer() override { return {m_pixels.data(), m_width, m_height, m_width * 4}; }
    WindowRect OuterRect() const override;
    void ClientOrigin(int32_t& x, int32_t& y) const override;
    FrameExtents Frame() const override;
    int32_t ClientWidth() const override { return m_width; }
    int32_t ClientHeight() const override { return m_height; }
    void SetClientSize(int32_t width, int32_t height) override;
    void MoveTo(int32_t x, int32_t y) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override;
    void SetCursor(CursorShape shape) override;
    bool IsActive() const override { return m_window != nullptr && gtk_window_is_active(GTK_WINDOW(m_window)); }
    void EnableInput(bool enable) override;
    bool IsInputEnabled() const override { return m_inputEnabled; }
    NativeWindow Toolkit() const override { return m_window != nullptr ? GTK_WINDOW(m_window) : nullptr; }
    void RefreshMenuBar() override;
    void SetIconImages(const std::vector<std::span<const unsigned char>>& pngImages) override;
    WindowPlacement Placement() const override;
    void Present() override;

    GtkWidget* Area() const { return m_area; }
    const GdkEvent* LastPress() const { return m_lastPress; }

private:
    void BuildMenuBar();
    void ResizeFramebuffer(int32_t width, int32_t height);
    void PostCommand(uint32_t command);

    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
    static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self);
    static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer self);
    static void OnImCommit(GtkIMContext*, gchar* text, gpointer self);
    static gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer self);
    static gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer self);
    static gboolean OnGrabBroken(GtkWidget*, GdkEventGrabBroken*, gpointer self);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
    static void OnMenuBarSelect(GtkMenuShell*, gpointer self);
    static void OnWidgetDestroyed(GtkWidget*, gpointer self);

    WindowProcedure m_procedure;
    WindowId m_id = kNoWindow;
    GtkWidget* m_window = nullptr;
    GtkWidget* m_box = nullptr;
    GtkWidget* m_menuWidget = nullptr;
    GtkWidget* m_area = nullptr;
    // Dead keys and compose sequences; what it commits arrives as character events.
    GtkIMContext* m_im = nullptr;
    // The caller's menu model, not owned: it must stay alive as long as the window may read it.
    Menu* m_menuBar = nullptr;
    uint64_t m_menuRevision = 0;
    CommandSink m_commandSink;
    std::vector<uint8_t> m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
    // The part of the client area waiting to be painted, empty when there is none. BeginPaint
    // takes it, and OnDraw clears whatever is left.
    std::optional<WindowRect> m_invalid;
    // True only while OnDraw delivers its PaintEvent; at other times BeginPaint hands out no area.
    bool m_inPaint = false;
    bool m_destroyed = false;
    bool m_inputEnabled = true;
    bool m_capture = false;
    // Filters repeated focus signals, so the program sees gains and losses strictly in turn.
    bool m_active = false;
    ClickTracker m_clicks;
    WheelAccumulator m_wheel;
    int32_t m_lastX = 0;
    int32_t m_lastY = 0;
    // A copy of the last button press, which a drag out starts from.
    GdkEvent* m_lastPress = nullptr;
};

// The one window in this process that has the capture. SetCapture asks GTK for no grab: during a
// drag, pointer events keep coming through the implicit grab that a button press starts.
GtkBackendWindow* g_captureOwner = nullptr;
// While a drag out runs, its grab breaking the press's grab is no capture loss.
bool g_dragGrabActive = false;

GtkBackendWindow::GtkBackendWindow(const WindowCreateParams& params, WindowProcedure procedure)
    : m_procedure(std::move(procedure)), m_menuBar(params.menuBar)
{
    // m_window stays null, which Created reports to CreateWindow.
    if (!EnsureGtk()) return;
    m_commandSink = [this](uint32_t command) { PostCommand(command); };
    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // Our own reference keeps the pointer valid until Destroy drops it, even if GTK destroys the
    // widget earlier.
    g_object_ref_sink(m_window);
    gtk_window_set_title(GTK_WINDOW(m_window), params.title.c_str());
    gtk_window_set_resizable(GTK_WINDOW(m_window), params.style.resizable);
    // GTK has one switch for the whole frame, so a caption or a system menu alone is enough to
    // turn it on.
    gtk_window_set_decorated(GTK_WINDOW(m_window), params.style.caption || params.style.systemMenu);
    if (params.parent != nullptr && params.parent->Toolkit() != nullptr) {
        gtk_window_set_transient_for(GTK_WINDOW(m_window), params.parent->Toolkit());
    }
    m_box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(m_window), m_box);
    if (m_menuBar != nullptr) BuildMenuBar();
    m_area = gtk_drawing_area_new();
    // Default placement means a 640 by 480 client area at a position the window manager picks.
    // Given sizes below 1 are raised to 1, so the framebuffer is never empty.
    m_width = params.defaultPlacement ? 640 : std::max(params.clientWidth, 1);
    m_height = params.defaultPlacement ? 480 : std::max(params.clientHeight, 1);
    // The request sets the size of the client area; the window's own size follows from it plus the
    // menu bar.
    gtk_widget_set_size_request(m_area, m_width, m_height);
    gtk_widget_set_can_focus(m_area, TRUE);
    gtk_widget_add_events(m_area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                      GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    gtk_box_pack_start(GTK_BOX(m_box), m_area, TRUE, TRUE, 0);
    ResizeFramebuffer(m_width, m_height);
    if (!params.defaultPlacement) gtk_window_move(GTK_WINDOW(m_window), params.x, params.y);

    // Pointer signals are taken from the drawing area, so their x and y are client coordinates.
    // Keys, focus, closing and moving are reported by the top-level window.
    g_signal_connect(m_area, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(m_area, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(m_area, "button-release-event", G_CALLBACK(OnButtonRelease), this);
    g_signal_connect(m_area, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(m_area, "scroll-event", G_CALLBACK(OnScroll), this);
    g_signal_connect(m_area, "grab-broken-event", G_CALLBACK(OnGrabBroken), this);
    g_signal_connect(m_window, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(m_window, "key-release-event", G_CALLBACK(OnKeyRelease), this);
    g_signal_connect(m_window, "focus-in-event", G_CALLBACK(OnFocusIn), this);
    g_signal_connect(m_window, "focus-out-event", G_CALLBACK(OnFocusOut), this);
    g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(m_window, "configure-event", G_CALLBACK(OnConfigure), this);
    g_signal_connect(m_window, "destroy", G_CALLBACK(OnWidgetDestroyed), this);
    m_im = gtk_im_context_simple_new();
    g_signal_connect(m_im, "commit", G_CALLBACK(OnImCommit), this);
    // Shows the contents only; the window itself stays hidden until Show.
    gtk_widget_show_all(m_box);

    // Messages posted to this id come back as PostedEvent. The lambda holds this, so the id must
    // be unregistered before the object goes, which Destroy does.
    m_id = EventLoop::Instance().RegisterWindow(
        [this](uint32_t code, uintptr_t first, intptr_t second) { Deliver(PostedEvent{code, first, second}); });
}

GtkBackendWindow::~GtkBackendWindow()
{
    // Still sends the closing events if nobody called Destroy before, so the procedure must be
    // callable when the window is deleted.
    Destroy();
    if (m_lastPress != nullptr) gdk_event_free(m_lastPress);
}

void GtkBackendWindow::Destroy()
{
    if (m_destroyed) return;
    // The capture is given back and both closing events go out while Deliver still works. Setting
    // m_destroyed then silences the procedure, and only after that do the id, the input method and
    // the widgets go.
    if (g_captureOwner == this) ReleaseCapture();
    Deliver(DestroyEvent{});
    Deliver(DetachEvent{});
    m_destroyed = true;
    if (m_id != kNoWindow) EventLoop::Instance().UnregisterWindow(m_id);
    if (m_im != nullptr) {
        g_signal_handlers_disconnect_by_data(m_im, this);
        gtk_im_context_set_client_window(m_im, nullptr);
        g_object_unref(m_im);
        m_im = nullptr;
    }
    if (m_window != nullptr) {
        GtkWidget* window = m_window;
        // Cleared and disconnected before the widget is destroyed, so code that runs during the
        // destruction finds no window here and no handler gets back into this object.
        m_window = nullptr;
        g_signal_handlers_disconnect_by_data(window, this);
        if (m_area != nullptr) g_signal_handlers_disconnect_by_data(m_area, this);
        gtk_widget_destroy(window);
        g_object_unref(window);
    }
}

void GtkBackendWindow::OnWidgetDestroyed(GtkWidget*, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    // Destroyed from outside (the toolkit going away): forget the widgets.
    window->m_area = nullptr;
}

void GtkBackendWindow::BuildMenuBar()
{
    if (m_menuWidget != nullptr) gtk_widget_destroy(m_menuWidget);
    m_menuWidget = gtk_menu_bar_new();
    FillMenu(m_menuWidget, *m_menuBar, &m_commandSink, false);
    GList* tops = gtk_container_get_children(GTK_CONTAINER(m_menuWidget));
    for (GList* it = tops; it != nullptr; it = it->next) {
        // The lambda adapts the item's signal to OnMenuBarSelect, which ignores its first argument
        // and can therefore be given null.
        g_signal_connect(it->data, "select", G_CALLBACK(+[](GtkMenuItem*, gpointer self) {
                             OnMenuBarSelect(nullptr, self);
                         }),
                         this);
    }
    // The list is ours to free, the widgets in it are not.
    g_list_free(tops);
    gtk_box_pack_start(GTK_BOX(m_box), m_menuWidget, FALSE, FALSE, 0);
    // Packing appends, so the bar is moved to the top of the box whatever it already holds.
    gtk_box_reorder_child(GTK_BOX(m_box), m_menuWidget, 0);
    gtk_widget_show_all(m_menuWidget);
    m_menuRevision = m_menuBar->Revision();
}

void GtkBackendWindow::OnMenuBarSelect(GtkMenuShell*, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    // The menu is about to open: its owner brings the items' state up to date first.
    window->Deliver(MenuOpeningEvent{});
    window->RefreshMenuBar();
}

void GtkBackendWindow::RefreshMenuBar()
{
    // Equal revisions mean the model has not changed since the widgets were last matched to it, so
    // the walk is skipped.
    if (m_menuBar == nullptr || m_menuWidget == nullptr || m_menuRevision == m_menuBar->Revision()) return;
    // Bring sensitivity and check marks up to date in place; the structure of a menu bar
    // loaded from a resource does not change.
    m_menuRevision = m_menuBar->Revision();
    GList* tops = gtk_container_get_children(GTK_CONTAINER(m_menuWidget));
    size_t topIndex = 0;
    // Widgets and model items are paired by position. That works because FillMenu makes exactly
    // one widget for each item, separators included, so a change there must keep this count. The
    // walk covers the bar and the menus directly below it.
    for (GList* top = tops; top != nullptr && topIndex < m_menuBar->Count(); top = top->next, ++topIndex) {
        const MenuItem* topItem = m_menuBar->ItemAt(topIndex);
        gtk_widget_set_sensitive(GTK_WIDGET(top->data), !(topItem->disabled || topItem->grayed));
        GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(top->data));
        if (sub == nullptr || topItem->submenu == nullptr) continue;
        GList* children = gtk_container_get_children(GTK_CONTAINER(sub));
        size_t index = 0;
        for (GList* child = children; child != nullptr && index < topItem->submenu->Count(); child = child->next, ++index) {
            const MenuItem* item = topItem->submenu->ItemAt(index);
            gtk_widget_set_sensitive(GTK_WIDGET(child->data), !(item->disabled || item->grayed));
            if (GTK_IS_CHECK_MENU_ITEM(child->data)) {
                gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(child->data), item->checked);
            }
        }
        g_list_free(children);
    }
    g_list_free(tops);
}

void GtkBackendWindow::PostCommand(uint32_t command)
{
    // After the menu has closed, in order with the posts; dropped when the window goes first.
    EventLoop::Instance().PostTask(m_id, [this, command] { Deliver(MenuCommandEvent{command}); });
}

void GtkBackendWindow::ResizeFramebuffer(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
    // Size and pixels change together, and the new pixels are all zero. The cast comes first so
    // that the product is computed as size_t, not in 32 bits: 640 by 480 gives 1,228,800 bytes.
    m_pixels.assign(static_cast<size_t>(width) * height * 4, 0);
}

bool GtkBackendWindow::Show()
{
    if (m_window == nullptr) return false;
    // The result tells whether the window was visible before the call, not whether the call
    // worked; Hide follows the same rule.
    const bool was = gtk_widget_get_visible(m_window);
    gtk_widget_show(m_window);
    gtk_widget_grab_focus(m_area);
    return was;
}

bool GtkBackendWindow::Hide()
{
    if (m_window == nullptr) return false;
    const bool was = gtk_widget_get_visible(m_window);
    gtk_widget_hide(m_window);
    return was;
}

void GtkBackendWindow::BringToFront()
{
    if (m_window != nullptr) gtk_window_present(GTK_WINDOW(m_window));
}

void GtkBackendWindow::SetIconImages(const std::vector<std::span<const unsigned char>>& pngImages)
{
    if (m_window == nullptr) return;
    GList* icons = nullptr;
    for (const auto& png : pngImages) {
        GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
        if (loader == nullptr) continue;
        const bool written = gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr);
        // The loader has to be closed even after a failed write, and its pixbuf is complete only
        // after closing, so the close is tested first. An image that fails either test is skipped
        // and the others are still used.
        if (gdk_pixbuf_loader_close(loader, nullptr) && written) {
            // The pixbuf belongs to the loader, which is released below, so the list takes a
            // reference of its own.
            if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) icons = g_list_append(icons, g_object_ref(pixbuf));
        }
        g_object_unref(loader);
    }
    // When no image could be decoded the window keeps the icons it had.
    if (icons != nullptr) gtk_window_set_icon_list(GTK_WINDOW(m_window), icons);
    g_list_free_full(icons, g_object_unref);
}

WindowPlacement GtkBackendWindow::Placement() const
{
    GdkWindow* window = m_window != nullptr ? gtk_widget_get_window(m_window) : nullptr;
    // Before the widget is realized it has no GDK window and so no state to ask for.
    if (window == nullptr) return WindowPlacement::kNormal;
    const GdkWindowState state = gdk_window_get_state(window);
    // Tested before the maximized flag because a maximized window that is then minimized can carry
    // both.
    if ((state & GDK_WINDOW_STATE_ICONIFIED) != 0) return WindowPlacement::kMinimized;
    if ((state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) != 0) return WindowPlacement::kMaximized;
    return WindowPlacement::kNormal;
}

void GtkBackendWindow::Present()
{
    if (m_window == nullptr) return;
    // Window managers use the time to decide whether a window may take the focus, so one is passed
    // along here; BringToFront sends its request without one.
    gtk_window_present_with_time(GTK_WINDOW(m_window), DisplayTimeOf(gtk_widget_get_window(m_window)));
}

void GtkBackendWindow::Minimize()
{
    if (m_window != nullptr) gtk_window_iconify(GTK_WINDOW(m_window));
}

void GtkBackendWindow::Restore()
{
    if (m_window != nullptr) gtk_window_deiconify(GTK_WINDOW(m_window));
}

void GtkBackendWindow::SetTitle(const std::string& title)
{
    if (m_window != nullptr) gtk_window_set_title(GTK_WINDOW(m_window), title.c_str());
}

std::string GtkBackendWindow::Title() const
{
    const char* title = m_window != nullptr ? gtk_window_get_title(GTK_WINDOW(m_window)) : nullptr;
    return title != nullptr ? title : "";
}

void GtkBackendWindow::Invalidate(const WindowRect* clientRect)
{
    WindowRect area;
    if (!JoinInvalid(clientRect, area)) return;
    // Only queues the draw: OnDraw runs later from the toolkit's frame clock, not inside this
    // call, so several calls can end up in one PaintEvent.
    gtk_widget_queue_draw_area(m_area, area.left, area.top, area.right - area.left, area.bottom - area.top);
}

bool GtkBackendWindow::JoinInvalid(const WindowRect* clientRect, WindowRect& joined)
{
    if (m_area == nullptr) return false;
    const std::optional<WindowRect> area = JoinInvalidArea(m_invalid, clientRect, m_width, m_height);
    if (!area) return false;
    joined = *area;
    return true;
}

bool GtkBackendWindow::BeginPaint(WindowRect& paintRect, PixelView& pixels)
{
    pixels = Framebuffer();
    // Handing the area out also empties it, so a second call in the same PaintEvent returns false
    // with an empty rectangle unless more was invalidated in between. The pixels are filled in
    // either way.
    if (!m_inPaint || !m_invalid) {
        paintRect = {};
        return false;
    }
    paintRect = *m_invalid;
    m_invalid.reset();
    return true;
}

gboolean GtkBackendWindow::OnDraw(GtkWidget*, cairo_t* cr, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    // Rounded outwards so that partly covered pixels are included: a clip from 10.4 to 20.2
    // becomes 10 to 21.
    const WindowRect clip{static_cast<int32_t>(std::floor(x1)), static_cast<int32_t>(std::floor(y1)),
                          static_cast<int32_t>(std::ceil(x2)), static_cast<int32_t>(std::ceil(y2))};
    // The part the toolkit exposes joins what the program invalidated. Joined only: queueing a
    // draw from inside the draw would repaint the window on every frame of the toolkit's clock.
    WindowRect joined;
    window->JoinInvalid(&clip, joined);
    window->m_inPaint = true;
    window->Deliver(PaintEvent{});
    window->m_inPaint = false;
    // Drops an area the program did not take with BeginPaint; the framebuffer is shown as it
    // stands in either case.
    window->m_invalid.reset();
    // Shown through an opaque view of the same bytes: no copy, the alpha byte ignored.
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> view(cairo_image_surface_create_for_data(
        window->m_pixels.data(), CAIRO_FORMAT_RGB24, window->m_width, window->m_height, window->m_width * 4));
    cairo_set_source_surface(cr, view.get(), 0, 0);
    // Replaces what is on the surface instead of blending with it. The context is clipped to the
    // exposed part, so the paint reaches no further than that.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    return TRUE;
}

WindowRect GtkBackendWindow::OuterRect() const
{
    if (m_window == nullptr) return {};
    GdkWindow* gdk = gtk_widget_get_window(m_window);
    // Without a GDK window there is no frame to measure, so the position and size GTK plans to use
    // stand in, without the window manager's borders.
    if (gdk == nullptr) {
        int x = 0, y = 0, w = 0, h = 0;
        gtk_window_get_position(GTK_WINDOW(m_window), &x, &y);
        gtk_window_get_size(GTK_WINDOW(m_window), &w, &h);
        return {x, y, x + w, y + h};
    }
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk, &frame);
    return {frame.x, frame.y, frame.x + frame.width, frame.y + frame.height};
}

void GtkBackendWindow::ClientOrigin(int32_t& x, int32_t& y) const
{
    x = 0;
    y = 0;
    if (m_area == nullptr) return;
    GdkWindow* gdk = gtk_widget_get_window(m_area);
    // Not realized yet: the origin is estimated as the outer corner plus the frame, which at this
    // stage is just the menu bar's height. Frame calls ClientOrigin only once the area has a GDK
    // window, so the two cannot call each other endlessly.
    if (gdk == nullptr) {
        const WindowRect outer = OuterRect();
        const FrameExtents frame = Frame();
        x = outer.left + frame.left;
        y = outer.top + frame.top;
        return;
    }
    gint ox = 0, oy = 0;
    gdk_window_get_origin(gdk, &ox, &oy);
    GtkAllocation allocation{};
    gtk_widget_get_allocation(m_area, &allocation);
    // A drawing area has a window of its own; without one the allocation is the offset.
    if (!gtk_widget_get_has_window(m_area)) {
        ox += allocation.x;
        oy += allocation.y;
    }
    x = ox;
    y = oy;
}

FrameExtents GtkBackendWindow::Frame() const
{
    FrameExtents frame;
    if (m_menuWidget != nullptr) {
        // A first estimate, kept until the area is realized: the bar's natural height. The
        // measured values below replace it and count the menu bar as part of the frame's top as
        // well.
        int minimum = 0, natural = 0;
        gtk_widget_get_preferred_height(m_menuWidget, &minimum, &natural);
        frame.top = natural;
    }
    if (m_window != nullptr && m_area != nullptr && gtk_widget_get_window(m_area) != nullptr) {
        const WindowRect outer = OuterRect();
        int32_t cx = 0, cy = 0;
        ClientOrigin(cx, cy);
        // Each side is the gap between the outer rectangle and the client area. With an outer
        // rectangle from 100 to 750 and a client area starting at 105 and 640 wide, left is 5 and
        // right is 750 - 745 = 5.
        frame.left = cx - outer.left;
        frame.top = cy - outer.top;
        frame.right = outer.right - (cx + m_width);
        frame.bottom = outer.bottom - (cy + m_height);
    }
    return frame;
}

void GtkBackendWindow::SetClientSize(int32_t width, int32_t height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (m_area == nullptr || (width == m_width && height == m_height)) return;
    // Resized before the SizeEvent, so the program already finds the new size and cleared pixels
    // when it handles the event.
    ResizeFramebuffer(width, height);
    gtk_widget_set_size_request(m_area, width, height);
    // Asking for 1 by 1 makes GTK shrink the window to the least its contents allow, which is the
    // new size request plus the menu bar. Without this a smaller client size would leave the
    // window as large as before.
    gtk_window_resize(GTK_WINDOW(m_window), 1, 1);
    Deliver(SizeEvent{width, height});
    Invalidate(nullptr);
}

void GtkBackendWindow::MoveTo(int32_t x, int32_t y)
{
    if (m_window != nullptr) gtk_window_move(GTK_WINDOW(m_window), x, y);
}

void GtkBackendWindow::SetCapture()
{
    GtkBackendWindow* previous = g_captureOwner;
    if (previous == this) return;
    // The new owner is recorded before the old one is told, so HasCapture is already false for the
    // old owner while it handles the event.
    g_captureOwner = this;
    m_capture = true;
    if (previous != nullptr) {
        previous->m_capture = false;
        previous->Deliver(CaptureLostEvent{});
    }
}

void GtkBackendWindow::ReleaseCapture()
{
    if (g_captureOwner != this) return;
    // Cleared before the event goes out: a procedure that answers by calling ReleaseCapture again
    // returns at once instead of recursing.
    g_captureOwner = nullptr;
    m_capture = false;
    Deliver(CaptureLostEvent{});
}

bool GtkBackendWindow::HasCapture() const
{
    return g_captureOwner == this;
}

void GtkBackendWindow::SetCursor(CursorShape shape)
{
    if (m_area == nullptr) return;
    GdkWindow* gdk = gtk_widget_get_window(m_area);
    // The cursor belongs to the GDK window, so the call has no effect before the area is realized.
    if (gdk == nullptr) return;
    GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(gdk), CursorName(shape));
    gdk_window_set_cursor(gdk, cursor);
    // The GDK window keeps its own reference. A name the theme does not know gives null, and the
    // area then shows its parent's cursor.
    if (cursor != nullptr) g_object_unref(cursor);
}

void GtkBackendWindow::EnableInput(bool enable)
{
    m_inputEnabled = enable;
    // Insensitive contents stop the menu bar and the drawing area. Key signals are connected to
    // the top-level window, which stays sensitive, so their handlers check m_inputEnabled
    // themselves.
    if (m_window != nullptr) gtk_widget_set_sensitive(m_box, enable);
}

gboolean GtkBackendWindow::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    // GTK's own double and triple presses are dropped: double clicks are found here.
    if (event->type != GDK_BUTTON_PRESS || !window->m_inputEnabled) return TRUE;
    const auto button = ButtonOf(event->button);
    if (!button) return TRUE;
    if (window->m_area != nullptr) gtk_widget_grab_focus(window->m_area);
    if (window->m_lastPress != nullptr) gdk_event_free(window->m_lastPress);
    // GTK's event is valid only during this handler, so a copy is kept for a drag that starts
    // later. It replaces the previous one, which ends the life of a pointer LastPress returned
    // earlier.
    window->m_lastPress = gdk_event_copy(reinterpret_cast<GdkEvent*>(event));
    GetKeyboardState().SetModifiers(ModifiersFromState(event->state));
    // Floored, not cut towards zero, so a position just left of the area stays negative: -0.5
    // becomes -1 and not 0.
    const int x = static_cast<int>(std::floor(event->x));
    const int y = static_cast<int>(std::floor(event->y));
    const PointerAction action = window->m_clicks.Press(*button, x, y, event->time);
    // The state does not contain the button going down yet. A right press while the left button is
    // held has only the left bit there, and the result has both.
    const uint32_t buttons = ButtonsFromState(event->state) | ButtonBit(*button);
    window->Deliver(PointerEvent{action, *button, x, y, buttons, ModifiersFromState(event->state)});
    return TRUE;
}

gboolean GtkBackendWindow::OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    if (!window->m_inputEnabled) return TRUE;
    const auto button = ButtonOf(event->button);
    if (!button) return TRUE;
    GetKeyboardState().SetModifiers(ModifiersFromState(event->state));
    const int x = static_cast<int>(std::floor(event->x));
    const int y = static_cast<int>(std::floor(event->y));
    // Here the state still contains the button that was let go, so its bit is taken out.
    const uint32_t buttons = ButtonsFromState(event->state) & ~ButtonBit(*button);
    window->Deliver(PointerEvent{PointerAction::kRelease, *button, x, y, buttons, ModifiersFromState(event->state)});
    return TRUE;
}

gboolean GtkBackendWindow::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    if (!window->m_inputEnabled) return TRUE;
    GetKeyboardState().SetModifiers(ModifiersFromState(event->state));
    const int x = static_cast<int>(std::floor(event->x));
    const int y = static_cast<int>(std::floor(event->y));
    window->m_lastX = x;
    window->m_lastY = y;
    // A move has no button of its own: kLeft merely fills the field, and the buttons really held
    // are in the mask.
    window->Deliver(PointerEvent{PointerAction::kMove, MouseButton::kLeft, x, y, ButtonsFromState(event->state),
                                 ModifiersFromState(event->state)});
    return TRUE;
}

gboolean GtkBackendWindow::OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    if (!window->m_inputEnabled) return TRUE;
    int notches = 0;
    switch (event->direction) {
    case GDK_SCROLL_UP: notches = 1; break;
    case GDK_SCROLL_DOWN: notches = -1; break;
    case GDK_SCROLL_SMOOTH: notches = window->m_wheel.AddSmooth(event->delta_y); break;
    default: break;  // horizontal scrolling is not used
    }
    // Horizontal scrolling ends here too, as does a smooth step for which the accumulator reports
    // no whole notch.
    if (notches == 0) return TRUE;
    GetKeyboardState().SetModifiers(ModifiersFromState(event->state));
    // Wheel events carry screen coordinates, unlike presses, releases and moves, which carry
    // client coordinates.
    const int sx = static_cast<int>(std::floor(event->x_root));
    const int sy = static_cast<int>(std::floor(event->y_root));
    const int step = notches > 0 ? 1 : -1;
    // Sends one event per notch: a value of -3 becomes three events with step -1, all at the same
    // position.
    for (int i = 0; i < std::abs(notches); ++i) {
        window->Deliver(WheelEvent{step, sx, sy, ButtonsFromState(event->state), ModifiersFromState(event->state)});
    }
    return TRUE;
}

// Asks the keymap what the physical key gives with no modifiers in the first layout group, so that
// Shift+1 on a US keyboard yields '1' and not '!'. If the keymap has no answer, the event's own
// value is used.
uint32_t UnshiftedKeyval(GdkEventKey* event)
{
    guint keyval = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
    if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, GdkModifierType(0), 0, &keyval, nullptr,
                                            nullptr, nullptr)) {
        return keyval;
    }
    return event->keyval;
}

gboolean GtkBackendWindow::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    if (!window->m_inputEnabled) return FALSE;
    const uint32_t modifiers = ModifiersFromState(event->state);
    const KeyPressTranslation key = TranslateKeyPress(event->keyval, UnshiftedKeyval(event), modifiers);
    // Alt combinations and F10 belong to the menu bar's mnemonics.
    const bool system = (GetKeyboardState().Modifiers() & kModAlt) != 0 || key.virtualKey == vk::kF10;
    // The key event precedes any character event of the same press, whichever way the character is
    // produced.
    if (key.virtualKey != 0) window->Deliver(KeyEvent{key.virtualKey, true, key.repeat, system});
    // FALSE passes the key on to GTK, whose own handling opens the menus. No character is sent for
    // it.
    if (system) return FALSE;
    // Without Ctrl or Alt the key passes the input method, which commits what it types (a dead
    // key then space gives '^'); shortcuts never reach it.
    if ((modifiers & (kModCtrl | kModAlt)) == 0 && window->m_im != nullptr && window->m_window != nullptr) {
        // Set at each key because the GDK window exists only once the window is realized, which is
        // later than the constructor.
        gtk_im_context_set_client_window(window->m_im, gtk_widget_get_window(window->m_window));
        // TRUE means the input method has taken the key, and what it produces arrives through
        // OnImCommit. Sending key.character as well would type it twice.
        if (gtk_im_context_filter_keypress(window->m_im, event)) return TRUE;
    }
    // Reached with Ctrl held or when the input method declined the key.
    if (key.character != 0) window->Deliver(CharacterEvent{key.character});
    return TRUE;
}

void GtkBackendWindow::OnImCommit(GtkIMContext*, gchar* text, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    if (text == nullptr || !window->m_inputEnabled) return;
    // One commit can hold several characters, each sent as its own event. A commit of "né"
    // delivers only 'n'.
    for (const uint32_t character : ShowableCommittedCharacters(text)) {
        window->Deliver(CharacterEvent{character});
    }
}

gboolean GtkBackendWindow::OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    // Taken before the release is translated, so that letting go of Alt itself still counts as a
    // system key.
    const bool altBefore = (GetKeyboardState().Modifiers() & kModAlt) != 0;
    const uint32_t key = TranslateKeyRelease(UnshiftedKeyval(event), ModifiersFromState(event->state));
    if (key == 0 || !window->m_inputEnabled) return FALSE;
    const bool system = altBefore || key == vk::kF10;
    window->Deliver(KeyEvent{key, false, false, system});
    // As with presses, FALSE leaves a system key to GTK, and TRUE ends the handling of the others
    // here.
    return system ? FALSE : TRUE;
}

gboolean GtkBackendWindow::OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    if (window->m_active) return FALSE;
    window->m_active = true;
    if (window->m_im != nullptr) gtk_im_context_focus_in(window->m_im);
    window->Deliver(ActivationEvent{true});
    window->Deliver(FocusEvent{true});
    return FALSE;
}

gboolean GtkBackendWindow::OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    if (!window->m_active) return FALSE;
    window->m_active = false;
    if (window->m_im != nullptr) {
        gtk_im_context_focus_out(window->m_im);
        // Discards a half-finished dead key, which would otherwise combine with the first key
        // typed after the focus returns.
        gtk_im_context_reset(window->m_im);
    }
    // The focus leaving the window ends a capture and forgets the keys held down.
    if (window->HasCapture()) window->ReleaseCapture();
    // Releases that happen while another window has the focus are not reported here, so those keys
    // would seem to be held for good.
    GetKeyboardState().Clear();
    window->Deliver(ActivationEvent{false});
    window->Deliver(FocusEvent{false});
    return FALSE;
}

gboolean GtkBackendWindow::OnGrabBroken(GtkWidget*, GdkEventGrabBroken*, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    // Once another grab has taken the pointer, the button release may never arrive, so the capture
    // ends here and the program is told through CaptureLostEvent.
    if (window->HasCapture() && !g_dragGrabActive) window->ReleaseCapture();
    return FALSE;
}

gboolean GtkBackendWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    // The close box asks the window; it destroys itself when it agrees.
    window->Deliver(CloseEvent{});
    // TRUE keeps GTK's default handler from destroying the window on its own.
    return TRUE;
}

gboolean GtkBackendWindow::OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer self)
{
    auto* window = static_cast<GtkBackendWindow*>(self);
    int32_t x = 0, y = 0;
    // MoveEvent carries the client area's origin on the screen, which is measured here instead of
    // taken from the event. GTK also sends this signal when only the size changed, so the position
    // may be the same as before.
    window->ClientOrigin(x, y);
    window->Deliver(MoveEvent{x, y});
    return FALSE;
}

class GtkBackendImpl final : public WindowBackend {
public:
    std::unique_ptr<BackendWindow> CreateWindow(const WindowCreateParams& params, WindowProcedure procedure) override
    {
        auto window = std::make_unique<GtkBackendWindow>(params, std::move(procedure));
        if (!window->Created()) return nullptr;
        BackendWindow* created = window.get();
        // A procedure refuses the window by returning 0 to AttachEvent or -1 to CreateEvent; after
        // a refused attach, CreateEvent is not sent. Destroy still delivers the closing events
        // before the caller gets null.
        if (window->Deliver(AttachEvent{created}) == 0 || window->Deliver(CreateEvent{created}) == -1) {
            window->Destroy();
            return nullptr;
        }
        return window;
    }

    uint32_t TrackPopupMenu(const Menu& menu, int32_t screenX, int32_t screenY, BackendWindow* owner) override;
    FileChooserResult RunFileChooser(const FileChooserRequest& request) override;
    const char* Name() const override { return "gtk"; }
    WindowRect DesktopWorkArea() const override;
    uint32_t ModifierKeys() const override;
};

WindowRect GtkBackendImpl::DesktopWorkArea() const
{
    if (!EnsureGtk()) return {};
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
    // A display need not have a primary monitor, in which case its first one stands in.
    if (monitor == nullptr && display != nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr) return {};
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    return {area.x, area.y, area.x + area.width, area.y + area.height};
}

uint32_t GtkBackendImpl::ModifierKeys() const
{
    if (!EnsureGtk()) return 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    const guint state = keymap != nullptr ? gdk_keymap_get_modifier_state(keymap) : 0;
    // The result uses fixed bits, 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl and Alt together
    // give 6. The keymap is asked directly, so the answer does not depend on which event a window
    // handled last.
    return ((state & GDK_SHIFT_MASK) != 0 ? 1u : 0u) | ((state & GDK_CONTROL_MASK) != 0 ? 2u : 0u) |
           ((state & GDK_MOD1_MASK) != 0 ? 4u : 0u);
}

// The state of one popup, kept on TrackPopupMenu's stack. chosen stays 0 when the menu closes
// without a choice, so a command of 0 cannot be told apart from that.
struct PopupRun {
    NestedLoop loop;
    uint32_t chosen = 0;
    CommandSink sink;
};

uint32_t GtkBackendImpl::TrackPopupMenu(const Menu& menu, int32_t screenX, int32_t screenY, BackendWindow* owner)
{
    if (!EnsureGtk() || menu.Count() == 0) return 0;
    // The menu takes the pointer for itself, so a capture still held is ended first and its window
    // gets a CaptureLostEvent.
    if (g_captureOwner != nullptr) g_captureOwner->ReleaseCapture();
    PopupRun run;
    run.sink = [&run](uint32_t command) { run.chosen = command; };
    GtkWidget* popup = gtk_menu_new();
    g_object_ref_sink(popup);
    const bool columns = std::any_of(menu.Items().begin(), menu.Items().end(), [](const MenuItem& i) { return i.columnBreak; });
    FillMenu(popup, menu, &run.sink, columns);
    // "deactivate" comes before the chosen item's "activate": quit from an idle queued then.
    g_signal_connect(popup, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer data) {
                         g_idle_add(+[](gpointer loop) -> gboolean {
                             static_cast<NestedLoop*>(loop)->Quit();
                             return G_SOURCE_REMOVE;
                         },
                                    &static_cast<PopupRun*>(data)->loop);
                     }),
                     &run);
    // The cast is unchecked: an owner that is not null must have been created by this backend.
    auto* gtkOwner = owner != nullptr ? static_cast<GtkBackendWindow*>(owner) : nullptr;
    GdkWindow* anchor = nullptr;
    // A single pixel in screen coordinates. GTK wants it relative to the anchor window, so the
    // owner's client origin is subtracted below: screen x 500 with an origin of 300 becomes 200.
    // With the root window as the anchor it stays unchanged.
    GdkRectangle rect{screenX, screenY, 1, 1};
    if (gtkOwner != nullptr && gtkOwner->Area() != nullptr && gtk_widget_get_window(gtkOwner->Area()) != nullptr) {
        anchor = gtk_widget_get_window(gtkOwner->Area());
        int32_t ox = 0, oy = 0;
        gtkOwner->ClientOrigin(ox, oy);
        rect.x -= ox;
        rect.y -= oy;
    } else {
        anchor = gdk_get_default_root_window();
    }
    // The event being handled right now, or null. GTK takes the device and time for the menu's
    // grab from it. It is a copy, so it has to be freed here.
    GdkEvent* trigger = gtk_get_current_event();
    gtk_menu_popup_at_rect(GTK_MENU(popup), anchor, &rect, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    if (trigger != nullptr) gdk_event_free(trigger);
    // If the menu could not open, for example because the grab failed, "deactivate" would never
    // come and the loop would not end.
    if (gtk_widget_get_visible(popup)) run.loop.Run();
    // Has to happen before run goes out of scope, since the items' bindings point at run.sink.
    gtk_widget_destroy(popup);
    g_object_unref(popup);
    return run.chosen;
}

// What MatchFilter needs for one filter. GTK keeps only a bare pointer to it, so RunFileChooser
// holds these until the dialog has been destroyed.
struct FilterData {
    std::string patterns;
    std::function<bool(const std::string&, bool)> browseFilter;
};

gboolean MatchFilter(const GtkFileFilterInfo* info, gpointer data)
{
    const auto* filter = static_cast<const FilterData*>(data);
    // Patterns are matched against the name shown to the user, with the file name in reserve. The
    // program's own filter runs last, only for names that matched, and gets the file name instead.
    const char* name = info->display_name != nullptr ? info->display_name : info->filename;
    if (name == nullptr) return FALSE;
    if (!FileNameMatchesPatterns(name, filter->patterns)) return FALSE;
    if (filter->browseFilter && info->filename != nullptr) return filter->browseFilter(info->filename, false);
    return TRUE;
}

// Opens the chooser on the initial name's folder, else (none, or not there) on the working
// directory. Without a folder GTK starts on its recent files; a path typed there switches to
// the location field before GTK has realized it, and the keys sent to the unrealized field
// make GTK report criticals (and can be lost).
void ShowInitialFolder(GtkFileChooser* chooser, const std::string& initialName)
{
    const size_t slash = initialName.rfind('/');
    // The slash stays with the folder: "/a/b.txt" gives "/a/", and "/b.txt" gives "/" instead of
    // an empty string.
    if (slash != std::string::npos &&
        gtk_file_chooser_set_current_folder(chooser, initialName.substr(0, slash + 1).c_str())) {
        return;
    }
    gchar* current = g_get_current_dir();
    gtk_file_chooser_set_current_folder(chooser, current);
    g_free(current);
}

FileChooserResult GtkBackendImpl::RunFileChooser(const FileChooserRequest& request)
{
    FileChooserResult result;
    if (!EnsureGtk()) {
        result.outcome = FileChooserResult::Outcome::kFailed;
        return result;
    }
    NativeWindow parent = request.owner != nullptr ? request.owner->Toolkit() : nullptr;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        request.title.c_str(), parent, request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
        "_Cancel", GTK_RESPONSE_CANCEL, request.save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    // Our own reference, so the dialog stays valid until the unref at the end.
    g_object_ref_sink(dialog);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    // The overwrite question comes after the extension is appended, below.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    std::vector<std::unique_ptr<FilterData>> filterData;
    std::vector<GtkFileFilter*> filters;
    for (const FileFilter& f : request.filters) {
        auto data = std::make_unique<FilterData>(FilterData{f.patterns, request.browseFilter});
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.description.c_str());
        gtk_file_filter_add_custom(filter, GtkFileFilterFlags(GTK_FILE_FILTER_FILENAME | GTK_FILE_FILTER_DISPLAY_NAME),
                                   MatchFilter, data.get(), nullptr);
        gtk_file_chooser_add_filter(chooser, filter);
        filters.push_back(filter);
        // Moving the pointer into the vector does not move the FilterData itself, so the address
        // given to GTK stays good as the vector grows.
        filterData.push_back(std::move(data));
    }
    if (!filters.empty()) {
        // The index counts from 1, and values out of range go to the nearest end: with three
        // filters, 0 selects the first and 9 the third. The test for an empty list guarantees that
        // the upper limit is at least 1.
        const size_t index = static_cast<size_t>(std::clamp(request.filterIndex, 1, static_cast<int>(filters.size())));
        gtk_file_chooser_set_filter(chooser, filters[index - 1]);
    }
    ShowInitialFolder(chooser, request.initialName);
    // Opening uses just the folder of the initial name; saving also suggests the part after the
    // last slash.
    if (!request.initialName.empty() && request.save) {
        const size_t slash = request.initialName.rfind('/');
        gtk_file_chooser_set_current_name(chooser, request.initialName.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    }
    // Stands unless a path is accepted below. Cancel, Escape and the close box give other
    // responses, which end the loop.
    result.outcome = FileChooserResult::Outcome::kCancelled;
    while (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        char* name = gtk_file_chooser_get_filename(chooser);
        // The selection has no local file name, so the dialog runs again.
        if (name == nullptr) continue;
        std::string path = name;
        g_free(name);
        GtkFileFilter* selected = gtk_file_chooser_get_filter(chooser);
        const auto found = std::find(filters.begin(), filters.end(), selected);
        // Turned back into an index counting from 1. If the current filter is none of ours, the
        // requested index is returned unchanged.
        result.filterIndex = found == filters.end() ? request.filterIndex : static_cast<int>(found - filters.begin()) + 1;
        if (request.save) {
            // The dialog is passed as the parent window and is still open at this point, so
            // declining returns the user to it with the choice in place.
            const auto finalName = FinishSaveName(request, path, result.filterIndex, GTK_WINDOW(dialog));
            if (!finalName) continue;  // declined to replace: choose again
            path = *finalName;
        }
        result.outcome = FileChooserResult::Outcome::kChosen;
        result.path = path;
        break;
    }
    gtk_widget_destroy(dialog);
    g_object_unref(dialog);
    return result;
}

}  // namespace

WindowBackend& GetGtkBackend()
{
    // Built at the first call and shared by all callers. Building it does not start GTK; the
    // methods that need GTK call EnsureGtk themselves.
    static GtkBackendImpl backend;
    return backend;
}

GtkWidget* GtkClientArea(BackendWindow& window)
{
    // The checked cast lets callers pass a window of another backend, for which the result is
    // null.
    auto* gtk = dynamic_cast<GtkBackendWindow*>(&window);
    return gtk != nullptr ? gtk->Area() : nullptr;
}

const GdkEvent* GtkLastButtonPress(BackendWindow& window)
{
    auto* gtk = dynamic_cast<GtkBackendWindow*>(&window);
    // The event still belongs to the window and is freed at the next press, so a caller that needs
    // it longer must copy it. Null until the first press.
    return gtk != nullptr ? gtk->LastPress() : nullptr;
}

void SetGtkDragGrabActive(bool active)
{
    // Must be set back to false when the drag ends; while it is true, a broken grab leaves the
    // capture in place.
    g_dragGrabActive = active;
}

uint32_t GtkModifiersFromState(unsigned state)
{
    // Gives code outside this unit the same mapping the window's own handlers use.
    return ModifiersFromState(state);
}

}  // namespace native

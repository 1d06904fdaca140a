#include "native/dragdrop/GtkDragService.h"

#include "native/core/NestedLoop.h"
#include "native/dragdrop/DragIcon.h"
#include "native/dragdrop/DropOffers.h"
#include "native/window/GtkBackend.h"
#include "native/window/InputTranslator.h"

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace native {

namespace {

GdkDragAction ActionOf(int effect)
{
    switch (effect) {
    case kDropMove: return GDK_ACTION_MOVE;
    case kDropCopy: return GDK_ACTION_COPY;
    case kDropLink: return GDK_ACTION_LINK;
    default: return GdkDragAction(0);
    }
}

int EffectOf(GdkDragAction action)
{
    if (action & GDK_ACTION_COPY) return kDropCopy;
    if (action & GDK_ACTION_MOVE) return kDropMove;
    if (action & GDK_ACTION_LINK) return kDropLink;
    return kDropNone;
}

std::string AtomName(GdkAtom atom)
{
    gchar* name = gdk_atom_name(atom);
    std::string text = name != nullptr ? name : "";
    g_free(name);
    return text;
}

// The modifier keys held now, from the pointer (1 Shift, 2 Ctrl, 4 Alt).
uint32_t PointerModifiers(GtkWidget* widget)
{
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window == nullptr) return 0;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) return 0;
    GdkModifierType mask = GdkModifierType(0);
    gdk_window_get_device_position(window, pointer, nullptr, nullptr, &mask);
    return GtkModifiersFromState(mask);
}

// Sets the area's targets: file lists and every format registered so far.
void SetDestinationTargets(GtkWidget* area)
{
    GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add(targets, gdk_atom_intern(kUriListTarget, FALSE), 0, 0);
    for (ClipboardFormat format = kFirstRegisteredFormat; format <= kLastRegisteredFormat; ++format) {
        const auto name = ClipboardFormatName(format);
        if (!name) break;
        gtk_target_list_add(targets, gdk_atom_intern(name->c_str(), FALSE), 0, format);
    }
    gtk_drag_dest_set_target_list(area, targets);
    gtk_target_list_unref(targets);
}

// The window's drawing area as a drop target: a drag of this process is read from the running
// drag, another program's is fetched once per drag and kept (also when the pointer leaves and
// comes back). GTK sends "drag-leave" just before "drag-drop", so a leave is held until idle
// and forgotten when a drop follows.
class GtkDropSite final : public DropSite {
public:
    GtkDropSite(BackendWindow& window, GtkWidget* area, DropHandler& handler, DragService& service)
        : m_window(window), m_area(GTK_WIDGET(g_object_ref(area))), m_tracker(handler), m_service(service)
    {
        gtk_drag_dest_set(m_area, GtkDestDefaults(0), nullptr, 0,
                          GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
        SetDestinationTargets(m_area);
        m_handlers = {
            g_signal_connect(m_area, "drag-motion", G_CALLBACK(OnMotion), this),
            g_signal_connect(m_area, "drag-leave", G_CALLBACK(OnLeave), this),
            g_signal_connect(m_area, "drag-drop", G_CALLBACK(OnDrop), this),
            g_signal_connect(m_area, "drag-data-received", G_CALLBACK(OnDataReceived), this),
        };
    }

    ~GtkDropSite() override
    {
        *m_alive = false;
        for (gulong handler : m_handlers) g_signal_handler_disconnect(m_area, handler);
        if (m_leaveIdle != 0) g_source_remove(m_leaveIdle);
        gtk_drag_dest_unset(m_area);
        Forget();
        g_object_unref(m_area);
    }

private:
    const DropOffer& Offer() const
    {
        if (m_external != nullptr) return *m_external;
        return m_local;
    }

    // A new drag: what it offers is looked at once.
    void Begin(GdkDragContext* context, guint time)
    {
        Forget();
        SetDestinationTargets(m_area);
        m_context = GDK_DRAG_CONTEXT(g_object_ref(context));
        if (gtk_drag_get_source_widget(context) != nullptr && m_service.RunningDrag() != nullptr) {
            m_local = LocalOffer(m_service.RunningDrag());
            return;
        }
        std::vector<std::string> names;
        for (GList* it = gdk_drag_context_list_targets(context); it != nullptr; it = it->next) {
            names.push_back(AtomName(GDK_POINTER_TO_ATOM(it->data)));
        }
        m_external = std::make_unique<ExternalOffer>(names, kDragPathCapacity);
        // Each wanted target once per drag; the answers arrive in "drag-data-received".
        const std::vector<std::string> wanted = m_external->Wanted();
        for (const std::string& target : wanted) {
            gtk_drag_get_data(m_area, context, gdk_atom_intern(target.c_str(), FALSE), time);
        }
    }

    void Forget()
    {
        if (m_context != nullptr) g_object_unref(m_context);
        m_context = nullptr;
        m_external.reset();
        m_local = LocalOffer(nullptr);
        m_dropPending = false;
        m_inside = false;
    }

    void ScreenPoint(int x, int y, int& sx, int& sy) const
    {
        int32_t ox = 0, oy = 0;
        m_window.ClientOrigin(ox, oy);
        sx = ox + x;
        sy = oy + y;
    }

    // Answers false when the site went away during the leave.
    bool DeliverHeldLeave()
    {
        if (m_leaveIdle == 0) return true;
        g_source_remove(m_leaveIdle);
        m_leaveIdle = 0;
        return Leave();
    }

    bool Leave()
    {
        const auto alive = m_alive;
        m_inside = false;
        m_tracker.Leave();
        return *alive;
    }

    // Reports the drag at the last point and shows the effect.
    void Report()
    {
        const auto alive = m_alive;
        GdkDragContext* context = GDK_DRAG_CONTEXT(g_object_ref(m_context));
        const guint time = m_time;
        int sx = 0, sy = 0;
        ScreenPoint(m_x, m_y, sx, sy);
        const int effect = m_tracker.Motion(Offer(), sx, sy, PointerModifiers(m_area));
        if (*alive) gdk_drag_status(context, ActionOf(effect), time);
        g_object_unref(context);
    }

    void Finish()
    {
        const auto alive = m_alive;
        GdkDragContext* context = GDK_DRAG_CONTEXT(g_object_ref(m_context));
        const guint time = m_time;
        int sx = 0, sy = 0;
        ScreenPoint(m_x, m_y, sx, sy);
        const int effect = m_tracker.Drop(Offer(), sx, sy, PointerModifiers(m_area));
        // The action chosen at the drop is what the source is told; the source never deletes.
        if (effect != kDropNone) gdk_drag_status(context, ActionOf(effect), time);
        gtk_drag_finish(context, effect != kDropNone, FALSE, time);
        g_object_unref(context);
        if (*alive) Forget();
    }

    // The pointer of this drag is inside at (x, y): a drag other than the one tracked so far
    // first ends the old one and begins. False when the old drag's leave could not be delivered.
    bool TrackPointer(GdkDragContext* context, gint x, gint y, guint time)
    {
        if (m_context != context) {
            if (m_tracker.HasEntered() && !Leave()) return false;
            Begin(context, time);
        }
        m_inside = true;
        m_x = x;
        m_y = y;
        m_time = time;
        return true;
    }

    static gboolean OnMotion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer data)
    {
        auto* self = static_cast<GtkDropSite*>(data);
        if (!self->DeliverHeldLeave()) return TRUE;
        if (!self->TrackPointer(context, x, y, time)) return TRUE;
        // Until another program's data has arrived the status is "none".
        if (self->Offer().Items() == nullptr) {
            gdk_drag_status(context, GdkDragAction(0), time);
            return TRUE;
        }
        self->Report();
        return TRUE;
    }

    static void OnLeave(GtkWidget*, GdkDragContext* context, guint, gpointer data)
    {
        auto* self = static_cast<GtkDropSite*>(data);
        if (context != self->m_context || self->m_leaveIdle != 0) return;
        self->m_leaveIdle = g_idle_add(
            +[](gpointer site) -> gboolean {
                auto* held = static_cast<GtkDropSite*>(site);
                held->m_leaveIdle = 0;
                held->Leave();
                return G_SOURCE_REMOVE;
            },
            self);
    }

    static gboolean OnDrop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer data)
    {
        auto* self = static_cast<GtkDropSite*>(data);
        // The leave GTK sent just before belongs to this drop: forget it.
        if (self->m_leaveIdle != 0) {
            g_source_remove(self->m_leaveIdle);
            self->m_leaveIdle = 0;
        }
        if (!self->TrackPointer(context, x, y, time)) return TRUE;
        if (self->Offer().Items() == nullptr) {
            self->m_dropPending = true;  // finished when the data arrives
            return TRUE;
        }
        self->Finish();
        return TRUE;
    }

    static void OnDataReceived(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* selection, guint,
                               guint, gpointer data)
    {
        auto* self = static_cast<GtkDropSite*>(data);
        if (context != self->m_context || self->m_external == nullptr || self->m_external->IsComplete()) return;
        const std::string target = AtomName(gtk_selection_data_get_target(selection));
        const gint length = gtk_selection_data_get_length(selection);
        std::optional<std::vector<uint8_t>> bytes;
        if (length >= 0) {
            const guchar* raw = gtk_selection_data_get_data(selection);
            bytes.emplace(raw, raw + (raw != nullptr ? length : 0));
        }
        self->m_external->Receive(target, std::move(bytes));
        if (!self->m_external->IsComplete()) return;
        if (self->m_dropPending) {
            self->Finish();
        } else if (self->m_inside) {
            self->Report();  // the status waited for the data
        }
    }

    BackendWindow& m_window;
    GtkWidget* m_area;
    DropTracker m_tracker;
    DragService& m_service;
    std::vector<gulong> m_handlers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    GdkDragContext* m_context = nullptr;
    LocalOffer m_local{nullptr};
    std::unique_ptr<ExternalOffer> m_external;
    guint m_leaveIdle = 0;
    bool m_dropPending = false;
    bool m_inside = false;
    int m_x = 0;
    int m_y = 0;
    guint m_time = 0;
};

// One drag out: the copies it serves, and how it ended.
struct DragRun {
    const std::vector<DragItem>* items = nullptr;
    NestedLoop loop;
    bool failed = false;
    bool ended = false;
    int effect = kDropNone;
};

void OnDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint info, guint, gpointer data)
{
    const auto* run = static_cast<DragRun*>(data);
    const GdkAtom target = gtk_selection_data_get_target(selection);
    if (info >= run->items->size()) return;
    const DragItem& item = (*run->items)[info];
    gtk_selection_data_set(selection, target, 8, item.bytes.data(), static_cast<gint>(item.bytes.size()));
}

gboolean OnDragFailed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer data)
{
    auto* run = static_cast<DragRun*>(data);
    run->failed = true;
    return TRUE;  // no slide-back animation: the drag is over at once
}

void OnDragEnd(GtkWidget*, GdkDragContext* context, gpointer data)
{
    auto* run = static_cast<DragRun*>(data);
    run->ended = true;
    if (!run->failed && gdk_drag_drop_succeeded(context)) {
        run->effect = EffectOf(gdk_drag_context_get_selected_action(context));
    }
    run->loop.Quit();
}

// Whether the screen blends a drag icon's alpha: only then does GTK give the icon an alpha
// visual; otherwise it paints the icon over the theme's opaque background.
bool ScreenBlendsAlpha(GdkDragContext* context)
{
    GdkScreen* screen = gdk_window_get_screen(gdk_drag_context_get_source_window(context));
    return gdk_screen_get_rgba_visual(screen) != nullptr && gdk_screen_is_composited(screen);
}

gboolean DrawIconSurface(GtkWidget*, cairo_t* cr, gpointer surface)
{
    cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(surface), 0, 0);
    cairo_paint(cr);
    return TRUE;
}

// The drag image hung at the pointer for one drag, see-through so the drop target under it
// stays visible: translucent where the screen blends alpha, else stippled in a drawing area
// whose window is shaped to the stipple. Kept until the drag has ended.
class DragIcon {
public:
    DragIcon(GdkDragContext* context, const DragImage& image)
    {
        const bool blends = ScreenBlendsAlpha(context);
        m_surface = MakeDragIconSurface(image, blends ? DragIconBlend::kTranslucent : DragIconBlend::kStippled);
        if (m_surface == nullptr) return;
        if (blends) {
            ShowTranslucent(context, image);
        } else {
            ShowStippled(context, image);
        }
    }
    DragIcon(const DragIcon&) = delete;
    DragIcon& operator=(const DragIcon&) = delete;
    ~DragIcon()
    {
        if (m_area == nullptr) return;
        gtk_widget_destroy(m_area);
        g_object_unref(m_area);
    }

private:
    void ShowTranslucent(GdkDragContext* context, const DragImage& image)
    {
        cairo_surface_set_device_offset(m_surface.get(), -image.hotX, -image.hotY);
        gtk_drag_set_icon_surface(context, m_surface.get());
    }

    // GTK shapes no icon window by itself: the window holding the area is shaped here.
    void ShowStippled(GdkDragContext* context, const DragImage& image)
    {
        m_area = GTK_WIDGET(g_object_ref_sink(gtk_drawing_area_new()));
        gtk_widget_set_size_request(m_area, image.width, image.height);
        g_signal_connect(m_area, "draw", G_CALLBACK(DrawIconSurface), m_surface.get());
        gtk_widget_show(m_area);
        gtk_drag_set_icon_widget(context, m_area, image.hotX, image.hotY);
        GtkWidget* window = gtk_widget_get_toplevel(m_area);
        if (!GTK_IS_WINDOW(window)) return;
        cairo_region_t* shape = gdk_cairo_region_create_from_surface(m_surface.get());
        gtk_widget_shape_combine_region(window, shape);
        cairo_region_destroy(shape);
    }

    CairoSurface m_surface;
    GtkWidget* m_area = nullptr;
};

class GtkDragServiceImpl final : public DragService {
public:
    std::unique_ptr<DropSite> AddDropSite(BackendWindow& window, DropHandler& handler) override
    {
        // Only GTK windows have an area, and they exist only once GTK runs.
        GtkWidget* area = GtkClientArea(window);
        if (area == nullptr) return nullptr;
        return std::make_unique<GtkDropSite>(window, area, handler, *this);
    }

protected:
    int DoRunDrag(BackendWindow& source, const std::vector<DragItem>& items, const DragImage* image) override
    {
        GtkWidget* area = GtkClientArea(source);
        if (area == nullptr) return kDropNone;
        // Each item under its format's registered name; the target's info is the item's place.
        GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
        for (size_t i = 0; i < items.size(); ++i) {
            const auto name = ClipboardFormatName(items[i].format);
            if (name) gtk_target_list_add(targets, gdk_atom_intern(name->c_str(), FALSE), 0, static_cast<guint>(i));
        }
        DragRun run;
        run.items = &items;
        const gulong handlers[] = {
            g_signal_connect(area, "drag-data-get", G_CALLBACK(OnDragDataGet), &run),
            g_signal_connect(area, "drag-failed", G_CALLBACK(OnDragFailed), &run),
            g_signal_connect(area, "drag-end", G_CALLBACK(OnDragEnd), &run),
        };
        const GdkEvent* press = GtkLastButtonPress(source);
        const int button = press != nullptr ? static_cast<int>(press->button.button) : 1;
        const int x = press != nullptr ? static_cast<int>(press->button.x) : -1;
        const int y = press != nullptr ? static_cast<int>(press->button.y) : -1;
        SetGtkDragGrabActive(true);
        GdkDragContext* context = gtk_drag_begin_with_coordinates(
            area, targets, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK), button,
            const_cast<GdkEvent*>(press), x, y);
        std::optional<DragIcon> icon;
        if (context != nullptr && image != nullptr) icon.emplace(context, *image);
        if (context != nullptr && !run.ended) run.loop.Run();
        SetGtkDragGrabActive(false);
        for (gulong handler : handlers) g_signal_handler_disconnect(area, handler);
        gtk_target_list_unref(targets);
        return run.effect;
    }
};

}  // namespace

DragService& GetGtkDragService()
{
    static auto* service = new GtkDragServiceImpl;  // GTK may call its sites until exit
    return *service;
}

}  // namespace native

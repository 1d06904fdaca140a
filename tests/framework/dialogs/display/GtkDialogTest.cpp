#include "framework/dialogs/YmModalDialog.h"

#include "native/core/EventLoop.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kAuto = 8006;

class PreferencesLike : public CYmModalDialog {
public:
    std::vector<int> commands;
    const char* GetTemplateName() override { return "Preferences"; }
    void OnInitDialog(int32_t) override
    {
        SetItemCheck(kAuto, true);  // programmatic: no command
        AddComboString(8000, "Port A");
        SetComboSelection(8000, 0);
    }
    void OnCommand(int id, int, int32_t) override { commands.push_back(id); }
};

GtkWindow* FindToplevel(const char* title)
{
    GtkWindow* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* node = windows; node != nullptr; node = node->next) {
        GtkWindow* window = GTK_WINDOW(node->data);
        const char* text = gtk_window_get_title(window);
        if (text != nullptr && std::strcmp(text, title) == 0 && gtk_widget_get_visible(GTK_WIDGET(window))) found = window;
    }
    g_list_free(windows);
    return found;
}

void CollectWidgets(GtkWidget* widget, std::vector<GtkWidget*>& out)
{
    out.push_back(widget);
    if (!GTK_IS_CONTAINER(widget)) return;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* node = children; node != nullptr; node = node->next) CollectWidgets(GTK_WIDGET(node->data), out);
    g_list_free(children);
}

GtkWidget* FindButton(GtkWindow* window, const char* label)
{
    std::vector<GtkWidget*> widgets;
    CollectWidgets(GTK_WIDGET(window), widgets);
    for (GtkWidget* widget : widgets) {
        if (!GTK_IS_BUTTON(widget)) continue;
        const char* text = gtk_button_get_label(GTK_BUTTON(widget));
        if (text != nullptr && std::strcmp(text, label) == 0) return widget;
    }
    return nullptr;
}

void SendKey(GtkWindow* window, guint keyval)
{
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window))));
    event->key.keyval = keyval;
    event->key.send_event = TRUE;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    if (seat != nullptr) gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    gtk_widget_event(GTK_WIDGET(window), event);
    gdk_event_free(event);
}

// Runs the dialog; a test step that fails before ending it cannot hang the test.
int32_t RunGuarded(CYmModalDialog& dialog)
{
    const native::WindowId watchdog = native::EventLoop::Instance().RegisterWindow({});
    native::EventLoop::Instance().StartTimer(watchdog, 5000, [&dialog](uint32_t) {
        ADD_FAILURE() << "dialog still running";
        dialog.EndModal(-99);
    });
    const int32_t result = dialog.DoModal(nullptr, 0);
    native::EventLoop::Instance().UnregisterWindow(watchdog);
    return result;
}

TEST(GtkDialogTest, RealDialogReportsUserActionsOnly)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "GTK cannot open the display";

    PreferencesLike dialog;
    bool checked = false;
    native::EventLoop::Instance().PostTask([&] {
        GtkWindow* window = FindToplevel("Preferences");
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(dialog.commands.empty());
        GtkWidget* check = FindButton(window, "Find device automatically");
        ASSERT_NE(check, nullptr);
        EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check)));
        gtk_button_clicked(GTK_BUTTON(check));  // as the user's click
        checked = dialog.IsItemChecked(kAuto);
        GtkWidget* hidden = FindButton(window, "Use Direct Access Mode");
        ASSERT_NE(hidden, nullptr);
        EXPECT_FALSE(gtk_widget_get_visible(hidden));
        SendKey(window, GDK_KEY_Escape);  // the Cancel path ends it with -1
    });
    EXPECT_EQ(RunGuarded(dialog), -1);
    EXPECT_FALSE(checked);
    EXPECT_EQ(dialog.commands, std::vector<int>{kAuto});

    // The close box takes the close path.
    native::EventLoop::Instance().PostTask([&] {
        GtkWindow* window = FindToplevel("Preferences");
        ASSERT_NE(window, nullptr);
        gtk_window_close(window);
    });
    EXPECT_EQ(RunGuarded(dialog), -1);
    native::PumpMessages();
    EXPECT_EQ(FindToplevel("Preferences"), nullptr);
}

}  // namespace

// The real GTK progress dialog under a display (Xvfb in CI).

#include "device/transfer/Q4470ProgressDialog.h"

#include "native/core/EventLoop.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Looks at visible windows alone, so a dialog that is hidden or destroyed gives null. The result
// is borrowed from GTK and must not be freed.
GtkWindow* FindToplevel(const char* title)
{
    GtkWindow* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* node = windows; node != nullptr; node = node->next) {
        const char* text = gtk_window_get_title(GTK_WINDOW(node->data));
        if (text != nullptr && std::strcmp(text, title) == 0 && gtk_widget_get_visible(GTK_WIDGET(node->data))) {
            found = GTK_WINDOW(node->data);
        }
    }
    // Frees the list but not the windows in it.
    g_list_free(windows);
    return found;
}

template <typename Type>
Type* FindChild(GtkWidget* widget, GType type)
{
    // Tests the widget itself first and then its children, depth first, so the first match wins.
    // The cast is not checked, so Type must be the C type that belongs to the GType passed in.
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return reinterpret_cast<Type*>(widget);
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    Type* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* node = children; node != nullptr && found == nullptr; node = node->next) {
        found = FindChild<Type>(GTK_WIDGET(node->data), type);
    }
    g_list_free(children);
    return found;
}

TEST(GtkProgressDialogTest, ShowsTextAndBarAndIgnoresTheCloseBox)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "GTK cannot open the display";

    // Declared before the dialog, so it outlives the dialog that keeps its address.
    CQ4470ProgressDialogListener listener;
    CQ4470ProgressDialog dialog;
    dialog.SetListener(&listener);
    dialog.SetMaximum(409);
    dialog.ShowModalWindow(nullptr, true, 0);
    ASSERT_TRUE(dialog.HasDialog());
    dialog.SetTitle("Transmit All Data");
    dialog.SetText("Transmit Sample Bank B");
    dialog.SetPosition(205);
    native::PumpMessages();

    GtkWindow* window = FindToplevel("Transmit All Data");
    ASSERT_NE(window, nullptr);
    GtkProgressBar* bar = FindChild<GtkProgressBar>(GTK_WIDGET(window), GTK_TYPE_PROGRESS_BAR);
    ASSERT_NE(bar, nullptr);
    // 205 of 409 is 0.5012, yet exactly 0.5 is expected: the bar moves in whole percents.
    EXPECT_DOUBLE_EQ(gtk_progress_bar_get_fraction(bar), 0.5);
    GtkLabel* label = FindChild<GtkLabel>(GTK_WIDGET(window), GTK_TYPE_LABEL);
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(gtk_label_get_text(label), "Transmit Sample Bank B");

    // This merely asks for the window to close; the request is handled when the messages are
    // pumped, so checking earlier would prove nothing.
    gtk_window_close(window);  // the close box
    native::PumpMessages();
    EXPECT_NE(FindToplevel("Transmit All Data"), nullptr);
    EXPECT_FALSE(listener.IsCancelled());

    GtkButton* cancel = FindChild<GtkButton>(GTK_WIDGET(window), GTK_TYPE_BUTTON);
    ASSERT_NE(cancel, nullptr);
    // Emits the signal directly, so the listener can be checked without pumping.
    gtk_button_clicked(cancel);
    EXPECT_TRUE(listener.IsCancelled());

    dialog.CloseModeless();
    native::PumpMessages();
    EXPECT_EQ(FindToplevel("Transmit All Data"), nullptr);
}

}  // namespace

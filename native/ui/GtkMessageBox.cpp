/*
 * Builds a modal GTK dialog for each request, waits for it in a nested event loop and turns GTK's
 * response into a MessageAnswer. Show keeps a DialogRun on its stack and gives its address to the
 * signal handlers, which record the answer and quit the loop; Show then disconnects them and
 * destroys the dialog. The rest chooses the backend callers get: the installed replacement if
 * there is one, else a shared GTK box. The replacement is a plain global pointer that is neither
 * owned nor locked here.
 */
#include "native/ui/GtkMessageBox.h"

#include "native/core/EventLoop.h"
#include "native/core/NestedLoop.h"
#include "native/ui/Gtk.h"

#include <gtk/gtk.h>

namespace native {

namespace {

// Lives on Show's stack for one box, so the handlers holding its address must be disconnected
// before Show returns. The answer starts as kClosed because OnDestroy only quits the loop and
// leaves it as it is.
struct DialogRun {
    NestedLoop loop;
    MessageAnswer answer = MessageAnswer::kClosed;
};

GtkMessageType MessageTypeOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::kError: return GTK_MESSAGE_ERROR;
    case MessageIcon::kInformation: return GTK_MESSAGE_INFO;
    case MessageIcon::kWarning: return GTK_MESSAGE_WARNING;
    case MessageIcon::kNone: break;
    }
    return GTK_MESSAGE_OTHER;  // no icon
}

MessageAnswer AnswerOf(gint response)
{
    switch (response) {
    case GTK_RESPONSE_OK: return MessageAnswer::kOk;
    case GTK_RESPONSE_CANCEL: return MessageAnswer::kCancel;
    case GTK_RESPONSE_YES: return MessageAnswer::kYes;
    case GTK_RESPONSE_NO: return MessageAnswer::kNo;
    // Escape and the close box arrive as GTK_RESPONSE_DELETE_EVENT and end here.
    default: return MessageAnswer::kClosed;
    }
}

// Adds the style's buttons in their fixed order (OK before Cancel, Yes before No); the first is
// the default.
void AddButtons(GtkDialog* dialog, MessageButtons buttons)
{
    // Only the Yes/No styles change this, as they have no OK button to be the default.
    gint first = GTK_RESPONSE_OK;
    switch (buttons) {
    case MessageButtons::kOk:
        gtk_dialog_add_button(dialog, "_OK", GTK_RESPONSE_OK);
        break;
    case MessageButtons::kOkCancel:
        gtk_dialog_add_button(dialog, "_OK", GTK_RESPONSE_OK);
        gtk_dialog_add_button(dialog, "_Cancel", GTK_RESPONSE_CANCEL);
        break;
    case MessageButtons::kYesNo:
    case MessageButtons::kYesNoCancel:
        gtk_dialog_add_button(dialog, "_Yes", GTK_RESPONSE_YES);
        gtk_dialog_add_button(dialog, "_No", GTK_RESPONSE_NO);
        if (buttons == MessageButtons::kYesNoCancel)
            gtk_dialog_add_button(dialog, "_Cancel", GTK_RESPONSE_CANCEL);
        first = GTK_RESPONSE_YES;
        break;
    }
    gtk_dialog_set_default_response(dialog, first);
}

void OnResponse(GtkDialog*, gint response, gpointer data)
{
    auto* run = static_cast<DialogRun*>(data);
    run->answer = AnswerOf(response);
    run->loop.Quit();
}

// The owner went and took the box with it.
void OnDestroy(GtkWidget*, gpointer data)
{
    static_cast<DialogRun*>(data)->loop.Quit();
}

}  // namespace

MessageAnswer GtkMessageBox::Show(const MessageBoxRequest& request)
{
    if (!EventLoop::Instance().IsUiThread() || !EnsureGtk()) return MessageAnswer::kNotShown;

    // The text is an argument of "%s": file names may hold '%', '<' and '&'.
    const auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
    GtkWidget* widget = gtk_message_dialog_new(request.owner, flags, MessageTypeOf(request.icon),
                                               GTK_BUTTONS_NONE, "%s", request.text.c_str());
    if (widget == nullptr) return MessageAnswer::kNotShown;
    g_object_ref(widget);  // alive until we are done with it, whoever destroys it
    GtkWindow* window = GTK_WINDOW(widget);
    gtk_widget_set_name(widget, kWidgetName);
    gtk_window_set_title(window, request.caption.c_str());
    if (request.owner == nullptr) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    AddButtons(GTK_DIALOG(widget), request.buttons);

    DialogRun run;
    g_signal_connect(widget, "response", G_CALLBACK(OnResponse), &run);
    g_signal_connect(widget, "destroy", G_CALLBACK(OnDestroy), &run);
    gtk_widget_show_all(widget);
    if (request.foreground) gtk_window_present(window);
    run.loop.Run();

    // Disconnected first, or the destroy below would call OnDestroy and quit a loop that has
    // already ended. If the owner took the box away, our reference still keeps the widget valid
    // for these calls.
    g_signal_handlers_disconnect_by_data(widget, &run);
    gtk_widget_destroy(widget);
    g_object_unref(widget);
    return run.answer;
}

namespace {
MessageBoxBackend* g_replacement = nullptr;
}

MessageBoxBackend& GetMessageBoxBackend()
{
    if (g_replacement != nullptr) return *g_replacement;
    static GtkMessageBox gtkBox;  // holds no state of its own
    return gtkBox;
}

MessageBoxBackend* SetMessageBoxBackend(MessageBoxBackend* backend)
{
    // Handing back the old pointer lets ScopedMessageBoxBackend restore it, so nested scopes
    // unwind in reverse order.
    MessageBoxBackend* previous = g_replacement;
    g_replacement = backend;
    return previous;
}

}  // namespace native

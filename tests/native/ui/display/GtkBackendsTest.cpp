// The GTK message box and clipboard against a real X server (Xvfb in the test runs).
#include "native/core/EventLoop.h"
#include "native/ui/ClipboardFormats.h"
#include "native/ui/Gtk.h"
#include "native/ui/GtkClipboardBackend.h"
#include "native/ui/GtkMessageBox.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0' && native::EnsureGtk();
}

#define REQUIRE_DISPLAY()                                                    \
    do {                                                                     \
        if (!HaveDisplay()) GTEST_SKIP() << "no X display (run under xvfb)"; \
    } while (0)

// What the driver saw of the open box.
struct SeenBox {
    bool found = false;
    std::string title;
    std::string text;
    bool usesMarkup = true;
    GtkMessageType type = GTK_MESSAGE_OTHER;
    std::vector<gint> responses;  // of the buttons present, in the order OK, Cancel, Yes, No
};

GtkWidget* FindOpenBox()
{
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = windows; item != nullptr; item = item->next) {
        auto* widget = GTK_WIDGET(item->data);
        if (GTK_IS_MESSAGE_DIALOG(widget) && gtk_widget_get_visible(widget) &&
            std::string(gtk_widget_get_name(widget)) == native::GtkMessageBox::kWidgetName)
            found = widget;
    }
    g_list_free(windows);
    return found;
}

// Looks for the box from a timeout, notes what it shows and then acts on it.
class BoxDriver {
public:
    explicit BoxDriver(std::function<void(GtkDialog*)> act) : m_act(std::move(act))
    {
        m_source = g_timeout_add(20, &BoxDriver::Poll, this);
    }
    ~BoxDriver()
    {
        if (m_source != 0) g_source_remove(m_source);
    }
    const SeenBox& Seen() const { return m_seen; }

private:
    static gboolean Poll(gpointer data)
    {
        auto* self = static_cast<BoxDriver*>(data);
        GtkWidget* widget = FindOpenBox();
        if (widget == nullptr) return G_SOURCE_CONTINUE;
        self->Note(widget);
        self->m_source = 0;
        self->m_act(GTK_DIALOG(widget));
        return G_SOURCE_REMOVE;
    }
    void Note(GtkWidget* widget)
    {
        m_seen.found = true;
        m_seen.title = gtk_window_get_title(GTK_WINDOW(widget));
        gchar* text = nullptr;
        gboolean markup = TRUE;
        GtkMessageType type = GTK_MESSAGE_OTHER;
        g_object_get(widget, "text", &text, "use-markup", &markup, "message-type", &type, nullptr);
        m_seen.text = text != nullptr ? text : "";
        g_free(text);
        m_seen.usesMarkup = markup != FALSE;
        m_seen.type = type;
        for (gint response : {GTK_RESPONSE_OK, GTK_RESPONSE_CANCEL, GTK_RESPONSE_YES, GTK_RESPONSE_NO})
            if (gtk_dialog_get_widget_for_response(GTK_DIALOG(widget), response) != nullptr)
                m_seen.responses.push_back(response);
    }

    std::function<void(GtkDialog*)> m_act;
    guint m_source = 0;
    SeenBox m_seen;
};

TEST(GtkMessageBox, ShowsTheTextLiterallyWithTheStyleAndReturnsTheAnswer)
{
    REQUIRE_DISPLAY();
    BoxDriver driver([](GtkDialog* dialog) { gtk_dialog_response(dialog, GTK_RESPONSE_NO); });
    native::GtkMessageBox box;
    native::MessageBoxRequest request;
    request.caption = "Caption";
    request.text = "Save changes to 100%s <b>&amp; \"x\".t5a ?";
    request.buttons = native::MessageButtons::kYesNoCancel;
    request.icon = native::MessageIcon::kWarning;
    EXPECT_EQ(box.Show(request), native::MessageAnswer::kNo);

    ASSERT_TRUE(driver.Seen().found);
    EXPECT_EQ(driver.Seen().title, "Caption");
    EXPECT_EQ(driver.Seen().text, request.text);
    EXPECT_FALSE(driver.Seen().usesMarkup);
    EXPECT_EQ(driver.Seen().type, GTK_MESSAGE_WARNING);
    EXPECT_EQ(driver.Seen().responses, (std::vector<gint>{GTK_RESPONSE_CANCEL, GTK_RESPONSE_YES, GTK_RESPONSE_NO}));
    EXPECT_EQ(FindOpenBox(), nullptr) << "the box stays open after its answer";
}

TEST(GtkMessageBox, ClosingTheBoxAnswersClosedAndPostsKeepArrivingMeanwhile)
{
    REQUIRE_DISPLAY();
    auto& loop = native::EventLoop::Instance();
    bool deliveredWhileOpen = false;
    const auto window = loop.RegisterWindow([&](uint32_t, uintptr_t, intptr_t) {
        deliveredWhileOpen = FindOpenBox() != nullptr;
    });
    BoxDriver driver([&](GtkDialog* dialog) {
        loop.Post(window, 1, 0, 0);
        // Close it from a later turn of the loop, after the post had its chance.
        g_timeout_add(50, [](gpointer d) -> gboolean {
            gtk_window_close(GTK_WINDOW(d));
            return G_SOURCE_REMOVE;
        }, dialog);
    });
    native::GtkMessageBox box;
    native::MessageBoxRequest request;
    request.caption = "Closing";
    request.text = "Close me";
    request.icon = native::MessageIcon::kError;
    EXPECT_EQ(box.Show(request), native::MessageAnswer::kClosed);
    EXPECT_EQ(driver.Seen().type, GTK_MESSAGE_ERROR);
    EXPECT_EQ(driver.Seen().responses, std::vector<gint>{GTK_RESPONSE_OK});
    EXPECT_TRUE(deliveredWhileOpen);
    loop.UnregisterWindow(window);
}

std::vector<std::string> OfferedTargets()
{
    GdkAtom* atoms = nullptr;
    gint count = 0;
    std::vector<std::string> names;
    if (gtk_clipboard_wait_for_targets(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), &atoms, &count)) {
        for (gint i = 0; i < count; ++i) {
            gchar* name = gdk_atom_name(atoms[i]);
            names.emplace_back(name);
            g_free(name);
        }
        g_free(atoms);
    }
    return names;
}

std::vector<uint8_t> ContentsThroughGtk(const std::string& target)
{
    GtkSelectionData* data = gtk_clipboard_wait_for_contents(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
                                                             gdk_atom_intern(target.c_str(), FALSE));
    std::vector<uint8_t> bytes;
    if (data != nullptr) {
        const guchar* raw = gtk_selection_data_get_data(data);
        const gint length = gtk_selection_data_get_length(data);
        if (raw != nullptr && length > 0) bytes.assign(raw, raw + length);
        gtk_selection_data_free(data);
    }
    return bytes;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(GtkClipboard, CustomFormatsRoundTripAndEverySetOffersAllWeHold)
{
    REQUIRE_DISPLAY();
    auto& clipboard = native::GtkClipboardBackend::Instance();
    const auto sample = native::RegisterClipboardFormat("ZT5-GtkTest-SampleData");
    const auto program = native::RegisterClipboardFormat("ZT5-GtkTest-ProgramMemory");
    const std::vector<uint8_t> sampleBytes{'Z', 'T', '5', 'S', 0, 1, 2, 0xFF};
    const std::vector<uint8_t> programBytes(712, 0x5A);

    ASSERT_TRUE(clipboard.SetData(sample, sampleBytes));
    ASSERT_TRUE(clipboard.SetData(program, programBytes));
    const auto targets = OfferedTargets();
    EXPECT_TRUE(Contains(targets, "ZT5-GtkTest-SampleData"));
    EXPECT_TRUE(Contains(targets, "ZT5-GtkTest-ProgramMemory"));
    EXPECT_EQ(ContentsThroughGtk("ZT5-GtkTest-SampleData"), sampleBytes);
    EXPECT_EQ(ContentsThroughGtk("ZT5-GtkTest-ProgramMemory"), programBytes);
    EXPECT_EQ(clipboard.GetData(sample), sampleBytes);
    EXPECT_TRUE(clipboard.IsFormatAvailable(program));

    // Another owner takes the clipboard: none of our formats is left.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "plain text", -1);
    EXPECT_FALSE(clipboard.Owns(sample));
    EXPECT_FALSE(clipboard.IsFormatAvailable(sample));
    EXPECT_FALSE(clipboard.GetData(program).has_value());
}

std::string TextThroughGtk()
{
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    std::string result = text != nullptr ? text : "<none>";
    g_free(text);
    return result;
}

TEST(GtkClipboard, PlainTextIsOfferedBesideOurFormatsAndReadFromOtherPrograms)
{
    REQUIRE_DISPLAY();
    auto& clipboard = native::GtkClipboardBackend::Instance();
    const auto sample = native::RegisterClipboardFormat("ZT5-GtkTest-SampleData");
    const auto program = native::RegisterClipboardFormat("ZT5-GtkTest-ProgramMemory");
    const std::vector<uint8_t> sampleBytes{'Z', 'T', '5', 'S', 9};

    ASSERT_TRUE(clipboard.SetData(sample, sampleBytes));
    ASSERT_TRUE(clipboard.SetText("98.5"));
    ASSERT_TRUE(clipboard.SetData(program, sampleBytes));
    const auto targets = OfferedTargets();
    EXPECT_TRUE(Contains(targets, "UTF8_STRING"));
    EXPECT_TRUE(Contains(targets, "text/plain;charset=utf-8"));
    EXPECT_TRUE(Contains(targets, "ZT5-GtkTest-SampleData"));
    EXPECT_TRUE(Contains(targets, "ZT5-GtkTest-ProgramMemory"));
    EXPECT_EQ(TextThroughGtk(), "98.5");
    EXPECT_EQ(ContentsThroughGtk("ZT5-GtkTest-SampleData"), sampleBytes);
    EXPECT_EQ(clipboard.GetText(), "98.5");
    EXPECT_TRUE(clipboard.OwnsText());

    // Another program's text: asked for and waited for while the loop runs.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "from elsewhere \xC3\xA9", -1);
    EXPECT_FALSE(clipboard.OwnsText());
    EXPECT_FALSE(clipboard.Owns(sample));
    EXPECT_EQ(clipboard.GetText(), "from elsewhere \xC3\xA9");
    // Our formats without text: the clipboard is ours and holds no text.
    ASSERT_TRUE(clipboard.SetData(sample, sampleBytes));
    EXPECT_EQ(clipboard.GetText(), std::nullopt);
    EXPECT_EQ(TextThroughGtk(), "<none>");
}

TEST(GtkClipboard, AnUnregisteredFormatIsRefused)
{
    REQUIRE_DISPLAY();
    auto& clipboard = native::GtkClipboardBackend::Instance();
    const std::vector<uint8_t> bytes{1};
    EXPECT_FALSE(clipboard.SetData(0xBFFF, bytes));
    EXPECT_FALSE(clipboard.GetData(0xBFFF).has_value());
}

}  // namespace

// The GTK file chooser against the X server of the test run: accepted with Return and with its
// Open button through xdotool, it gives the chosen file and GTK reports nothing amiss.

#include "support/TempDir.h"
#include "support/XDisplay.h"

#include "native/window/GtkBackend.h"

#include <gtest/gtest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every warning and critical message GLib and GTK log in this process, recorded from the first
// chooser test on and passed on to the default writer.
class LoggedProblems {
public:
    static LoggedProblems& Instance()
    {
        static LoggedProblems* problems = [] {
            auto* made = new LoggedProblems;  // the writer may run until exit
            g_log_set_writer_func(Write, made, nullptr);
            return made;
        }();
        return *problems;
    }

    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_messages, {});
    }

private:
    static GLogWriterOutput Write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
    {
        if ((level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) {
            auto* self = static_cast<LoggedProblems*>(data);
            std::string text;
            for (gsize i = 0; i < count; ++i) {
                const std::string key = fields[i].key;
                if ((key == "GLIB_DOMAIN" || key == "MESSAGE") && fields[i].length < 0) {
                    text += (text.empty() ? "" : ": ") + std::string(static_cast<const char*>(fields[i].value));
                }
            }
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_messages.push_back(text);
        }
        return g_log_writer_default(level, fields, count, data);
    }

    std::mutex m_mutex;
    std::vector<std::string> m_messages;
};

// The chooser window on screen, or null.
GtkWindow* ShownChooser()
{
    GList* toplevels = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* it = toplevels; it != nullptr && found == nullptr; it = it->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(it->data) && gtk_widget_get_mapped(GTK_WIDGET(it->data))) {
            found = GTK_WINDOW(it->data);
        }
    }
    g_list_free(toplevels);
    return found;
}

std::string WindowId(GtkWindow* window)
{
    return std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(window))));
}

bool RunXdotool(const std::vector<std::string>& arguments)
{
    std::vector<gchar*> argv{const_cast<gchar*>("xdotool")};
    for (const std::string& a : arguments) argv.push_back(const_cast<gchar*>(a.c_str()));
    argv.push_back(nullptr);
    gint status = -1;
    return g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, &status,
                        nullptr) &&
           status == 0;
}

// How the test accepts the chooser once it is shown with the file's path typed.
enum class Accept { kReturnKey, kOpenButton };

// Drives a shown chooser from a timer inside its run: types the file's path, then accepts.
class ChooserDriver {
public:
    ChooserDriver(std::string path, Accept accept) : m_path(std::move(path)), m_accept(accept)
    {
        m_timer = g_timeout_add(100, Tick, this);
        m_giveUp = g_timeout_add_seconds(20, GiveUp, this);
    }
    ChooserDriver(const ChooserDriver&) = delete;
    ChooserDriver& operator=(const ChooserDriver&) = delete;
    ~ChooserDriver()
    {
        if (m_timer != 0) g_source_remove(m_timer);
        if (m_giveUp != 0) g_source_remove(m_giveUp);
    }

    bool Drove() const { return m_drove; }

private:
    static gboolean Tick(gpointer data)
    {
        auto* self = static_cast<ChooserDriver*>(data);
        GtkWindow* chooser = ShownChooser();
        // A few ticks after it is mapped the server shows it, and it can take the focus.
        if (chooser == nullptr || ++self->m_shownTicks < 4) return G_SOURCE_CONTINUE;
        self->m_timer = 0;
        self->Drive(chooser);
        return G_SOURCE_REMOVE;
    }

    // A chooser that did not take what the test typed is cancelled, so the run ends.
    static gboolean GiveUp(gpointer data)
    {
        auto* self = static_cast<ChooserDriver*>(data);
        self->m_giveUp = 0;
        if (GtkWindow* chooser = ShownChooser()) gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
        return G_SOURCE_REMOVE;
    }

    void Drive(GtkWindow* chooser)
    {
        const std::string window = WindowId(chooser);
        RunXdotool({"windowfocus", "--sync", window});
        // A '/' typed into the chooser opens its location field with it.
        RunXdotool({"type", "--delay", "20", m_path});
        if (m_accept == Accept::kReturnKey) {
            RunXdotool({"key", "Return"});
        } else {
            GtkWidget* open = gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
            ASSERT_NE(open, nullptr);
            GtkAllocation box{};
            gtk_widget_get_allocation(open, &box);
            int x = 0, y = 0;
            gtk_widget_translate_coordinates(open, GTK_WIDGET(chooser), box.width / 2, box.height / 2, &x, &y);
            RunXdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
        }
        m_drove = true;
    }

    std::string m_path;
    Accept m_accept;
    guint m_timer = 0;
    guint m_giveUp = 0;
    int m_shownTicks = 0;
    bool m_drove = false;
};

class GtkFileChooserRun : public ::testing::TestWithParam<Accept> {
protected:
    void SetUp() override
    {
        // The chooser keeps its settings; without a desktop session's settings service they stay
        // in memory instead of warning that they could not be written.
        g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
        // Its recent-files list goes to a fresh data folder: each run starts from none, and the
        // user's own list is left alone.
        g_setenv("XDG_DATA_HOME", dataHome.Path().c_str(), TRUE);
        if (!xdisplay::HaveDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run)";
        if (!xdisplay::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
        LoggedProblems::Instance().Take();
        file = folder.File("chosen.t5a");
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        request.title = "Open ZT5+ All Data File";
        request.filters = {{"ZT5+ All Data Files (*.t5a)", "*.t5a"}, {"All Files (*.*)", "*.*"}};
        // No initial name, as the editor's Open commands ask: the path is typed.
    }

    TempDir dataHome;
    TempDir folder;
    std::string file;
    native::FileChooserRequest request;
};

TEST_P(GtkFileChooserRun, AcceptingGivesTheFileAndLogsNoWarningOrCritical)
{
    ChooserDriver driver(file, GetParam());
    const native::FileChooserResult result = native::GetGtkBackend().RunFileChooser(request);
    ASSERT_TRUE(driver.Drove()) << "the chooser was never shown";
    EXPECT_EQ(result.outcome, native::FileChooserResult::Outcome::kChosen);
    EXPECT_EQ(result.path, file);
    // Events still on their way to the chooser arrive now.
    xdisplay::PumpUntil([] { return false; }, 500);
    EXPECT_EQ(LoggedProblems::Instance().Take(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(ByKeyAndByButton, GtkFileChooserRun, ::testing::Values(Accept::kReturnKey, Accept::kOpenButton),
                         [](const ::testing::TestParamInfo<Accept>& info) {
                             return info.param == Accept::kReturnKey ? std::string("ReturnKey") : std::string("OpenButton");
                         });

}  // namespace

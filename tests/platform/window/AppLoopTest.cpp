/*
 * Runs a small application through its real message loop with headless windows and records what
 * happens in one shared log. A typed key is first matched against the accelerators, where a
 * focused control may claim it. A match becomes a command for the main window, and other keys pass
 * the window's pre-translation before reaching the key focus or the window. The tests compare the
 * log entries in order, since the order is what they check. Message boxes and accelerator parsing
 * are tested separately at the end, without a loop.
 */
#include "platform/window/Probes.h"

#include "native/core/NestedLoop.h"
#include "platform/app/VokAppBase.h"
#include "platform/menu/VokMenuBar.h"
#include "platform/messagebox/VokMessageBox.h"
#include "platform/window/VokMessages.h"

#include <gdk/gdkkeysyms.h>

#include <functional>

namespace {

namespace msg = vokmsg;

// These numbers match the ones in the accelerator text, which is how a key finds its menu item.
// Command 40021 has a key but no item here.
constexpr const char* kMenu = R"MENU(LANGUAGE en
POPUP "&File"
    ITEM "&New\tCtrl+N" 40032
    ITEM "&Save\tCtrl+S" 40034
    ITEM "Save &As...\tCtrl+Shift+S" 40035
END
)MENU";

constexpr const char* kAccelerators =
    "# the editor's keys\nCtrl+N 40032\nCtrl+S 40034\nCtrl+Shift+S 40035\nCtrl+V 40021\n";

// A key-focus holder that, while typing, keeps Ctrl+V for itself and ends its typing when a
// command key comes.
class TypingHolder : public CVokKeyFocusListener {
public:
    explicit TypingHolder(probes::Log& log) : m_log(log) {}
    // Keys arrive as upper-case letter codes, so V is 86 whether or not Shift is held. Only the
    // Ctrl bit is tested, and other modifiers do not matter.
    bool ClaimsKey(CVokKeyFocus*, uint32_t key, uint32_t modifiers) override
    {
        return typing && key == 'V' && (modifiers & native::kModCtrl) != 0;
    }
    void OnCommandKey(CVokKeyFocus*) override
    {
        // The entry is chosen before the flag is cleared, so the first command key logs "typing
        // ends" and later ones log "command key".
        m_log.push_back(typing ? "typing ends" : "command key");
        typing = false;
    }
    bool OnKeyDown(CVokKeyFocus*, uint32_t key, uint32_t, uint32_t) override
    {
        m_log.push_back("holder key " + std::to_string(key));
        // Returning true marks the key as handled. That is why no "window key" entry follows a
        // "holder key" entry in the expected logs.
        return true;
    }
    bool typing = true;

private:
    probes::Log& m_log;
};

// The main window records its commands and what its own pre-translation saw.
class MainWindow : public CVokWindow {
public:
    explicit MainWindow(probes::Log& log) : m_log(log) {}
    bool PreTranslateMessage(VokMessage& message) override
    {
        if (message.message == msg::kKeyDown) m_log.push_back("pretranslate key " + std::to_string(message.wParam));
        // Returning true lets the message go on to be dispatched, so Escape is logged here and
        // then again as a window key.
        return true;
    }
    intptr_t OnWmCommand(uint32_t, uintptr_t wParam, intptr_t) override
    {
        // The low 16 bits are the command and the high 16 bits tell where it came from, with 1 for
        // an accelerator. For example, 0x10005 is logged as "command 5 (key)".
        m_log.push_back("command " + std::to_string(wParam & 0xFFFF) + (wParam >> 16 == 1 ? " (key)" : ""));
        // A result of 1 accepts the command, and only then is the application's own OnCommand
        // called.
        return acceptCommands ? 1 : 0;
    }
    intptr_t DefaultHandler(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        // The entry records when the menu is about to be used. For an accelerator it comes ahead
        // of the command, and the message still goes to the base class.
        if (message == msg::kInitMenu) m_log.push_back("init menu");
        return CVokWindow::DefaultHandler(message, wParam, lParam);
    }
    intptr_t OnWmKeyDown(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        m_log.push_back("window key " + std::to_string(wParam));
        return CVokWindow::OnWmKeyDown(message, wParam, lParam);
    }
    bool acceptCommands = false;

private:
    probes::Log& m_log;
};

class TestApp : public CVokApp {
public:
    explicit TestApp(probes::Log& log) : m_log(log), window(log) {}
    bool Init() override
    {
        m_log.push_back("init");
        // The entry is logged before this exit, so a refused start leaves "init" alone in the log
        // with no window created.
        if (!initSucceeds) return false;
        CVokAppBase::Init();
        menu.LoadFromText(kMenu);
        window.Create("ZT5+ Editor", 50, 50, 700, 526, CVokWindow::kStyleCaption | CVokWindow::kStyleMinimize, &menu,
                      nullptr);
        window.Show();
        SetMainWindow(&window);
        return true;
    }
    bool Exit() override
    {
        m_log.push_back("exit");
        // The window is destroyed and the application's pointer to it cleared before the base
        // class shuts down, the reverse of Init.
        window.Destroy();
        SetMainWindow(nullptr);
        return CVokAppBase::Exit();
    }
    CVokAcceleratorTable* LoadAccelerators() override
    {
        // The application takes over the parsed table, and the pointer returned below is read back
        // from it.
        SetAcceleratorTable(CVokAcceleratorTable::Parse(kAccelerators));
        return GetAcceleratorTable();
    }
    bool OnCommand(uint32_t, uintptr_t wParam, intptr_t) override
    {
        m_log.push_back("app command " + std::to_string(wParam & 0xFFFF));
        return true;
    }
    // The cast holds because the fixture installs the headless backend. It may be used only
    // between Init and Exit, while the native window exists.
    native::HeadlessWindow& Native() { return *static_cast<native::HeadlessWindow*>(window.GetNativeWindow()); }

    bool initSucceeds = true;
    CVokMenuBar menu;

private:
    probes::Log& m_log;

public:
    // Declared after the menu it is created with, so it is destroyed before that menu.
    MainWindow window;
};

class AppLoop : public ::testing::Test {
protected:
    // The keyboard state is shared by the whole process. Modifiers left down by one test would
    // otherwise change the keys of the next.
    void TearDown() override { native::GetKeyboardState().Clear(); }
    // Runs the application with the steps as posted tasks, then quits with code 7.
    int RunWith(std::function<void()> steps)
    {
        // The task is queued before Run because Run does not return until the loop ends. It
        // executes inside the loop, when Init has already created the window.
        native::EventLoop::Instance().PostTask([&, steps] {
            steps();
            VokPostQuitMessage(7);
        });
        // Run returns the code given to the quit message, here 7.
        return app.Run(nullptr, nullptr, "", 1);
    }

    // The application comes last in this list, so it is destroyed while the backends and the log
    // it refers to still exist.
    native::HeadlessBackend backend;
    native::ScopedWindowBackend installBackend{backend};
    native::ScriptedMessageBox boxes{native::MessageAnswer::kOk};
    native::ScopedMessageBoxBackend installBoxes{boxes};
    probes::Log log;
    TestApp app{log};
};

TEST_F(AppLoop, AnAcceleratorBecomesACommandAndTheKeyGoesNoFurther)
{
    const int code = RunWith([&] {
        // Clearing here drops "init" and whatever creating the window logged, so the expected log
        // starts with the steps themselves.
        log.clear();
        app.Native().TypeKey(GDK_KEY_n, native::kModCtrl);
    });
    EXPECT_EQ(code, 7);
    // There is no "pretranslate" or "window key" entry, which shows that the key was consumed when
    // it turned into a command.
    EXPECT_EQ(log, (probes::Log{"init menu", "command 40032 (key)", "exit"}));
    // Leaving Run has removed the global mouse and key objects again.
    EXPECT_EQ(VokGetMouse(), nullptr);
    EXPECT_EQ(VokGetKey(), nullptr);
}

TEST_F(AppLoop, OtherKeysPassThePreTranslationOfTheMainWindow)
{
    RunWith([&] {
        log.clear();
        app.Native().TypeKey(GDK_KEY_Escape);
        // Both Ctrl+S and Ctrl+Shift+S are in the table. The extra Shift must select 40035 and not
        // 40034.
        app.Native().TypeKey(GDK_KEY_s, native::kModCtrl | native::kModShift, GDK_KEY_s);
    });
    EXPECT_EQ(log, (probes::Log{"pretranslate key 27", "window key 27", "init menu", "command 40035 (key)", "exit"}));
}

TEST_F(AppLoop, TheKeyOfADisabledItemIsSwallowed)
{
    RunWith([&] {
        // Command 40034 belongs to Ctrl+S. With its item grayed no command is sent, and the key
        // does not fall through to the window as an ordinary one.
        app.menu.GetMenu()->FindCommand(40034)->grayed = true;
        log.clear();
        app.Native().TypeKey(GDK_KEY_s, native::kModCtrl);
    });
    EXPECT_EQ(log, (probes::Log{"init menu", "exit"}));
}

TEST_F(AppLoop, APostedCommandReachesTheApplicationOnlyWhenTheWindowAcceptedIt)
{
    RunWith([&] {
        log.clear();
        native::EventLoop& loop = native::EventLoop::Instance();
        loop.Post(app.window.GetWindowId(), msg::kCommand, 5, 0);
        // The first message must be handled before the flag changes, otherwise both commands would
        // be accepted. The high bits are 0, so neither is marked as coming from a key.
        loop.Pump();
        app.window.acceptCommands = true;
        loop.Post(app.window.GetWindowId(), msg::kCommand, 6, 0);
        loop.Pump();
    });
    EXPECT_EQ(log, (probes::Log{"command 5", "command 6", "app command 6", "exit"}));
}

TEST_F(AppLoop, NestedLoopsRunWithoutTheAccelerators)
{
    RunWith([&] {
        log.clear();
        native::NestedLoop nested;
        // The task is queued first because the nested Run blocks until Quit is called from within
        // it.
        native::EventLoop::Instance().PostTask([&] {
            app.Native().TypeKey(GDK_KEY_n, native::kModCtrl);
            nested.Quit();
        });
        nested.Run();
    });
    // The key is dispatched as any other: no command comes of it.
    EXPECT_EQ(log, (probes::Log{"window key 78", "exit"}));
}

TEST_F(AppLoop, TheFocusedControlKeepsTheKeysItClaimsAndEndsItsTypingBeforeACommand)
{
    TypingHolder holder(log);
    RunWith([&] {
        // The request comes before the log is cleared, so the entries below stem from the keys
        // alone.
        app.window.RequestKeyFocus(&holder);
        log.clear();
        app.Native().TypeKey(GDK_KEY_v, native::kModCtrl);  // claimed: no command
        app.Native().TypeKey(GDK_KEY_Escape);              // no command key: nothing ends
        app.Native().TypeKey(GDK_KEY_s, native::kModCtrl);  // the typing ends first
        app.Native().TypeKey(GDK_KEY_v, native::kModCtrl);  // no longer typing: the command
        // The focus is given back while the window still exists, since the application's Exit
        // destroys it later in the run.
        app.window.ReleaseKeyFocus(&holder);
    });
    EXPECT_EQ(log, (probes::Log{"pretranslate key 86", "holder key 86", "pretranslate key 27", "holder key 27",
                                "typing ends", "init menu", "command 40034 (key)", "command key", "init menu",
                                "command 40021 (key)", "exit"}));
}

TEST_F(AppLoop, AKeyGoesToTheKeyFocusOnlyWhileItsWindowHoldsTheFocus)
{
    TypingHolder holder(log);
    RunWith([&] {
        app.window.RequestKeyFocus(&holder);
        app.window.SetFocusToWindow();  // the window itself, not its key focus
        log.clear();
        app.Native().TypeKey(GDK_KEY_v, native::kModCtrl);
        app.window.ReleaseKeyFocus(&holder);
    });
    // The holder would have claimed Ctrl+V while typing. It is not asked here, nor told of a
    // command key, because the focus is on the window itself.
    EXPECT_EQ(log, (probes::Log{"init menu", "command 40021 (key)", "exit"}));
}

TEST_F(AppLoop, AFailedInitRunsNoLoopAndNoExit)
{
    app.initSucceeds = false;
    // A failed Init gives the code 0 and does not enter the loop or call Exit.
    EXPECT_EQ(app.Run(nullptr, nullptr, "", 1), 0);
    EXPECT_EQ(log, (probes::Log{"init"}));
}

TEST_F(AppLoop, TheFirstApplicationIsTheSingletonUntilItGoes)
{
    EXPECT_EQ(CVokAppBase::GetSingleton(), &app);
    {
        CVokApp second;
        // A second application neither replaces the first when it is made nor clears the singleton
        // when it goes.
        EXPECT_EQ(CVokAppBase::GetSingleton(), &app);
    }
    EXPECT_EQ(CVokAppBase::GetSingleton(), &app);
    VokSetModuleInstance(&log);
    EXPECT_EQ(GetModuleInstance(), &log);
}

TEST(MessageBox, ButtonsAndIconsFromTheirCodesAndTheAnswerAsANumber)
{
    native::ScriptedMessageBox boxes;
    native::ScopedMessageBoxBackend install(boxes);
    // Codes outside the known ranges fall back to a single OK button or to no icon, as with 9 and
    // 7. The result is 1 for OK and Yes and 2 for the other answers, including a box that was
    // closed or not shown.
    const struct {
        int buttons, icon;
        native::MessageButtons expectedButtons;
        native::MessageIcon expectedIcon;
        native::MessageAnswer answer;
        int result;
    } cases[] = {
        {1, 3, native::MessageButtons::kOkCancel, native::MessageIcon::kWarning, native::MessageAnswer::kCancel, 2},
        {0, 2, native::MessageButtons::kOk, native::MessageIcon::kInformation, native::MessageAnswer::kOk, 1},
        {2, 4, native::MessageButtons::kYesNo, native::MessageIcon::kError, native::MessageAnswer::kYes, 1},
        {2, 4, native::MessageButtons::kYesNo, native::MessageIcon::kError, native::MessageAnswer::kNo, 2},
        {9, 0, native::MessageButtons::kOk, native::MessageIcon::kNone, native::MessageAnswer::kClosed, 2},
        {0, 7, native::MessageButtons::kOk, native::MessageIcon::kNone, native::MessageAnswer::kNotShown, 2},
    };
    for (const auto& c : cases) {
        boxes.Answer(c.answer);
        // The percent sign and the tags must reach the box unchanged, so the text may not be
        // treated as a format or as markup.
        EXPECT_EQ(VokMessageBox("100% <b>&</b>", "Caption", c.buttons, c.icon), c.result);
        EXPECT_EQ(boxes.Last().buttons, c.expectedButtons);
        EXPECT_EQ(boxes.Last().icon, c.expectedIcon);
        EXPECT_EQ(boxes.Last().text, "100% <b>&</b>");
    }
}

TEST(AcceleratorTable, ReadsModifiersKeysAndCommandsAndRefusesBadLines)
{
    // Modifier names may be in either case, leading blanks are allowed, and comments and empty
    // lines are skipped. That leaves four entries.
    auto table = CVokAcceleratorTable::Parse("Ctrl+Shift+S 40035\n  alt+F4 7\n# comment\n\nDelete 9\nctrl+0 11\n");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Entries().size(), 4u);
    EXPECT_EQ(table->Find('S', native::kModCtrl | native::kModShift)->command, 40035u);
    // Named keys are stored by key code: F4 is 115 and Delete is 46.
    EXPECT_EQ(table->Find(115, native::kModAlt)->command, 7u);
    EXPECT_EQ(table->Find(46, 0)->command, 9u);
    EXPECT_EQ(table->Find('0', native::kModCtrl)->command, 11u);
    // The modifiers must match exactly, so Ctrl+S does not find the Ctrl+Shift+S entry.
    EXPECT_EQ(table->Find('S', native::kModCtrl), nullptr);
    // A single bad line makes the whole parse return null. The last two fail on the number: 0 is
    // refused, and 70000 does not fit the 16 bits that a command has in its message.
    for (const char* bad : {"Ctrl+N", "Ctrl+N x", "Hyper+N 5", "Ctrl+ 5", "Ctrl+NN 5", "F13 5", "N 0", "N 70000"}) {
        EXPECT_EQ(CVokAcceleratorTable::Parse(bad), nullptr) << bad;
    }
    EXPECT_EQ(CVokAcceleratorTable::Load("no such table"), nullptr);
}

}  // namespace

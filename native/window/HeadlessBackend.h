#pragma once

#include "native/window/InputTranslator.h"
#include "native/window/Menu.h"
#include "native/window/WindowBackend.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace native {

class HeadlessBackend;

// A window without a display: an in-memory framebuffer, events injected at client coordinates
// with modifier bits (1 Shift, 2 Ctrl, 4 Alt), painting when the test asks or the loop runs.
class HeadlessWindow final : public BackendWindow {
public:
    HeadlessWindow(HeadlessBackend& backend, const WindowCreateParams& params, WindowProcedure procedure);
    ~HeadlessWindow() override;

    WindowId Id() const override { return m_id; }
    bool Show() override;
    bool Hide() override;
    bool IsVisible() const override { return m_visible; }
    void BringToFront() override;
    void Minimize() override;
    void Restore() override;
    void Destroy() override;
    void SetTitle(const std::string& title) override { m_title = title; }
    std::string Title() const override { return m_title; }
    void Invalidate(const WindowRect* clientRect) override;
    bool BeginPaint(WindowRect& paintRect, PixelView& pixels) override;
    void EndPaint() override {}
    PixelView Framebuffer() override;
    WindowRect OuterRect() const override;
    void ClientOrigin(int32_t& x, int32_t& y) const override;
    FrameExtents Frame() const override { return m_frame; }
    int32_t ClientWidth() const override { return m_width; }
    int32_t ClientHeight() const override { return m_height; }
    void SetClientSize(int32_t width, int32_t height) override;
    void MoveTo(int32_t x, int32_t y) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override;
    void SetCursor(CursorShape shape) override { m_cursor = shape; }
    bool IsActive() const override { return m_active; }
    void EnableInput(bool enable) override { m_inputEnabled = enable; }
    bool IsInputEnabled() const override { return m_inputEnabled; }
    NativeWindow Toolkit() const override { return nullptr; }
    void RefreshMenuBar() override { ++m_menuRefreshes; }
    void SetIconImages(const std::vector<std::span<const unsigned char>>& pngImages) override
    {
        m_iconCount = pngImages.size();
    }
    WindowPlacement Placement() const override
    {
        return m_minimized ? WindowPlacement::kMinimized
                           : m_maximized ? WindowPlacement::kMaximized : WindowPlacement::kNormal;
    }
    // The window manager maximises the window (or restores it).
    void SetMaximized(bool maximized) { m_maximized = maximized; }
    size_t IconCount() const { return m_iconCount; }

    // Input, as the toolkit would deliver it.
    void MouseDown(MouseButton button, int x, int y, uint32_t modifiers = 0);
    void MouseUp(MouseButton button, int x, int y, uint32_t modifiers = 0);
    void MouseMove(int x, int y, uint32_t modifiers = 0);
    void Click(MouseButton button, int x, int y, uint32_t modifiers = 0);
    // Whole notches (positive away from the user) or a smooth delta (positive toward the user).
    void WheelNotches(int notches, int x, int y, uint32_t modifiers = 0);
    void SmoothScroll(double deltaY, int x, int y, uint32_t modifiers = 0);
    // GDK key values; the unshifted value names the key (0: the same as the key value).
    void KeyPress(uint32_t keyval, uint32_t modifiers = 0, uint32_t unshiftedKeyval = 0);
    void KeyRelease(uint32_t keyval, uint32_t modifiers = 0, uint32_t unshiftedKeyval = 0);
    void TypeKey(uint32_t keyval, uint32_t modifiers = 0, uint32_t unshiftedKeyval = 0);
    // Text an input method committed (UTF-8, a dead key or compose sequence finished): the
    // characters the fonts show (32 to 126) arrive as character events, the others are dropped.
    void CommitText(std::string_view utf8);
    // The window becomes the active one (or stops being it).
    void SetActive(bool active);
    // The toolkit's reason to end a capture (a broken grab).
    void BreakCapture();
    // The close box.
    void RequestClose();
    // Any event, delivered now; returns the procedure's answer.
    intptr_t Inject(const WindowEvent& event);

    // Runs the pending paint now; false when nothing was invalid.
    bool PaintNow();
    bool HasInvalidArea() const { return m_invalid.has_value(); }
    // The pixel of the framebuffer as an ARGB word (alpha as painted).
    uint32_t PixelAt(int x, int y) const;
    CursorShape Cursor() const { return m_cursor; }
    int MenuRefreshes() const { return m_menuRefreshes; }
    Menu* MenuBar() const { return m_menuBar; }
    bool IsMinimized() const { return m_minimized; }

private:
    intptr_t Deliver(const WindowEvent& event);
    void DeliverPointer(PointerAction action, MouseButton button, int x, int y, uint32_t modifiers);
    void SchedulePaint();

    HeadlessBackend& m_backend;
    WindowProcedure m_procedure;
    WindowId m_id = kNoWindow;
    std::string m_title;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    FrameExtents m_frame;
    Menu* m_menuBar = nullptr;
    std::vector<uint8_t> m_pixels;
    std::optional<WindowRect> m_invalid;
    bool m_paintScheduled = false;
    bool m_visible = false;
    bool m_active = false;
    bool m_minimized = false;
    bool m_maximized = false;
    size_t m_iconCount = 0;
    bool m_inputEnabled = true;
    bool m_destroyed = false;
    uint32_t m_buttons = 0;
    CursorShape m_cursor = CursorShape::kArrow;
    int m_menuRefreshes = 0;
    ClickTracker m_clicks;
    WheelAccumulator m_wheel;
};

// The backend of tests: headless windows, and scripted popup menus and file choosers that
// record what they were asked to show.
class HeadlessBackend final : public WindowBackend {
public:
    static constexpr FrameExtents kDefaultFrame{1, 24, 1, 1};
    static constexpr int32_t kMenuBarHeight = 22;

    std::unique_ptr<BackendWindow> CreateWindow(const WindowCreateParams& params, WindowProcedure procedure) override;
    uint32_t TrackPopupMenu(const Menu& menu, int32_t screenX, int32_t screenY, BackendWindow* owner) override;
    FileChooserResult RunFileChooser(const FileChooserRequest& request) override;
    const char* Name() const override { return "headless"; }
    WindowRect DesktopWorkArea() const override { return m_workArea; }
    uint32_t ModifierKeys() const override { return m_modifierKeys; }
    void SetDesktopWorkArea(const WindowRect& area) { m_workArea = area; }
    void SetModifierKeys(uint32_t modifiers) { m_modifierKeys = modifiers; }

    // Popup menus answer from the script in order; without a script they are dismissed.
    // A function may look at the menu (and run nested work) before it answers.
    void ChoosePopupCommand(uint32_t command);
    void DismissPopup();
    void AnswerPopupWith(std::function<uint32_t(const Menu&)> answer);
    struct ShownPopup {
        std::vector<MenuItem> items;
        int32_t x = 0;
        int32_t y = 0;
        BackendWindow* owner = nullptr;
    };
    const std::vector<ShownPopup>& ShownPopups() const { return m_popups; }

    // File choosers answer from the script in order; without a script they are cancelled.
    // A chosen name goes through what a Save chooser does: the extension appended and, when the
    // final file exists, the overwrite question through the message box backend.
    void ChooseFile(const std::string& path, int filterIndex = 0);
    void CancelFileChooser();
    void FailFileChooser();
    // The entries a chooser would list; each shown chooser runs its browse filter over them.
    void SetListing(std::vector<std::pair<std::string, bool>> entries) { m_listing = std::move(entries); }
    const std::vector<FileChooserRequest>& FileChoosers() const { return m_choosers; }
    // The entries the last chooser showed after its browse filter and its selected filter.
    const std::vector<std::string>& LastVisibleEntries() const { return m_visible; }

    // The window that holds the capture, if any.
    HeadlessWindow* CaptureOwner() const { return m_capture; }
    void SetCaptureOwner(HeadlessWindow* window) { m_capture = window; }
    HeadlessWindow* ActiveWindow() const { return m_active; }
    void SetActiveWindow(HeadlessWindow* window) { m_active = window; }
    void Forget(HeadlessWindow* window);
    const std::vector<HeadlessWindow*>& Windows() const { return m_windows; }

private:
    struct FileAnswer {
        FileChooserResult::Outcome outcome;
        std::string path;
        int filterIndex;
    };
    std::deque<std::function<uint32_t(const Menu&)>> m_popupScript;
    std::vector<ShownPopup> m_popups;
    std::deque<FileAnswer> m_fileScript;
    std::vector<FileChooserRequest> m_choosers;
    std::vector<std::pair<std::string, bool>> m_listing;
    std::vector<std::string> m_visible;
    std::vector<HeadlessWindow*> m_windows;
    HeadlessWindow* m_capture = nullptr;
    HeadlessWindow* m_active = nullptr;
    WindowRect m_workArea{0, 0, 1280, 1024};
    uint32_t m_modifierKeys = 0;
};

}  // namespace native

#pragma once

#include "native/core/EventLoop.h"
#include "native/ui/MessageBox.h"
#include "native/window/PixelView.h"
#include "native/window/WindowEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace native {

class Menu;

struct WindowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// What the toolkit adds around the client area (title bar, menu bar, borders).
struct FrameExtents {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct WindowStyle {
    bool caption = false;
    bool systemMenu = false;
    bool minimizeBox = false;
    bool maximizeBox = false;
    bool resizable = false;
};

class BackendWindow;

// How a top-level window is shown on the desktop.
enum class WindowPlacement { kNormal, kMinimized, kMaximized };

struct WindowCreateParams {
    std::string title;
    bool defaultPlacement = false;  // let the toolkit place and size the window
    int32_t x = 0;                  // the outer window's position on the screen
    int32_t y = 0;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    WindowStyle style;
    Menu* menuBar = nullptr;  // shown above the client area; not owned
    BackendWindow* parent = nullptr;
};

// Receives every event of a window and answers it.
using WindowProcedure = std::function<intptr_t(const WindowEvent& event)>;

enum class CursorShape { kArrow, kIBeam, kCross, kWait, kHand, kSizeWestEast };

// A native top-level window whose client area is one framebuffer that the program paints.
// Every event arrives at the procedure as a WindowEvent; posts to Id() do too.
class BackendWindow {
public:
    virtual ~BackendWindow() = default;

    // The id posts and timers use (registered with the event loop while the window exists).
    virtual WindowId Id() const = 0;
    virtual bool Show() = 0;
    virtual bool Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual void BringToFront() = 0;
    virtual void Minimize() = 0;
    virtual void Restore() = 0;
    // Destroys the native window: the procedure receives the destroy and detach events, then
    // nothing more.
    virtual void Destroy() = 0;

    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string Title() const = 0;

    // Marks a part of the client area (null: all of it) for painting: a paint event follows.
    virtual void Invalidate(const WindowRect* clientRect) = 0;
    // Inside the paint event: the part to paint (taken off the invalid area), and the
    // client-sized pixels to draw into. False when nothing is to be painted.
    virtual bool BeginPaint(WindowRect& paintRect, PixelView& pixels) = 0;
    virtual void EndPaint() = 0;
    // The client-sized pixels as last painted.
    virtual PixelView Framebuffer() = 0;

    // The outer rectangle on the screen, and the screen position of the client's corner.
    virtual WindowRect OuterRect() const = 0;
    virtual void ClientOrigin(int32_t& x, int32_t& y) const = 0;
    virtual FrameExtents Frame() const = 0;
    virtual int32_t ClientWidth() const = 0;
    virtual int32_t ClientHeight() const = 0;
    // Resizes the client area without moving the window.
    virtual void SetClientSize(int32_t width, int32_t height) = 0;
    virtual void MoveTo(int32_t x, int32_t y) = 0;

    // The mouse capture of the native window: a released capture sends the capture-lost event,
    // as do the toolkit's reasons for losing it (a broken grab, the focus leaving).
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    virtual void SetCursor(CursorShape shape) = 0;

    // Whether the window is the active one, holding the keyboard.
    virtual bool IsActive() const = 0;
    virtual void EnableInput(bool enable) = 0;
    virtual bool IsInputEnabled() const = 0;

    // The toolkit's window, as the owner of dialogs and boxes (null without a display).
    virtual NativeWindow Toolkit() const = 0;
    // Shows the menu model again after its items changed.
    virtual void RefreshMenuBar() = 0;

    // The window's icon in several sizes, each a PNG image; the desktop picks the size it shows.
    virtual void SetIconImages(const std::vector<std::span<const unsigned char>>& /*pngImages*/) {}
    // Whether the window is minimised or maximised now.
    virtual WindowPlacement Placement() const { return WindowPlacement::kNormal; }
    // Raises the window and gives it the keyboard at another program's request (a second start
    // of the editor), stamped with the display's current time so the window manager lets it by.
    virtual void Present() { BringToFront(); }
};

// A file type offered by the chooser: a description and patterns ("*.wav", "*.aif;*.aiff").
struct FileFilter {
    std::string description;
    std::string patterns;
};

struct FileChooserRequest {
    bool save = false;
    std::string title;
    std::vector<FileFilter> filters;
    int filterIndex = 1;  // 1-based: the filter selected first
    std::string initialName;
    std::string defaultExtension;  // without the dot; appended to a typed name without one
    bool confirmOverwrite = false;
    BackendWindow* owner = nullptr;
    // Asked for every entry the chooser would list: false hides it. Null shows everything.
    std::function<bool(const std::string& path, bool isFolder)> browseFilter;
};

struct FileChooserResult {
    enum class Outcome { kChosen, kCancelled, kFailed };
    Outcome outcome = Outcome::kCancelled;
    std::string path;
    int filterIndex = 1;
};

// Where windows, popup menus and file choosers come from: GTK with a display, or the headless
// backend in tests.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    virtual std::unique_ptr<BackendWindow> CreateWindow(const WindowCreateParams& params, WindowProcedure procedure) = 0;
    // Shows the menu at the screen point and waits until it closes; the chosen item's command,
    // or 0 when nothing was chosen.
    virtual uint32_t TrackPopupMenu(const Menu& menu, int32_t screenX, int32_t screenY, BackendWindow* owner) = 0;
    virtual FileChooserResult RunFileChooser(const FileChooserRequest& request) = 0;
    virtual const char* Name() const = 0;
    // The desktop's work area (the primary monitor without panels), in screen coordinates.
    virtual WindowRect DesktopWorkArea() const = 0;
    // The modifier keys held now: 1 Shift, 2 Ctrl, 4 Alt.
    virtual uint32_t ModifierKeys() const = 0;
};

// The installed backend: GTK when a display can be opened, else the headless backend.
WindowBackend& GetWindowBackend();
// Installs a replacement (null restores the default) and returns the previous replacement.
WindowBackend* SetWindowBackend(WindowBackend* backend);

class ScopedWindowBackend {
public:
    explicit ScopedWindowBackend(WindowBackend& backend) : m_previous(SetWindowBackend(&backend)) {}
    ScopedWindowBackend(const ScopedWindowBackend&) = delete;
    ScopedWindowBackend& operator=(const ScopedWindowBackend&) = delete;
    ~ScopedWindowBackend() { SetWindowBackend(m_previous); }

private:
    WindowBackend* m_previous;
};

// Whether a file name matches a filter's patterns: ';'-separated, '*' and '?' wildcards, without
// regard to case; "*.*" also matches names without a dot.
bool FileNameMatchesPatterns(const std::string& name, const std::string& patterns);
// The extension a Save chooser appends to a name that has none: the chosen filter's first
// pattern's extension when it names one ("*.wav" gives "wav"), else the default extension.
std::string ExtensionToAppend(const FileChooserRequest& request, int filterIndex);
// The name with the extension appended when its last component has no '.'.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);
// What a Save chooser does with the name the user typed: appends the extension, and asks
// (through the message box backend) before replacing an existing file. Empty when the user
// declined to replace it.
std::optional<std::string> FinishSaveName(const FileChooserRequest& request, const std::string& typed,
                                          int filterIndex, NativeWindow owner);

}  // namespace native

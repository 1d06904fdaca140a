/*
 * Keeps windows, popup menus and the file chooser wholly in memory, with no display. Input calls
 * such as MouseDown or KeyPress become window events that Deliver hands to the window's procedure
 * at once, while painting waits for a task on the event loop. The windows share their backend's
 * capture owner and active window, so taking either from another window sends that window its loss
 * events. Popups and file choosers take their answers from queues, first in first out, so answers
 * have to be queued before the call that uses them.
 */
#include "native/window/HeadlessBackend.h"

#include "native/core/Clock.h"
#include "native/window/CommittedText.h"
#include "native/window/InvalidArea.h"
#include "native/window/Menu.h"

#include <algorithm>
#include <cstring>

namespace native {

// Default placement ignores the given position and size and uses 50, 50 and 640 by 480. No event
// goes out from here; CreateWindow sends the first ones once the object is complete.
HeadlessWindow::HeadlessWindow(HeadlessBackend& backend, const WindowCreateParams& params, WindowProcedure procedure)
    : m_backend(backend),
      m_procedure(std::move(procedure)),
      m_title(params.title),
      m_x(params.defaultPlacement ? 50 : params.x),
      m_y(params.defaultPlacement ? 50 : params.y),
      m_width(params.defaultPlacement ? 640 : std::max(params.clientWidth, 0)),
      m_height(params.defaultPlacement ? 480 : std::max(params.clientHeight, 0)),
      m_frame(HeadlessBackend::kDefaultFrame),
      m_menuBar(params.menuBar)
{
    if (m_menuBar != nullptr) m_frame.top += HeadlessBackend::kMenuBarHeight;
    // Four bytes a pixel, all zero: 640 by 480 takes 1,228,800 bytes. The cast widens the product
    // before it can overflow an int.
    m_pixels.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
    m_id = EventLoop::Instance().RegisterWindow(
        [this](uint32_t code, uintptr_t first, intptr_t second) { Deliver(PostedEvent{code, first, second}); });
}

// After an earlier Destroy this does nothing, so the procedure hears of its end once.
HeadlessWindow::~HeadlessWindow()
{
    Destroy();
}

intptr_t HeadlessWindow::Deliver(const WindowEvent& event)
{
    if (m_destroyed || !m_procedure) return 0;
    return m_procedure(event);
}

intptr_t HeadlessWindow::Inject(const WindowEvent& event)
{
    return Deliver(event);
}

// The order matters: Deliver drops everything once m_destroyed is set, so the lost capture, the
// destroy and the detach events must go out first. Unregistering and Forget then remove the loop's
// and the backend's references to the window.
void HeadlessWindow::Destroy()
{
    if (m_destroyed) return;
    if (m_backend.CaptureOwner() == this) ReleaseCapture();
    Deliver(DestroyEvent{});
    Deliver(DetachEvent{});
    m_destroyed = true;
    EventLoop::Instance().UnregisterWindow(m_id);
    m_backend.Forget(this);
}

// Returns whether the window was visible before. Only a change from hidden repaints and activates;
// a window already visible just loses its minimized state.
bool HeadlessWindow::Show()
{
    if (m_destroyed) return false;
    const bool wasVisible = m_visible;
    m_visible = true;
    m_minimized = false;
    if (!wasVisible) {
        Invalidate(nullptr);
        SetActive(true);
    }
    return wasVisible;
}

bool HeadlessWindow::Hide()
{
    const bool wasVisible = m_visible;
    m_visible = false;
    if (m_active) SetActive(false);
    return wasVisible;
}

void HeadlessWindow::BringToFront()
{
    if (m_visible) SetActive(true);
}

void HeadlessWindow::Minimize()
{
    m_minimized = true;
    if (m_active) SetActive(false);
}

void HeadlessWindow::Restore()
{
    m_minimized = false;
    Invalidate(nullptr);
}

void HeadlessWindow::SetActive(bool active)
{
    if (m_destroyed || active == m_active) return;
    if (active) {
        // The other window is deactivated first, so it gets its loss events before this one hears
        // of its gain.
        if (HeadlessWindow* other = m_backend.ActiveWindow(); other != nullptr && other != this) other->SetActive(false);
        m_active = true;
        m_backend.SetActiveWindow(this);
        Deliver(ActivationEvent{true});
        Deliver(FocusEvent{true});
    } else {
        m_active = false;
        if (m_backend.ActiveWindow() == this) m_backend.SetActiveWindow(nullptr);
        // Leaving the window ends a capture and forgets which keys were down.
        if (HasCapture()) BreakCapture();
        GetKeyboardState().Clear();
        Deliver(ActivationEvent{false});
        Deliver(FocusEvent{false});
    }
}

void HeadlessWindow::Invalidate(const WindowRect* clientRect)
{
    if (!JoinInvalidArea(m_invalid, clientRect, m_width, m_height)) return;
    SchedulePaint();
}

// Several invalidations before the task runs share one paint. If PaintNow was called directly in
// between, the task finds no invalid area and sends nothing.
void HeadlessWindow::SchedulePaint()
{
    if (m_paintScheduled) return;
    m_paintScheduled = true;
    EventLoop::Instance().PostTask(m_id, [this] {
        m_paintScheduled = false;
        PaintNow();
    });
}

bool HeadlessWindow::PaintNow()
{
    if (!m_invalid || m_destroyed) return false;
    Deliver(PaintEvent{});
    // A procedure that did not paint still validates, as the default procedure does.
    m_invalid.reset();
    return true;
}

// Hands out the invalid area once: a second call in the same paint gets an empty rectangle and
// false. The pixel view is filled in either case.
bool HeadlessWindow::BeginPaint(WindowRect& paintRect, PixelView& pixels)
{
    pixels = Framebuffer();
    if (!m_invalid) {
        paintRect = {};
        return false;
    }
    paintRect = *m_invalid;
    m_invalid.reset();
    return true;
}

PixelView HeadlessWindow::Framebuffer()
{
    // The view points into m_pixels, so a change of client size makes it stale.
    return {m_pixels.data(), m_width, m_height, m_width * 4};
}

// Packs the pixel with its first byte lowest: bytes 10, 20, 30, FF (hex) read as 0xFF302010. At
// width 640, x 2 and y 1 start at byte (640 + 2) * 4 = 2568. Points outside the client area give
// 0.
uint32_t HeadlessWindow::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

WindowRect HeadlessWindow::OuterRect() const
{
    return {m_x, m_y, m_x + m_frame.left + m_width + m_frame.right, m_y + m_frame.top + m_height + m_frame.bottom};
}

void HeadlessWindow::ClientOrigin(int32_t& x, int32_t& y) const
{
    x = m_x + m_frame.left;
    y = m_y + m_frame.top;
}

// Negative sizes count as 0, and an unchanged size sends no event. The cleared buffer is in place
// before the size event, so a procedure that draws while handling it gets the new dimensions.
void HeadlessWindow::SetClientSize(int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
    m_invalid.reset();
    Deliver(SizeEvent{width, height});
    Invalidate(nullptr);
}

void HeadlessWindow::MoveTo(int32_t x, int32_t y)
{
    m_x = x;
    m_y = y;
    // The event carries the client area's corner, as ClientOrigin gives it, while m_x and m_y hold
    // the outer corner.
    Deliver(MoveEvent{x + m_frame.left, y + m_frame.top});
}

void HeadlessWindow::SetCapture()
{
    HeadlessWindow* previous = m_backend.CaptureOwner();
    if (previous == this) return;
    // The owner changes before the old one is told, so its handler already sees HasCapture as
    // false.
    m_backend.SetCaptureOwner(this);
    if (previous != nullptr) previous->Deliver(CaptureLostEvent{});
}

void HeadlessWindow::ReleaseCapture()
{
    if (m_backend.CaptureOwner() != this) return;
    m_backend.SetCaptureOwner(nullptr);
    Deliver(CaptureLostEvent{});
}

bool HeadlessWindow::HasCapture() const
{
    return m_backend.CaptureOwner() == this;
}

void HeadlessWindow::BreakCapture()
{
    ReleaseCapture();
}

// Only asks: the window stays until the procedure or the owner destroys it.
void HeadlessWindow::RequestClose()
{
    Deliver(CloseEvent{});
}

void HeadlessWindow::DeliverPointer(PointerAction action, MouseButton button, int x, int y, uint32_t modifiers)
{
    Deliver(PointerEvent{action, button, x, y, m_buttons, modifiers});
}

void HeadlessWindow::MouseDown(MouseButton button, int x, int y, uint32_t modifiers)
{
    if (!m_inputEnabled) return;
    GetKeyboardState().SetModifiers(modifiers);
    const PointerAction action = m_clicks.Press(button, x, y, NowMilliseconds());
    // Set before delivery, so a press reports its own button as held; MouseUp clears the bit
    // first, so a release does not.
    m_buttons |= ButtonBit(button);
    DeliverPointer(action, button, x, y, modifiers);
}

void HeadlessWindow::MouseUp(MouseButton button, int x, int y, uint32_t modifiers)
{
    if (!m_inputEnabled) return;
    GetKeyboardState().SetModifiers(modifiers);
    m_buttons &= ~ButtonBit(button);
    DeliverPointer(PointerAction::kRelease, button, x, y, modifiers);
}

void HeadlessWindow::MouseMove(int x, int y, uint32_t modifiers)
{
    if (!m_inputEnabled) return;
    GetKeyboardState().SetModifiers(modifiers);
    // A move has no button of its own; kLeft just fills the field, and m_buttons tells what is
    // held.
    DeliverPointer(PointerAction::kMove, MouseButton::kLeft, x, y, modifiers);
}

void HeadlessWindow::Click(MouseButton button, int x, int y, uint32_t modifiers)
{
    MouseDown(button, x, y, modifiers);
    MouseUp(button, x, y, modifiers);
}

void HeadlessWindow::WheelNotches(int notches, int x, int y, uint32_t modifiers)
{
    if (!m_inputEnabled || notches == 0) return;
    GetKeyboardState().SetModifiers(modifiers);
    int32_t ox = 0, oy = 0;
    // Wheel events carry screen coordinates, unlike the other pointer events, which stay in client
    // ones.
    ClientOrigin(ox, oy);
    // One event per notch, as a wheel reports them.
    const int step = notches > 0 ? 1 : -1;
    for (int i = 0; i < std::abs(notches); ++i) Deliver(WheelEvent{step, x + ox, y + oy, m_buttons, modifiers});
}

void HeadlessWindow::SmoothScroll(double deltaY, int x, int y, uint32_t modifiers)
{
    WheelNotches(m_wheel.AddSmooth(deltaY), x, y, modifiers);
}

// An unshiftedKeyval of 0 means the same as keyval. The key event precedes its character, and
// either is left out when its translation is 0.
void HeadlessWindow::KeyPress(uint32_t keyval, uint32_t modifiers, uint32_t unshiftedKeyval)
{
    if (!m_inputEnabled) return;
    const KeyPressTranslation key = TranslateKeyPress(keyval, unshiftedKeyval != 0 ? unshiftedKeyval : keyval, modifiers);
    if (key.virtualKey != 0) {
        const bool system = (GetKeyboardState().Modifiers() & kModAlt) != 0 || key.virtualKey == vk::kF10;
        Deliver(KeyEvent{key.virtualKey, true, key.repeat, system});
    }
    if (key.character != 0) Deliver(CharacterEvent{key.character});
}

void HeadlessWindow::KeyRelease(uint32_t keyval, uint32_t modifiers, uint32_t unshiftedKeyval)
{
    if (!m_inputEnabled) return;
    // Read before the release is translated, so letting go of Alt itself still counts as a system
    // key.
    const bool altBefore = (GetKeyboardState().Modifiers() & kModAlt) != 0;
    const uint32_t key = TranslateKeyRelease(unshiftedKeyval != 0 ? unshiftedKeyval : keyval, modifiers);
    if (key != 0) {
        const bool system = altBefore || key == vk::kF10;
        Deliver(KeyEvent{key, false, false, system});
    }
}

void HeadlessWindow::TypeKey(uint32_t keyval, uint32_t modifiers, uint32_t unshiftedKeyval)
{
    KeyPress(keyval, modifiers, unshiftedKeyval);
    KeyRelease(keyval, modifiers, unshiftedKeyval);
}

// Committed text bypasses key translation: the procedure gets characters without key events.
void HeadlessWindow::CommitText(std::string_view utf8)
{
    if (!m_inputEnabled) return;
    for (const uint32_t character : ShowableCommittedCharacters(utf8)) Deliver(CharacterEvent{character});
}

std::unique_ptr<BackendWindow> HeadlessBackend::CreateWindow(const WindowCreateParams& params, WindowProcedure procedure)
{
    auto window = std::make_unique<HeadlessWindow>(*this, params, std::move(procedure));
    m_windows.push_back(window.get());
    // The creation events, as the toolkit's window creation gives them.
    BackendWindow* created = window.get();
    // An attach answer of 0 or a create answer of -1 refuses the window, and a refused attach
    // skips the create event. Without a procedure Deliver answers 0, so that is refused too.
    if (window->Inject(AttachEvent{created}) == 0 || window->Inject(CreateEvent{created}) == -1) {
        window->Destroy();
        return nullptr;
    }
    return window;
}

// The backend holds plain pointers and the caller owns the window, so each pointer to it must go
// before the object does.
void HeadlessBackend::Forget(HeadlessWindow* window)
{
    std::erase(m_windows, window);
    if (m_capture == window) m_capture = nullptr;
    if (m_active == window) m_active = nullptr;
}

void HeadlessBackend::ChoosePopupCommand(uint32_t command)
{
    m_popupScript.push_back([command](const Menu&) { return command; });
}

void HeadlessBackend::DismissPopup()
{
    m_popupScript.push_back([](const Menu&) { return 0u; });
}

void HeadlessBackend::AnswerPopupWith(std::function<uint32_t(const Menu&)> answer)
{
    m_popupScript.push_back(std::move(answer));
}

// Every popup is recorded, even one that chooses nothing. A result of 0 means no choice.
uint32_t HeadlessBackend::TrackPopupMenu(const Menu& menu, int32_t screenX, int32_t screenY, BackendWindow* owner)
{
    m_popups.push_back({menu.Items(), screenX, screenY, owner});
    // A popup takes the mouse: a capture ends as the menu opens.
    if (m_capture != nullptr) m_capture->ReleaseCapture();
    if (m_popupScript.empty()) return 0;
    // Taken off the queue before it runs, so a popup opened from within the answer uses the next
    // entry.
    auto answer = std::move(m_popupScript.front());
    m_popupScript.pop_front();
    const uint32_t command = answer(menu);
    // Only an enabled text item can be chosen.
    const MenuItem* item = menu.FindCommand(command);
    if (command == 0 || item == nullptr || item->disabled || item->grayed) return 0;
    return command;
}

void HeadlessBackend::ChooseFile(const std::string& path, int filterIndex)
{
    m_fileScript.push_back({FileChooserResult::Outcome::kChosen, path, filterIndex});
}

void HeadlessBackend::CancelFileChooser()
{
    m_fileScript.push_back({FileChooserResult::Outcome::kCancelled, {}, 0});
}

void HeadlessBackend::FailFileChooser()
{
    m_fileScript.push_back({FileChooserResult::Outcome::kFailed, {}, 0});
}

// Each pass lists the files for the current filter, then uses one queued answer. Only a save whose
// name was declined goes round again, and an empty queue cancels, so the loop ends.
FileChooserResult HeadlessBackend::RunFileChooser(const FileChooserRequest& request)
{
    m_choosers.push_back(request);
    FileChooserResult result;
    result.filterIndex = request.filterIndex;
    while (true) {
        // What the chooser lists for its selected filter.
        m_visible.clear();
        // Filters count from 1: with three of them, 0 lists as 1 and 5 as 3. The inner max keeps
        // the upper bound at 1 when there are none, as clamp needs. The result keeps its unclamped
        // index.
        const int index = std::clamp(result.filterIndex, 1, std::max<int>(1, static_cast<int>(request.filters.size())));
        for (const auto& [path, isFolder] : m_listing) {
            if (request.browseFilter && !request.browseFilter(path, isFolder)) continue;
            // With no slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole path
            // as the name.
            const std::string name = path.substr(path.rfind('/') + 1);
            // Folders pass whatever the patterns say; only the browse filter can hide them.
            if (!isFolder && !request.filters.empty() &&
                !FileNameMatchesPatterns(name, request.filters[static_cast<size_t>(index - 1)].patterns)) {
                continue;
            }
            m_visible.push_back(path);
        }
        if (m_fileScript.empty()) {
            result.outcome = FileChooserResult::Outcome::kCancelled;
            return result;
        }
        const FileAnswer answer = m_fileScript.front();
        m_fileScript.pop_front();
        result.outcome = answer.outcome;
        // An answer of 0 keeps the current filter. A new one also carries over to the next pass's
        // listing.
        if (answer.filterIndex > 0) result.filterIndex = answer.filterIndex;
        if (answer.outcome != FileChooserResult::Outcome::kChosen) return result;
        if (!request.save) {
            result.path = answer.path;
            return result;
        }
        const auto finalName = FinishSaveName(request, answer.path, result.filterIndex,
                                              request.owner != nullptr ? request.owner->Toolkit() : nullptr);
        if (finalName) {
            result.path = *finalName;
            return result;
        }
        // Declined to replace: the chooser stays open for another name.
    }
}

}  // namespace native

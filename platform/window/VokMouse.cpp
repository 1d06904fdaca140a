/*
 * Tracks which listener and window hold the mouse capture, records the last mouse event, and sets
 * one cursor for all windows. SetCapture and ReleaseCapture change the native capture as well as
 * the stored holder, while EndCapture only clears the stored state and tells the holder. The
 * CVokMouse object lives between the first VokMouseInit and the matching last VokMouseExit; the
 * cursor index is kept outside it.
 */
#include "platform/window/VokMouse.h"

#include "native/window/WindowBackend.h"
#include "platform/window/VokWindow.h"

#include <memory>

namespace {

std::unique_ptr<CVokMouse> g_mouse;
int g_mouseReferences = 0;
int g_cursor = 0;

// Indexed by the cursor number given to VokSetCursor. Several numbers share a shape: 4 is the
// I-beam, 10 the hand, 11 to 14 all wait.
constexpr native::CursorShape kCursorTable[kVokCursorCount] = {
    native::CursorShape::kArrow, native::CursorShape::kArrow, native::CursorShape::kArrow,
    native::CursorShape::kArrow, native::CursorShape::kIBeam, native::CursorShape::kCross,
    native::CursorShape::kArrow, native::CursorShape::kWait,  native::CursorShape::kArrow,
    native::CursorShape::kArrow, native::CursorShape::kHand,  native::CursorShape::kWait,
    native::CursorShape::kWait,  native::CursorShape::kWait,  native::CursorShape::kWait,
    native::CursorShape::kSizeWestEast, native::CursorShape::kSizeWestEast, native::CursorShape::kSizeWestEast,
};

void ApplyCursor(int index)
{
    for (CVokWindow* window : CVokWindow::AllWindows()) {
        if (native::BackendWindow* native = window->GetNativeWindow()) native->SetCursor(kCursorTable[index]);
    }
}

}  // namespace

void CVokMouse::EndCapture()
{
    CVokMouseListener* holder = m_captureHolder;
    // Both fields are cleared before the holder is called, so it sees the capture as gone and may
    // take a new one from the callback.
    m_captureHolder = nullptr;
    m_captureWindow = nullptr;
    if (holder != nullptr) holder->OnMouseCaptureLost(this);
    // Cursors stick to the window: the arrow comes back when a capture ends.
    if (g_cursor != 0) VokSetCursor(0);
}

void CVokMouse::SetCapture(CVokMouseListener* holder, CVokWindow* window)
{
    if (window != nullptr) {
        native::BackendWindow* native = window->GetNativeWindow();
        if (native != nullptr && !native->HasCapture()) {
            // Taking it from another window ends that window's capture first.
            native->SetCapture();
        }
        m_captureWindow = window;
    }
    // Read only after the native call: if that call led to EndCapture, the old holder has been
    // told and the field is null. The new holder is stored before the old one hears of its loss.
    CVokMouseListener* previous = m_captureHolder;
    m_captureHolder = holder;
    if (previous != nullptr) previous->OnMouseCaptureLost(this);
}

bool CVokMouse::ReleaseCapture()
{
    CVokWindow* window = m_captureWindow;
    m_captureWindow = nullptr;
    if (window != nullptr) {
        if (native::BackendWindow* native = window->GetNativeWindow(); native != nullptr && native->HasCapture()) {
            native->ReleaseCapture();
        }
    }
    // Read after the native release for the same reason as in SetCapture. If EndCapture ran during
    // it, no holder is left to tell and the result stays false.
    CVokMouseListener* holder = m_captureHolder;
    m_captureHolder = nullptr;
    bool result = false;
    if (holder != nullptr) result = holder->OnMouseCaptureLost(this);
    if (g_cursor != 0) VokSetCursor(0);
    return result;
}

void CVokMouse::RecordEvent(CVokWindow* window, int screenX, int screenY, int clientX, int clientY, uint32_t modifiers)
{
    m_lastWindow = window;
    m_screenX = screenX;
    m_screenY = screenY;
    m_clientX = clientX;
    m_clientY = clientY;
    m_modifiers = modifiers;
}

void CVokMouse::ForgetWindow(CVokWindow* window)
{
    // Drops the stored pointers to a window that goes away, so that a later ReleaseCapture does
    // not reach through one.
    if (m_lastWindow == window) m_lastWindow = nullptr;
    if (m_captureWindow == window) m_captureWindow = nullptr;
}

bool VokMouseInit()
{
    if (g_mouse == nullptr) g_mouse = std::make_unique<CVokMouse>();
    ++g_mouseReferences;
    return g_mouse != nullptr;
}

bool VokMouseExit()
{
    if (g_mouseReferences <= 0) return false;
    if (--g_mouseReferences == 0) g_mouse.reset();
    return true;
}

CVokMouse* VokGetMouse()
{
    return g_mouse.get();
}

int VokGetMouseRefCount()
{
    return g_mouseReferences;
}

int VokSetCursor(int index)
{
    // A number out of range is returned as it came and changes nothing, which also keeps the table
    // index valid. From cursor 0, VokSetCursor(4) returns 0, while VokSetCursor(-1) returns -1.
    if (index < 0 || index > 127 || index >= kVokCursorCount) return index;
    const int previous = g_cursor;
    g_cursor = index;
    ApplyCursor(index);
    return previous;
}

int VokGetCursor()
{
    return g_cursor;
}

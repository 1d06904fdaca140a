#include "framework/windows/YmWindowLayer.h"

#include "framework/application/YmAccessors.h"
#include "framework/core/YmSemaphoreLock.h"
#include "framework/windows/YmContainerLayer.h"
#include "framework/windows/YmControl.h"
#include "framework/windows/YmWindowBase.h"
#include "platform/VokSnapshotWalk.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/window/VokControl.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kButtonType = 1;

}  // namespace

CYmWindowLayer::CYmWindowLayer()
{
    SetName("YmWindowLayer");
}

CYmWindowLayer::~CYmWindowLayer()
{
    // The platform layer's destructor no longer reaches this class's Close: the controls go here.
    if (IsCreated()) Destroy();
    DeleteAllControls();
    // A container that goes first clears its children's parent pointer, so this one is alive.
    if (m_parent != nullptr) m_parent->ForgetChild(this);
    // A layer deleted while listed leaves its window's lists (when the window still exists).
    if (CYmWindowBase::Exists(m_ymWindow) && m_ymWindow->HoldsLayer(this)) m_ymWindow->RemoveLayer(this, false);
}

bool CYmWindowLayer::Create(int x, int y, int width, int height, CYmWindowBase* window)
{
    if (window == nullptr || window->GetPlatformWindow() == nullptr) return false;
    const bool created = CVokWindowLayer::Create(x, y, width, height, nullptr);
    if (created) Attach(window);
    m_closed = false;
    m_open = true;
    return created;
}

void CYmWindowLayer::Attach(CYmWindowBase* window)
{
    m_ymWindow = window;
    if (window != nullptr && window->GetPlatformWindow() != nullptr) SetWindow(window->GetPlatformWindow());
}

bool CYmWindowLayer::HoldsControl(const CYmControl* control) const
{
    return control != nullptr && std::find(m_ymControls.begin(), m_ymControls.end(), control) != m_ymControls.end();
}

int CYmWindowLayer::IndexOfWidget(const CVokControl* widget) const
{
    if (widget == nullptr) return -1;
    const auto found = std::find(m_widgets.begin(), m_widgets.end(), widget);
    return found != m_widgets.end() ? static_cast<int>(found - m_widgets.begin()) : -1;
}

CYmControl* CYmWindowLayer::ControlOfWidget(const CVokControl* widget) const
{
    const int index = IndexOfWidget(widget);
    return index >= 0 ? m_ymControls[static_cast<size_t>(index)] : nullptr;
}

CYmControl* CYmWindowLayer::GetControl(int index) const
{
    if (index < 0 || index >= GetControlCount()) return nullptr;
    return m_ymControls[static_cast<size_t>(index)];
}

int CYmWindowLayer::GetHoveredIndex() const
{
    const auto found = std::find(m_ymControls.begin(), m_ymControls.end(), m_hovered);
    return m_hovered != nullptr && found != m_ymControls.end() ? static_cast<int>(found - m_ymControls.begin()) : -1;
}

int CYmWindowLayer::GetPressedIndex() const
{
    const auto found = std::find(m_ymControls.begin(), m_ymControls.end(), m_pressedControl);
    return m_pressedControl != nullptr && found != m_ymControls.end() ? static_cast<int>(found - m_ymControls.begin())
                                                                      : -1;
}

CYmControl* CYmWindowLayer::GetControlByName(const char* name) const
{
    if (name == nullptr) return nullptr;
    for (CYmControl* control : m_ymControls) {
        if (std::strcmp(control->GetName(), name) == 0) return control;
    }
    return nullptr;
}

bool CYmWindowLayer::AddControl(CYmControl* control, bool redraw)
{
    if (control == nullptr || control->GetWidget() == nullptr) return false;
    m_ymControls.push_back(control);
    m_widgets.push_back(control->GetWidget());
    return CVokWindowLayer::AddControl(control->GetWidget(), redraw);
}

void CYmWindowLayer::EraseAt(size_t index)
{
    CYmControl* control = m_ymControls[index];
    if (m_hovered == control) m_hovered = nullptr;
    if (m_pressedControl == control) ClearPress();
    m_ymControls.erase(m_ymControls.begin() + static_cast<std::ptrdiff_t>(index));
    m_widgets.erase(m_widgets.begin() + static_cast<std::ptrdiff_t>(index));
}

bool CYmWindowLayer::RemoveControl(CYmControl* control, bool redraw)
{
    if (control == nullptr) return false;
    const auto found = std::find(m_ymControls.begin(), m_ymControls.end(), control);
    if (found != m_ymControls.end()) EraseAt(static_cast<size_t>(found - m_ymControls.begin()));
    CVokControl* widget = control->GetWidget();
    if (widget == nullptr) return false;
    const CVokRect area = widget->GetRect();
    // Without the wipe the recomposed area would still show the control from the image.
    if (redraw && widget->GetLayer() == this) widget->EraseFromLayer(false);
    const bool removed = CVokWindowLayer::RemoveControl(widget);
    if (removed && redraw) InvalidateInWindow(area, true);
    return removed;
}

bool CYmWindowLayer::RemoveControl(CVokLayerControl* control)
{
    const auto found = std::find_if(m_widgets.begin(), m_widgets.end(), [control](const CVokControl* widget) {
        return static_cast<const CVokLayerControl*>(widget) == control;
    });
    if (found != m_widgets.end()) EraseAt(static_cast<size_t>(found - m_widgets.begin()));
    return CVokWindowLayer::RemoveControl(control);
}

void CYmWindowLayer::RemoveAllControls()
{
    m_ymControls.clear();
    m_widgets.clear();
    m_hovered = nullptr;
    ClearPress();
    CVokWindowLayer::RemoveAllControls();
}

void CYmWindowLayer::DeleteAllControls()
{
    while (!m_ymControls.empty()) {
        CYmControl* control = m_ymControls.back();
        RemoveControl(control, false);
        if (CVokControl* widget = control->GetWidget()) widget->Destroy();
        control->ReleaseRef();
    }
}

void CYmWindowLayer::Tick(uint32_t elapsedMilliseconds)
{
    if (m_invalid) {
        m_invalid = false;
        DrawBackground();
        InvalidateLayer();
    }
    TickControls(elapsedMilliseconds);
}

void CYmWindowLayer::TickControls(uint32_t elapsedMilliseconds)
{
    // Every control on the layer, composites' children included, in the order they joined it. A
    // control's tick may change the layer (a button's repeat switches pages).
    VokWalkSnapshot(GetControls(), [&](CVokLayerControl* control) { control->Tick(elapsedMilliseconds); });
}

void CYmWindowLayer::DrawBackground()
{
    if (m_background == nullptr || m_background->IsEmpty() || GetImage() == nullptr) return;
    CYmResourceManager* resources = GetYmResourceManager();
    CYmSemaphoreLock lock(resources != nullptr ? &resources->GetLock() : nullptr);
    GetImage()->BlitBitmap(0, 0, m_background->GetWidth(), m_background->GetHeight(), m_background, 0, 0);
    // The controls were painted over: each draws again at its next tick.
    for (CVokControl* widget : m_widgets) widget->SetDirty(true);
}

void CYmWindowLayer::InvalidateLayer()
{
    InvalidateLayerInWindow(false);
}

void CYmWindowLayer::Invalidate(bool now)
{
    if (!now) {
        m_invalid = true;
        return;
    }
    m_invalid = false;
    DrawBackground();
    InvalidateLayer();
    TickControls(static_cast<uint32_t>(GetYmTimerInterval()));
}

void CYmWindowLayer::StopEditing()
{
    StopEditingExcept(nullptr);
}

void CYmWindowLayer::StopEditingExcept(const CYmControl* keep)
{
    VokWalkSnapshot(m_ymControls, [keep](CYmControl* control) {
        if (control != keep && control->IsEditing()) control->EndEditing();
    });
}

void CYmWindowLayer::SetClosedState()
{
    m_open = false;
    m_closed = true;
}

bool CYmWindowLayer::Close()
{
    if (!m_closed) SetClosedState();
    DeleteAllControls();
    return true;
}

bool CYmWindowLayer::RegisterTimer()
{
    CYmTimerManager* manager = GetYmTimerManager();
    return manager != nullptr && manager->AddListener(this);
}

bool CYmWindowLayer::UnregisterTimer()
{
    CYmTimerManager* manager = GetYmTimerManager();
    return manager != nullptr && manager->DeleteListener(this);
}

void CYmWindowLayer::ClearPress()
{
    m_pressed = false;
    m_pressX = 0;
    m_pressY = 0;
    m_pressedControl = nullptr;
}

void CYmWindowLayer::SetHovered(CYmControl* control)
{
    if (control == m_hovered) return;
    if (m_hovered != nullptr && HoldsControl(m_hovered)) {
        CYmControl* previous = m_hovered;
        previous->HighlightOff();
        OnControlMouseLeave(previous);
    }
    m_hovered = nullptr;
    if (control == nullptr) return;
    control->HighlightOn();
    OnControlMouseEnter(control);
    m_hovered = control;
}

void CYmWindowLayer::OnValueChange(CVokControl* widget, int)
{
    CYmControl* control = ControlOfWidget(widget);
    if (control != nullptr && control->GetControlType() == kButtonType) OnButtonClicked(control);
}

bool CYmWindowLayer::OnMouseLDown(CVokControl* widget, int x, int y, uint32_t)
{
    CYmControl* control = ControlOfWidget(widget);
    if (m_hovered != nullptr && control != nullptr) {
        m_pressX = x;
        m_pressY = y;
        m_pressed = true;
        m_pressedControl = control;
    }
    return false;
}

bool CYmWindowLayer::OnMouseLUp(CVokControl*, int, int, uint32_t)
{
    ClearPress();
    return false;
}

bool CYmWindowLayer::OnMouseMove(CVokControl* widget, int x, int y, uint32_t modifiers)
{
    CYmControl* control = ControlOfWidget(widget);
    if (control == nullptr) return false;
    SetHovered(control);
    if (!m_pressed || m_pressedControl == nullptr) return false;
    if (std::abs(x - m_pressX) + std::abs(y - m_pressY) < kDragThreshold) return false;
    CYmControl* pressed = m_pressedControl;
    const int pressX = m_pressX;
    const int pressY = m_pressY;
    if (!HoldsControl(pressed)) {
        ClearPress();
        return false;
    }
    const bool dragged = OnControlDragStart(pressed, pressX, pressY);
    // The drag ran its own loop; the pressed control still holds the capture. The button-up
    // lets it leave its pressed state and report the click that pages wait for.
    if (dragged && HoldsControl(pressed) && pressed->GetWidget() != nullptr) {
        pressed->GetWidget()->OnLButtonUp(VokGetMouse(), x, y, modifiers);
    }
    ClearPress();
    return dragged;
}

bool CYmWindowLayer::OnMouseMove(CVokMouse*, int, int, uint32_t)
{
    SetHovered(nullptr);
    return false;
}

bool CYmWindowLayer::OnLButtonDown(CVokMouse*, int, int, uint32_t)
{
    VokWalkSnapshot(m_widgets, [](CVokControl* widget) {
        if (widget->HasKeyFocus()) widget->ReleaseKeyFocus();
    });
    return false;
}

bool CYmWindowLayer::OnLButtonUp(CVokMouse*, int, int, uint32_t)
{
    ClearPress();
    return false;
}

bool CYmWindowLayer::OnKeyRepeat(CVokKeyFocus* focus, uint32_t key, uint32_t zero, uint32_t modifiers)
{
    return static_cast<CVokKeyFocusListener*>(this)->OnKeyDown(focus, key, zero, modifiers);
}

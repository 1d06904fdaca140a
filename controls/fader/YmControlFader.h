#pragma once

#include "controls/fader/VokCtrlFader.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/ControlDescriptor.h"
#include "framework/windows/YmControl.h"
#include "platform/graphics/VokBmp.h"

#include <cstdint>

// The layout record of both editor faders.
struct FaderDescriptor : ControlDescriptor {
    int32_t length = 0;  // the control's height (vertical) or width (horizontal)
    int32_t travel = 0;
    int32_t thumbX = 0;
    int32_t thumbY = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t value = 0;
};

// An editor fader over one of the two widgets: 4 widget units per editor unit, arrow keys by a
// quarter unit, the wheel by a twelfth of the range (one unit with Shift), a press that takes
// key focus, and the thumb drawn at the disabled opacity when disabled.
template <typename Widget, int Kind>
class CYmControlFaderOf : public Widget, public CYmControl {
public:
    static constexpr int kScale = 4;

    ~CYmControlFaderOf() override
    {
        if (this->IsCreated()) Destroy();
    }

    // False when the thumb bitmap cannot be found or the widget refuses the record.
    bool Create(const FaderDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding)
    {
        if (layout == nullptr) return false;
        BeginCreate(this, binding);
        m_layout = *layout;
        CVokBmp* thumb = ResolveSkinBitmap(m_layout);
        if (thumb == nullptr) return false;
        VokFaderParameters p;
        p.x = m_layout.x;
        p.y = m_layout.y;
        p.backgroundX = m_layout.backgroundX;
        p.backgroundY = m_layout.backgroundY;
        p.background = m_layout.background;
        p.thumb = thumb;
        if (this->IsVertical()) {
            p.width = thumb->GetWidth();
            p.height = m_layout.length;
        } else {
            p.width = m_layout.length;
            p.height = thumb->GetHeight();
        }
        p.travel = m_layout.travel;
        p.thumbX = m_layout.thumbX;
        p.thumbY = m_layout.thumbY;
        p.minimum = 0;
        p.maximum = (m_layout.maximum - m_layout.minimum) * kScale;
        p.value = (m_layout.value - m_layout.minimum) * kScale;
        p.coarseStep = kScale;
        p.fineStep = 1;
        this->SetCursor(kHandCursor);
        if (!Widget::Create(&p, id, userValue)) return false;
        InitScaledRange(m_layout.minimum, m_layout.maximum);
        return true;
    }

    void Destroy() override
    {
        ResetBinding();
        Widget::Destroy();
    }

    int GetControlType() const override { return Kind; }
    int GetValueScale() const override { return kScale; }
    const FaderDescriptor& GetLayout() const { return m_layout; }

    using CYmControl::GetMax;
    using CYmControl::GetMin;
    using CYmControl::GetValue;
    using CYmControl::SetListener;
    using CYmControl::SetMax;
    using CYmControl::SetMin;
    using CYmControl::SetValue;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override
    {
        const bool handled = Widget::OnLButtonDown(mouse, x, y, modifiers);
        if (GetFocusFrame()) this->TakeKeyFocus(0);
        return handled;
    }
    bool OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override
    {
        return OnLButtonDown(mouse, x, y, modifiers);
    }
    using Widget::OnKeyDown;
    bool OnKeyDown(uint32_t key, uint32_t, uint32_t) override
    {
        return HandleScaledKey(key, this->GetParameters().fineStep, this->HoldsCapture());
    }
    using Widget::OnMouseWheel;
    bool OnMouseWheel(CVokMouse*, int, int, int, int delta, uint32_t modifiers) override
    {
        if (!this->IsCreated()) return false;
        return HandleScaledWheel(delta, modifiers, this->HoldsCapture());
    }
    void Draw(CVokDrawContext* context) override
    {
        if (context == nullptr || !this->IsVisible()) return;
        this->DrawFader(context, this->IsEnabled() ? 1.0f : this->GetDisabledOpacity());
        if (GetFocusFrame() && this->HasKeyFocus()) this->DrawFocusFrame(context);
    }

private:
    FaderDescriptor m_layout;
};

class CYmControlVerticalFader : public CYmControlFaderOf<CVokCtrlVerticalFader, 7> {};
class CYmControlHorizontalFader : public CYmControlFaderOf<CVokCtrlHorizontalFader, 8> {};

#include "app/layers/PageControls.h"

#include "framework/windows/YmControl.h"
#include "platform/window/VokControl.h"

#include <algorithm>

void CQ4470PageControls::Keep(CYmControl* control)
{
    CVokControl* widget = control != nullptr ? control->GetWidget() : nullptr;
    if (widget == nullptr || widget->GetId() < 0) return;
    const auto id = static_cast<size_t>(widget->GetId());
    if (id >= m_controls.size()) m_controls.resize(id + 1, nullptr);
    m_controls[id] = control;
}

void CQ4470PageControls::Forget(const CVokLayerControl* widget)
{
    if (widget == nullptr) return;
    std::replace_if(
        m_controls.begin(), m_controls.end(),
        [widget](const CYmControl* control) {
            return control != nullptr && static_cast<const CVokLayerControl*>(control->GetWidget()) == widget;
        },
        nullptr);
}

CYmControl* CQ4470PageControls::At(int32_t id) const
{
    if (id < 0 || static_cast<size_t>(id) >= m_controls.size()) return nullptr;
    return m_controls[static_cast<size_t>(id)];
}

CYmControl* CQ4470PageControls::OfWidget(const CVokControl* widget) const
{
    if (widget == nullptr) return nullptr;
    CYmControl* control = At(widget->GetId());
    return control != nullptr && control->GetWidget() == widget ? control : nullptr;
}

int32_t CQ4470PageControls::IdOf(const CVokControl* widget) const
{
    return OfWidget(widget) != nullptr ? widget->GetId() : -1;
}

int32_t CQ4470PageControls::IdOf(const CYmControl* control) const
{
    return control != nullptr ? IdOf(control->GetWidget()) : -1;
}

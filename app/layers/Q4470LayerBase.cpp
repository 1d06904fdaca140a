#include "app/layers/Q4470LayerBase.h"

#include "app/host/Q4470Host.h"
#include "framework/YmResourceManager.h"

CQ4470LayerBase::CQ4470LayerBase() = default;

CQ4470LayerBase::~CQ4470LayerBase()
{
    LeaveHost();
}

bool CQ4470LayerBase::CreatePage(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId,
                                 const char* backgroundName, CQ4470HostListener* listener)
{
    m_dataSetId = dataSetId;
    if (backgroundName != nullptr) SetBackground(GetYmBitmap(backgroundName));
    if (!CYmWindowLayer::Create(x, y, width, height, window)) return false;
    if (listener != nullptr) {
        if (CQ4470Host* host = GetHost()) {
            host->AddListener(listener);
            m_listener = listener;
        }
    }
    Invalidate(false);
    return true;
}

void CQ4470LayerBase::LeaveHost()
{
    if (m_listener == nullptr) return;
    if (CQ4470Host* host = GetHost()) host->RemoveListener(m_listener);
    m_listener = nullptr;
}

bool CQ4470LayerBase::OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    StopEditing();
    CYmWindowLayer::OnLButtonDown(mouse, x, y, modifiers);
    return true;
}

void CQ4470LayerBase::OnYmRemoveLayer(bool)
{
    StopEditing();
}

bool CQ4470LayerBase::CanDestroy()
{
    LeaveHost();
    return Close();
}

bool CQ4470LayerBase::AddQ4470Buttons(const ButtonDescriptor* records, const ControlBinding* bindings, int count,
                                      int32_t& nextId, CVokBmp* background)
{
    for (int i = 0; i < count; ++i) {
        ButtonDescriptor record = records[i];
        record.background = background != nullptr ? background : GetBackground();
        auto* button = new CYmControlButton();
        if (!button->Create(&record, nextId, CYmControlButton::kKind, bindings != nullptr ? &bindings[i] : nullptr)) {
            button->ReleaseRef();
            return false;
        }
        AddControl(button, false);
        button->SetTakesKeyFocusOnClick(true);
        button->SetListener(this);
        button->Show(false);
        ++nextId;
    }
    return true;
}

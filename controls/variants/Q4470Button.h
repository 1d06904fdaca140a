#pragma once

#include "controls/button/YmControlButton.h"

// The application's push button: a click never takes the key focus and no focus frame is drawn;
// pages mark it while a drag starts from it, so the click report that follows the drag can be
// told from a real click.
class CQ4470Button : public CYmControlButton {
public:
    CQ4470Button() = default;
    ~CQ4470Button() override = default;

    bool Create(const ButtonDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    void SetDragging(bool dragging) { m_dragging = dragging; }
    bool IsDragging() const { return m_dragging; }
    // The platform button's drawing only.
    void Draw(CVokDrawContext* context) override;

private:
    bool m_dragging = false;
};

/*
 * Creates a labelled switch from a layout record and lets the space key press it. Create copies
 * the record into a parameter block for CVokCtrlTextSwitch, and the key handlers reuse the
 * inherited pressed mark and value report.
 */
#include "controls/switch/YmControlTextSwitch.h"

CYmControlTextSwitch::~CYmControlTextSwitch()
{
    if (IsCreated()) Destroy();
}

bool CYmControlTextSwitch::Create(const TextSwitchDescriptor* layout, int32_t id, int32_t userValue,
                                  const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    VokTextSwitchParameters p;
    p.x = m_layout.x;
    p.y = m_layout.y;
    p.bitmap = ResolveSkinBitmap(m_layout);
    if (p.bitmap == nullptr) return false;
    p.background = m_layout.background;
    p.backgroundX = m_layout.backgroundX;
    p.backgroundY = m_layout.backgroundY;
    p.states = m_layout.states;
    p.singleFrame = m_layout.singleFrame;
    p.disabledFrame = m_layout.disabledFrame;
    p.font = m_layout.font;
    // Has to be read before m_layout.text is cleared below; the base Create copies the string
    // while this pointer is in use.
    p.text = m_layout.text;
    p.textColour = m_layout.textColour;
    p.horizontalAlignment = m_layout.horizontalAlignment;
    p.horizontalMargin = m_layout.horizontalMargin;
    p.verticalAlignment = m_layout.verticalAlignment;
    p.verticalMargin = m_layout.verticalMargin;
    SetCursor(kHandCursor);
    // The record's text pointer belongs to the page; the widget keeps its own copy.
    m_layout.text = nullptr;
    return CVokCtrlTextSwitch::Create(&p, id, userValue);
}

void CYmControlTextSwitch::Destroy()
{
    ResetBinding();
    CVokCtrlTextSwitch::Destroy();
}

bool CYmControlTextSwitch::OnKeyDown(uint32_t key, uint32_t, uint32_t)
{
    if (key != ' ' || HoldsCapture()) return false;
    // Unlike a mouse press, a key press sends no begin or end of change, just the value with the
    // pressed bit.
    SetPressedMark(true);
    ReportValue(true);
    return false;
}

bool CYmControlTextSwitch::OnKeyUp(uint32_t, uint32_t, uint32_t)
{
    // While the mouse holds the switch, its pressed look and final report belong to
    // OnMouseCaptureLost.
    if (HoldsCapture()) return false;
    SetPressedMark(false);
    SetDirty(true);
    ReportValue(false);
    return true;
}

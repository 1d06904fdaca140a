/*
 * Shows one entry of a string-table list beside a button and lets the user pick another from a
 * popup menu or with the wheel. Create copies the layout, builds the two children and derives the
 * range from the list. The input handlers do not write m_value: they send a clamped index to the
 * outside listener, and the value changes when SetValue, SetMin or SetMax is called. Those setters
 * and OnShown refresh the text child through UpdateValueText.
 */
#include "controls/composite/YmControlPopupParameter.h"

#include "controls/button/YmControlButton.h"
#include "controls/composite/ChildLayouts.h"
#include "controls/text/YmControlStaticText.h"
#include "framework/managers/YmStringTable.h"
#include "framework/managers/YmStringTableSingleton.h"
#include "framework/menus/YmPopupMenu.h"
#include "platform/window/VokWindowLayer.h"

#include <algorithm>
#include <cstring>

CYmControlPopupParameter::~CYmControlPopupParameter()
{
    // Done here and not left to the base destructor, because virtual calls made during Destroy can
    // then still reach this class's overrides.
    if (IsCreated()) Destroy();
}

CYmControlStaticText* CYmControlPopupParameter::MakeValueText(const StaticTextDescriptor& layout, int32_t id,
                                                             const ControlBinding* binding)
{
    return CreateChild(new CYmControlStaticText(), layout, id, 5, binding);
}

CYmControlButton* CYmControlPopupParameter::MakeButton(const ButtonDescriptor& layout, int32_t id)
{
    return CreateChildButton(layout, id);
}

bool CYmControlPopupParameter::Create(const PopupParameterDescriptor* layout, CVokWindowLayer* layer, int32_t id,
                                      int32_t userValue, const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    PopupParameterDescriptor& d = m_layout;
    // The copied arrays may be filled to the last byte. Forcing a terminator limits each name to
    // 31 characters before it is read as a string.
    d.buttonBitmapName[PopupParameterDescriptor::kNameCapacity - 1] = '\0';
    d.fontName[PopupParameterDescriptor::kNameCapacity - 1] = '\0';
    d.listKey[PopupParameterDescriptor::kNameCapacity - 1] = '\0';

    StaticTextDescriptor text;
    PlaceChildLayout(text, d, d.textX, d.textY);
    // The text reaches from its own left edge to the button's: textX 4 and buttonX 100 give a
    // width of 96. The layout must therefore place the button to the right of the text.
    text.width = d.buttonX - d.textX;
    text.height = d.height;
    CopyRecordName(text.fontName, d.fontName);
    text.glyphs = d.textGlyphs;
    text.maximumLength = d.textMaximumLength;
    text.proportional = d.proportional != 0;
    text.font = d.font;
    text.textColour = d.textColour;

    ButtonDescriptor button;
    PlaceChildLayout(button, d, d.buttonX, d.buttonY);
    CopyRecordName(button.bitmapName, d.buttonBitmapName);
    button.bitmap = d.buttonBitmap;
    button.states = 1;

    // Children in the order menu button, value text (the order Destroy follows).
    m_text = MakeValueText(text, id, HasBinding() ? &GetBinding() : nullptr);
    // The button is tried only once the text exists, so the failure branch has at most the text to
    // undo.
    m_button = m_text != nullptr ? MakeButton(button, id) : nullptr;
    if (m_text == nullptr || m_button == nullptr) {
        if (m_text != nullptr) {
            // The text has not been adopted at this point, so it has to be destroyed and its
            // reference released by hand. Clearing the members afterwards keeps the getters from
            // handing out a dead child.
            m_text->Destroy();
            m_text->ReleaseRef();
        }
        m_text = nullptr;
        m_button = nullptr;
        ResetBinding();
        return false;
    }
    Adopt(m_button);
    Adopt(m_text);
    SetCompositeBackground(d.background, d.backgroundX, d.backgroundY);

    // The size is that of the destination, which works because both arrays hold 32 bytes. Raising
    // kListKeyCapacity alone would read past the source.
    std::memcpy(m_listKey, d.listKey, sizeof m_listKey);
    m_listKey[kListKeyCapacity - 1] = '\0';
    m_hasList = m_listKey[0] != '\0';
    // Makes the first SetValue write the text even when the value equals the one already stored.
    m_textStale = true;
    const CYmStringTable* table = GetYmStringTable();
    // Five entries give a maximum of 4, and an empty list gives -1. The layout's own maximum also
    // applies when there is a key but no string table.
    const int maximum = m_hasList && table != nullptr ? table->GetCount(m_listKey) - 1 : d.maximum;
    FinishCreate(layer, CVokRect{d.x, d.y, d.x + d.width, d.y + d.height}, id, userValue, 0, maximum, {kText, kButton});
    return true;
}

int CYmControlPopupParameter::EntryCount() const
{
    const CYmStringTable* table = GetYmStringTable();
    if (!m_hasList || table == nullptr) return 0;
    return table->GetCount(m_listKey);
}

void CYmControlPopupParameter::GetValueText(char* buffer, int index, int size) const
{
    if (buffer == nullptr || size <= 0) return;
    // Emptied before the lookups, so that each later early return leaves a valid empty string.
    buffer[0] = '\0';
    const CYmStringTable* table = GetYmStringTable();
    if (!m_hasList || table == nullptr || index < 0) return;
    const char* text = table->GetString(m_listKey, index);
    if (text == nullptr) return;
    std::strncpy(buffer, text, static_cast<size_t>(size - 1));
    // strncpy adds no terminator when the text fills the space. With a size of 64, at most 63
    // characters are kept.
    buffer[size - 1] = '\0';
}

void CYmControlPopupParameter::UpdateValueText(int value)
{
    char text[kTextSize] = {};
    GetDisplayText(text, value, kTextSize);
    if (m_text != nullptr) m_text->SetText(text, true);
}

void CYmControlPopupParameter::SetValue(int value, bool redraw)
{
    // std::clamp needs its upper bound to be no lower than its lower one. With a minimum of 0 and
    // a maximum of -1, std::max lifts the upper bound to 0 and the result is 0.
    const int clamped = std::clamp(value, GetMin(), std::max(GetMin(), GetMax()));
    if (clamped == m_value && !m_textStale) return;
    m_value = clamped;
    m_textStale = false;
    if (redraw) SetDirty(true);
    UpdateValueText(clamped);
}

void CYmControlPopupParameter::SetMin(int value, bool redraw)
{
    m_min = value;
    if (m_value < value) {
        m_value = value;
        UpdateValueText(value);
    }
    if (redraw) SetDirty(true);
}

void CYmControlPopupParameter::SetMax(int value, bool redraw)
{
    m_max = value;
    // A maximum below the minimum leaves the value alone, so the -1 of an empty list does not
    // become the current index.
    if (m_value > value && value >= m_min) {
        m_value = value;
        UpdateValueText(value);
    }
    if (redraw) SetDirty(true);
}

void CYmControlPopupParameter::OnShown()
{
    UpdateValueText(GetValue());
    if (m_button != nullptr) m_button->SetDirty(true);
}

void CYmControlPopupParameter::OpenPopupMenu()
{
    const CYmStringTable* table = GetYmStringTable();
    if (!m_hasList || table == nullptr) return;
    // The menu stops at the maximum: 128 entries with a maximum of 63 give 64 rows.
    const int count = std::min(table->GetCount(m_listKey), GetMax() + 1);
    if (count < 1) return;
    CYmPopupMenu* menu = new CYmPopupMenu();
    if (menu->Create()) {
        for (int i = 0; i < count; ++i) {
            const char* text = table->GetString(m_listKey, i);
            // Each row carries its list index, and a missing string still gets a row so that later
            // entries keep their positions.
            menu->AppendItem(i, text != nullptr ? text : "", 0);
        }
        if (GetValue() >= 0 && GetValue() < count) menu->SetItemChecked(GetValue(), true);
        CVokWindowLayer* layer = GetLayer();
        // m_rect is taken relative to the layer, so the layer's origin is added to place the menu.
        const int x = (layer != nullptr ? layer->GetRect().left : 0) + m_rect.left;
        const int y = (layer != nullptr ? layer->GetRect().top : 0) + m_rect.top;
        const int chosen = menu->Track(x, y, layer != nullptr ? layer->GetWindow() : nullptr);
        // A cancelled menu (-1) requests nothing.
        if (chosen >= 0) {
            // Rows start at 0 whatever the minimum is. With a minimum of 2, choosing row 0
            // requests 2.
            const int index = std::clamp(chosen, GetMin(), std::max(GetMin(), GetMax()));
            if (index != GetValue()) {
                if (CVokControlListener* listener = GetOutsideListener()) listener->OnValueChange(this, index);
            }
        }
    }
    // Reached after a failed menu Create as well, so the reference taken by new is dropped on both
    // paths.
    menu->ReleaseRef();
}

bool CYmControlPopupParameter::OnMouseLDown(CVokControl* control, int x, int y, uint32_t modifiers)
{
    CVokControlListener* listener = GetOutsideListener();
    // The outside listener is asked before the enabled test, so it sees presses on a disabled
    // control too.
    if (listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers)) return true;
    if (!IsEnabled()) return false;
    if (control != m_text && control != m_button) return false;
    OpenPopupMenu();
    return true;
}

bool CYmControlPopupParameter::OnMouseWheel(CVokControl* control, int x, int y, int zero, int delta, uint32_t modifiers)
{
    if (control != m_text || m_text == nullptr) return false;
    CVokControlListener* listener = GetOutsideListener();
    if (listener != nullptr && listener->OnMouseWheel(this, x, y, zero, delta, modifiers)) return true;
    // A disabled control still consumes the wheel over its text.
    if (!IsEnabled()) return true;
    // At value 5 a delta of 120 steps by -1 and requests 4. At a limit the clamp gives back the
    // current value and nothing is sent.
    const int next = std::clamp(GetValue() + WheelStep(delta), GetMin(), std::max(GetMin(), GetMax()));
    if (next != GetValue() && listener != nullptr) listener->OnValueChange(this, next);
    return true;
}

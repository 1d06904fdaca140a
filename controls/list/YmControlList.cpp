/*
 * Builds a bitmap-font list from a layout record, finding fonts by name and drawing grid lines
 * under the items. Create copies the record, because DrawGrid needs its grid colour later and the
 * base parameters have no field for it. Mouse and key events pass to the base class, which turns
 * them into selection requests. Destroy resets the binding before the base control is torn down.
 */
#include "controls/list/YmControlList.h"

#include "framework/managers/YmResourceManager.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"

#include <cstring>

namespace {

// A given pointer wins over the name. An empty name, or a bitmap that is missing or empty, gives
// null.
CVokBmp* FontByName(CVokBmp* given, const char (&name)[ListDescriptor::kNameCapacity])
{
    if (given != nullptr) return given;
    // A name may fill all 32 bytes without a terminator, so the copy has one extra byte that stays
    // zero.
    char terminated[ListDescriptor::kNameCapacity + 1] = {};
    std::memcpy(terminated, name, ListDescriptor::kNameCapacity);
    if (terminated[0] == '\0') return nullptr;
    CVokBmp* bitmap = GetYmBitmap(terminated);
    return bitmap != nullptr && !bitmap->IsEmpty() ? bitmap : nullptr;
}

}  // namespace

CYmControlList::~CYmControlList()
{
    if (IsCreated()) Destroy();
}

bool CYmControlList::Create(const ListDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    VokListParameters p;
    p.x = m_layout.x;
    p.y = m_layout.y;
    p.width = m_layout.width;
    p.height = m_layout.height;
    p.backgroundX = m_layout.backgroundX;
    p.backgroundY = m_layout.backgroundY;
    p.background = m_layout.background;
    // The base Create fails on a null normal font; the other two fonts may stay null.
    p.normalFont = FontByName(m_layout.normalFont, m_layout.normalFontName);
    p.selectedFont = FontByName(m_layout.selectedFont, m_layout.selectedFontName);
    p.disabledFont = FontByName(m_layout.disabledFont, m_layout.disabledFontName);
    p.glyphWidth = 0;
    p.glyphHeight = 0;
    p.maximum = m_layout.maximum;
    p.columns = m_layout.columns;
    p.rows = m_layout.rows;
    p.marginX = m_layout.marginX;
    p.marginY = m_layout.marginY;
    p.textX = m_layout.textX;
    p.textY = m_layout.textY;
    p.columnMajor = m_layout.columnMajor;
    p.multipleSelection = m_layout.multipleSelection;
    p.drag = m_layout.drag;
    p.icons = m_layout.icons;
    p.selectedColour = m_layout.selectedColour;
    p.markedColour = m_layout.markedColour;
    p.frameColour = m_layout.frameColour;
    return CVokCtrlList::Create(&p, id, userValue);
}

void CYmControlList::Destroy()
{
    ResetBinding();
    CVokCtrlList::Destroy();
}

bool CYmControlList::OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    const bool handled = CVokCtrlList::OnLButtonDown(mouse, x, y, modifiers);
    if (GetFocusFrame()) TakeKeyFocus(0);
    return handled;
}

bool CYmControlList::OnMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    CVokCtrlList::OnMouseMove(mouse, x, y, modifiers);
    return true;
}

bool CYmControlList::OnKeyDown(uint32_t key, uint32_t, uint32_t)
{
    return NavigateByKey(key);
}

void CYmControlList::DrawItem(CVokDrawContext* context, const CVokCtrlListItem& item, int index, int width, int height)
{
    // The grid goes down first, so whatever the base class draws for the item lies over it.
    if (m_layout.gridColour != 0) DrawGrid(context, index, width, height);
    CVokCtrlList::DrawItem(context, item, index, width, height);
}

void CYmControlList::DrawGrid(CVokDrawContext* context, int index, int width, int height)
{
    const VokListParameters& p = GetParameters();
    const int innerLeft = p.marginX;
    const int innerTop = p.marginY;
    const int innerRight = width - p.marginX;
    const int innerBottom = height - p.marginY;
    const int innerWidth = innerRight - innerLeft;
    const int innerHeight = innerBottom - innerTop;
    if (innerWidth <= 0 || innerHeight <= 0) return;
    // One-pixel lines filled as pixel rows and columns.
    context->SetFillColor(m_layout.gridColour);
    context->FillRect(innerLeft, innerTop, 1, innerHeight);
    context->FillRect(innerLeft, innerTop, innerWidth, 1);
    // When items fill columns first, index + rows is the right-hand neighbour, whose left line
    // closes this cell. With 4 rows and 10 items, item 5 leaves that line to item 9, while item 6
    // draws its own.
    const int next = index + p.rows;
    if (next >= GetItemCount() || CellOfItem(next) < 0) {
        // Without a margin innerRight equals the cell width, one pixel outside: a cell 60 wide
        // gets its line at 59, or at 58 with a margin of 2.
        const int x = p.marginX != 0 ? innerRight : innerRight - 1;
        context->FillRect(x, innerTop, 1, innerHeight);
    }
    int column = 0, row = 0;
    CellColumnRow(CellOfItem(index), column, row);
    if (row == p.rows - 1 || index == GetItemCount() - 1) {
        const int y = p.marginY != 0 ? innerBottom : innerBottom - 1;
        context->FillRect(innerLeft, y, innerWidth, 1);
    }
}

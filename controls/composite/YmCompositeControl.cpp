/*
 * Manages a group of child controls that act as one control. A derived Create makes and adopts the
 * children, then calls FinishCreate, which wires them to this composite and puts them on the
 * layer, or AbandonCreate when a child could not be made. From then on showing, hiding, enabling
 * and redrawing are passed to each entry of m_children along with the composite itself. Two
 * helpers at the end convert between integers and text.
 */
#include "controls/composite/YmCompositeControl.h"

#include "controls/button/YmControlButton.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/window/VokWindowLayer.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

CYmCompositeControl::~CYmCompositeControl()
{
    // The second test covers children that were adopted before the composite itself was created.
    if (IsCreated() || !m_children.empty()) Destroy();
}

CVokControl* CYmCompositeControl::GetChildWidget(int index) const
{
    if (index < 0 || index >= GetChildCount()) return nullptr;
    return m_children[static_cast<size_t>(index)].widget;
}

bool CYmCompositeControl::IsChild(const CVokControl* widget, int index) const
{
    return widget != nullptr && index >= 0 && index < GetChildCount() &&
           m_children[static_cast<size_t>(index)].widget == widget;
}

void CYmCompositeControl::DiscardChildren()
{
    std::vector<Child> children;
    // The list is emptied before any child is torn down, so code that runs during a child's
    // Destroy finds no children here instead of half-destroyed ones.
    children.swap(m_children);
    for (Child& child : children) {
        child.widget->Destroy();
        // Widget and control are two faces of one object, so the reference is given up only after
        // the last use of either pointer.
        child.control->ReleaseRef();
    }
}

CYmControlButton* CYmCompositeControl::CreateChildButton(const ButtonDescriptor& layout, int32_t id)
{
    auto* button = new CYmControlButton();
    button->SetFocusFrame(false);
    return CreateChild(button, layout, id, 1, nullptr);
}

void CYmCompositeControl::AbandonCreate()
{
    DiscardChildren();
    ResetBinding();
}

void CYmCompositeControl::Destroy()
{
    std::vector<Child> children;
    children.swap(m_children);
    // Each child leaves its layer in its own Destroy, wiped from the layer's image.
    for (Child& child : children) {
        child.widget->Destroy();
        child.control->ReleaseRef();
    }
    m_childLayer = nullptr;
    ResetBinding();
    CVokControl::Destroy();
}

void CYmCompositeControl::SetCompositeBackground(CVokBmp* background, int sourceX, int sourceY)
{
    m_background = background;
    m_backgroundSource = CVokPoint{sourceX, sourceY};
}

void CYmCompositeControl::FinishCreate(CVokWindowLayer* layer, const CVokRect& rect, int32_t id, int32_t userValue,
                                       int minimum, int maximum, const std::vector<int>& layerOrder)
{
    for (Child& child : m_children) {
        child.widget->Show(false);
        child.widget->SetCursor(kChildCursor);
        // The children report to the composite rather than to its owner, so a derived class can
        // turn their events into its own.
        child.control->SetListener(static_cast<CYmControl*>(this));
    }
    m_min = minimum;
    m_max = maximum;
    CVokControl::Create(rect, id, userValue);
    SetDirty(true);
    m_childLayer = layer;
    // Without a layer the children still exist and are wired up, but they are not added anywhere.
    if (layer == nullptr) return;
    for (int index : layerOrder) {
        // An index outside the child list is skipped.
        if (index >= 0 && index < GetChildCount()) layer->AddControl(m_children[static_cast<size_t>(index)].widget, true);
    }
}

void CYmCompositeControl::DrawBackground(CVokDrawContext* context)
{
    if (context == nullptr || m_background == nullptr) return;
    context->DrawBitmap(m_rect, m_background, m_backgroundSource.x, m_backgroundSource.y);
}

void CYmCompositeControl::Redraw(bool force, bool compose)
{
    if (IsDirty()) {
        for (Child& child : m_children) child.widget->SetDirty(true);
    }
    for (Child& child : m_children) child.widget->Redraw(force, compose);
    CVokControl::Redraw(force, compose);
}

void CYmCompositeControl::Show(bool redraw)
{
    if (!IsCreated()) return;
    SetDirty(true);
    for (Child& child : m_children) child.widget->Show(redraw);
    CVokControl::Show(redraw);
    OnShown();
}

void CYmCompositeControl::Hide(bool redraw)
{
    if (!IsCreated()) return;
    SetDirty(true);
    // The hook runs while the children and the composite have not yet been hidden by this call;
    // OnShown, in contrast, runs after everything has been shown.
    OnHiding();
    for (Child& child : m_children) child.widget->Hide(redraw);
    CVokControl::Hide(redraw);
}

void CYmCompositeControl::EnableAll(bool redraw)
{
    for (Child& child : m_children) child.widget->Enable(redraw);
    Enable(redraw);
}

void CYmCompositeControl::DisableAll(bool redraw)
{
    for (Child& child : m_children) child.widget->Disable(redraw);
    Disable(redraw);
}

void CYmCompositeControl::OnEnabled()
{
    // The editor face's SetEnabled reaches the composite only: its children follow here.
    for (Child& child : m_children) child.widget->Enable(true);
}

void CYmCompositeControl::OnDisabled()
{
    for (Child& child : m_children) child.widget->Disable(true);
}

void FormatSignedValue(char* buffer, int value, int size, bool signedRange)
{
    if (buffer == nullptr || size <= 0) return;
    // With a signed range 5 becomes "+5", while 0 and -3 stay "0" and "-3". A size of 3 leaves
    // room for two characters, so 120 is cut to "+1".
    std::snprintf(buffer, static_cast<size_t>(size), signedRange && value > 0 ? "+%d" : "%d", value);
}

int ParseLeadingInteger(const char* text)
{
    if (text == nullptr) return 0;
    // The character tests need unsigned values, because a negative char passed to isspace or
    // isdigit is undefined.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (std::isspace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // A sign must be followed directly by a digit: "- 5" gives 0, while "12 dB" gives 12.
    if (!std::isdigit(*p)) return 0;
    long long magnitude = 0;
    // The negative limit is one larger than the positive one, and it is computed in long long
    // because negating INT_MIN does not fit an int.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; std::isdigit(*p); ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        // Stopping here keeps the next multiplication from overflowing, however many digits
        // follow. "-2147483649" stops at 2147483648 and returns INT_MIN.
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

#pragma once

#include "framework/windows/ControlBinding.h"
#include "framework/windows/YmControl.h"
#include "platform/window/VokControl.h"

#include <cstdint>
#include <vector>

class CVokBmp;
class CVokWindowLayer;
class CYmControlButton;
struct ButtonDescriptor;

// An editor control made of other editor controls: it draws nothing itself, owns its children,
// puts them on its layer as platform controls (so only the composite is found by name or id),
// listens to them and turns their reports into its own requests. Value and range are the
// composite's own; it is its own widget for the editor face.
//
// The children are ticked by the layer like every control on it, so the composite never ticks
// them again (their carets and repeats keep the clock's pace).
class CYmCompositeControl : public CVokControl, public CYmControl {
public:
    static constexpr int32_t kChildCursor = 10;

    CYmCompositeControl() = default;
    ~CYmCompositeControl() override;

    // Each child, in creation order: off the layer, destroyed, released; then the base Destroy.
    void Destroy() override;
    // Nothing: the children draw themselves.
    void Draw(CVokDrawContext*) override {}
    // The background slice at the composite's own position and size.
    void DrawBackground(CVokDrawContext* context) override;
    // A dirty composite marks its children dirty; each child redraws, then the composite.
    void Redraw(bool force, bool compose) override;
    void Show(bool redraw) override;
    void Hide(bool redraw) override;
    // Children first, then the composite.
    virtual void EnableAll(bool redraw);
    virtual void DisableAll(bool redraw);
    void OnEnabled() override;
    void OnDisabled() override;

    using CVokControl::GetMax;
    using CVokControl::GetMin;
    using CVokControl::GetValue;
    using CYmControl::SetListener;

    CVokWindowLayer* GetChildLayer() const { return m_childLayer; }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    CVokControl* GetChildWidget(int index) const;

protected:
    struct Child {
        CVokControl* widget = nullptr;
        CYmControl* control = nullptr;
    };

    // Takes over a created child (null is ignored and answers false).
    template <typename T>
    bool Adopt(T* child)
    {
        if (child == nullptr) return false;
        m_children.push_back(Child{child, child});
        return true;
    }
    // The child after its Create from the layout record, or null with the half-made child
    // released. The composites' child factories (MakeButton, MakeEditText, ...) end here.
    template <typename T, typename Layout>
    static T* CreateChild(T* child, const Layout& layout, int32_t id, int32_t userValue, const ControlBinding* binding)
    {
        if (!child->Create(&layout, id, userValue, binding)) {
            child->ReleaseRef();
            return nullptr;
        }
        return child;
    }
    // A composite's button child: without a focus frame, user value 1, no binding.
    static CYmControlButton* CreateChildButton(const ButtonDescriptor& layout, int32_t id);
    // Releases every child not yet on a layer: a Create that fails leaves nothing behind.
    void DiscardChildren();
    // A failed Create's end: the children made so far and the binding go.
    void AbandonCreate();
    // The steps after the children exist: each shown without redraw with the hand cursor and
    // this composite as its listener, the composite's rect, id, user value and range, then the
    // children added to the layer in the given order (indices into the creation order).
    void FinishCreate(CVokWindowLayer* layer, const CVokRect& rect, int32_t id, int32_t userValue, int minimum,
                      int maximum, const std::vector<int>& layerOrder);
    // Hooks of Show and Hide for the composites' own steps.
    virtual void OnShown() {}
    virtual void OnHiding() {}
    bool IsChild(const CVokControl* widget, int index) const;
    CVokBmp* CompositeBackground() const { return m_background; }
    void SetCompositeBackground(CVokBmp* background, int sourceX, int sourceY);

    std::vector<Child> m_children;

private:
    CVokWindowLayer* m_childLayer = nullptr;
    CVokBmp* m_background = nullptr;
    CVokPoint m_backgroundSource;
};

// "%d", or "+%d" for a positive value when the range reaches below 0, cut to size - 1 characters.
void FormatSignedValue(char* buffer, int value, int size, bool signedRange);
// The integer at the start of the text as "%d" reads it (spaces, a sign, digits), saturating at
// the int range instead of overflowing; 0 when none can be read.
int ParseLeadingInteger(const char* text);

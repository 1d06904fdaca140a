#pragma once

#include "framework/windows/YmWindowLayer.h"

#include <vector>

// A layer that holds other layers, so that a whole group is added to or removed from a window
// at once. The children sit in the window's own lists (the container adds them there), so each
// is ticked and composed once, by the window; the container itself paints and ticks nothing,
// and its image is a single transparent pixel.
class CYmContainerLayer : public CYmWindowLayer {
public:
    CYmContainerLayer();
    ~CYmContainerLayer() override;

    // The rectangle, the window and the OnCreate hook (in which containers add their
    // children). False when the window has no platform window or the image cannot be made.
    bool Create(int x, int y, int width, int height, CYmWindowBase* window) override;
    void Tick(uint32_t elapsedMilliseconds) override;
    // Re-adds the children remembered by the last removal, in their order.
    void OnYmAddLayer(bool recompose) override;
    // Takes every child out of the window and remembers it (still as its parent, so a child
    // deleted meanwhile is forgotten); a second call before the re-add does nothing.
    void OnYmRemoveLayer(bool recompose) override;
    void DrawBackground() override {}

    // Attaches the child, makes this its parent and adds it to the window. False for null; false
    // without a window (the child then stays listed and goes in with the container).
    virtual bool AddLayer(CYmWindowLayer* child, bool recompose);
    virtual bool RemoveLayer(CYmWindowLayer* child, bool recompose);
    virtual bool ReplaceLayer(CYmWindowLayer* oldChild, CYmWindowLayer* newChild, bool recompose);

    int GetWidth() const { return GetRect().Width(); }
    int GetHeight() const { return GetRect().Height(); }
    const std::vector<CYmWindowLayer*>& GetChildren() const { return m_children; }
    const std::vector<CYmWindowLayer*>& GetRememberedChildren() const { return m_remembered; }

    // A child that is being deleted leaves both lists.
    void ForgetChild(CYmWindowLayer* child);

private:
    std::vector<CYmWindowLayer*> m_children;
    std::vector<CYmWindowLayer*> m_remembered;
};

#pragma once

#include "framework/windows/YmWindowBase.h"
#include "platform/window/VokWindow.h"

class CVokMenuBar;

// The framework's top-level window: a platform window whose frame timer ticks every framework
// layer with the real elapsed time and then shows the collected dirty areas, and which fetches
// the framework messages posted to it and hands them to its layers.
class CYmWindow : public CVokWindow, public CYmWindowBase {
public:
    CYmWindow();
    ~CYmWindow() override;

    // Creates the platform window (dirty areas collected as a list); only when it exists is the
    // window registered with the message manager and the frame timer started, with the period
    // GetYmTimerInterval(). False without a framework application or when the platform window
    // cannot be made.
    virtual bool Create(const char* title, int x, int y, int width, int height, uint32_t flags, CVokMenuBar* menuBar,
                        CYmWindowBase* parent);
    // Registers or releases the window as a drop target.
    virtual void EnableDrop(bool on);

    // The framework's layer operations (the platform window's of the same names are reached
    // through them): both lists are kept together.
    bool AddLayer(CYmWindowLayer* layer, bool recompose) override { return CYmWindowBase::AddLayer(layer, recompose); }
    bool RemoveLayer(CYmWindowLayer* layer, bool recompose) override
    {
        return CYmWindowBase::RemoveLayer(layer, recompose);
    }
    void RemoveAllLayers(bool recompose) override { CYmWindowBase::RemoveAllLayers(recompose); }
    bool ReplaceLayer(CYmWindowLayer* oldLayer, CYmWindowLayer* newLayer, bool recompose) override
    {
        return CYmWindowBase::ReplaceLayer(oldLayer, newLayer, recompose);
    }

    bool Destroy() override;
    bool OnCreate() override;
    void OnDestroy() override;
    // Only a window created here and still registered agrees to close.
    bool OnClose() override;
    bool OnTimer() override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
};

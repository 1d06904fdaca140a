#pragma once

#include "framework/application/YmMessageManager.h"
#include "framework/application/YmTimerManager.h"
#include "framework/core/YmObject.h"

#include <cstdint>
#include <vector>

class CVokWindow;
class CYmWindowLayer;

// The framework half of a framework window: its own list of framework layers (in the order of
// addition, containers' children included), its registration with the message manager, and
// the state of the frame timer. CYmWindow joins it with a platform window.
class CYmWindowBase : public CYmObject, public CYmTimerManagerListener, public CYmMessageManagerListener {
public:
    CYmWindowBase();
    ~CYmWindowBase() override;

    // Appends the layer, tells it OnYmAddLayer (a container adds its children there), then adds
    // it to the platform window. False without a platform window, for null, or for a layer
    // already listed (nothing is told or added then).
    virtual bool AddLayer(CYmWindowLayer* layer, bool recompose);
    // Tells the layer OnYmRemoveLayer first, then takes it off both lists. False without a
    // platform window or when the layer is not listed.
    virtual bool RemoveLayer(CYmWindowLayer* layer, bool recompose);
    virtual void RemoveAllLayers(bool recompose);
    // The new layer takes the old one's place in both lists.
    virtual bool ReplaceLayer(CYmWindowLayer* oldLayer, CYmWindowLayer* newLayer, bool recompose);
    // At the host's timer manager; there is none in this program (false).
    virtual bool RegisterTimer();
    virtual bool RegisterMessageWindow();
    virtual bool UnregisterTimer();
    virtual bool UnregisterMessageWindow();
    // Every listed layer gets the message once, index 0 first; layers a handler removed
    // meanwhile are skipped.
    virtual void BroadcastMessage(const HostMessage& message, CYmMessageManagerListener* sender);
    virtual void SendMessageTo(const HostMessage& message, CYmMessageManagerListener* target,
                               CYmMessageManagerListener* sender);

    // Ticks every listed layer once with the elapsed milliseconds (over a snapshot, skipping
    // layers removed meanwhile); then, unless flushing is suspended, shows the dirty areas.
    void TickLayers(uint32_t elapsedMilliseconds);

    // While suspended the layers still tick but nothing reaches the screen; the first tick
    // after it ends shows everything that accumulated.
    void SetFlushSuspended(bool suspended) { m_flushSuspended = suspended; }
    bool IsFlushSuspended() const { return m_flushSuspended; }

    CVokWindow* GetPlatformWindow() const { return m_platformWindow; }
    const std::vector<CYmWindowLayer*>& GetYmLayers() const { return m_layers; }
    bool HoldsLayer(const CYmWindowLayer* layer) const;
    bool IsRegistered() const { return m_registered; }
    // Whether the window object still exists (layers that outlive their window ask).
    static bool Exists(const CYmWindowBase* window);
    bool IsUnregistered() const { return m_unregistered; }

protected:
    void SetPlatformWindow(CVokWindow* window) { m_platformWindow = window; }

    bool m_registered = false;
    bool m_unregistered = false;
    bool m_flushSuspended = false;
    uint32_t m_lastTickTime = 0;

private:
    CVokWindow* m_platformWindow = nullptr;
    std::vector<CYmWindowLayer*> m_layers;
};

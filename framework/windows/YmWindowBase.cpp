/*
 * Keeps the framework's own list of layers in step with the platform window's list, and drives the
 * layers from it. Adding and removing also notify the layer, which may change the list itself when
 * it is a container. Ticks and messages walk a snapshot, since handlers may add or remove layers.
 * The platform pointer must be set first: without it layers cannot be changed and the window
 * cannot be registered for messages. A separate list of live windows answers whether a window
 * pointer is still valid.
 */
#include "framework/windows/YmWindowBase.h"

#include "framework/application/YmAccessors.h"
#include "framework/windows/YmWindowLayer.h"
#include "native/core/Clock.h"
#include "platform/VokSnapshotWalk.h"
#include "platform/window/VokWindow.h"

#include <algorithm>

namespace {

// Every framework window that exists; user-interface thread only.
std::vector<const CYmWindowBase*>& LiveWindows()
{
    // Built on first use, so it is ready for whichever window is constructed first.
    static std::vector<const CYmWindowBase*> windows;
    return windows;
}

}  // namespace

// The clock starts here, so the first tick covers the time since construction.
CYmWindowBase::CYmWindowBase() : m_lastTickTime(native::NowMilliseconds())
{
    SetName("YmWindow");
    LiveWindows().push_back(this);
}

CYmWindowBase::~CYmWindowBase()
{
    std::erase(LiveWindows(), this);
}

bool CYmWindowBase::Exists(const CYmWindowBase* window)
{
    // Compares addresses only and does not read through the pointer, so a pointer to a deleted
    // window may be passed in.
    const std::vector<const CYmWindowBase*>& windows = LiveWindows();
    return window != nullptr && std::find(windows.begin(), windows.end(), window) != windows.end();
}

bool CYmWindowBase::HoldsLayer(const CYmWindowLayer* layer) const
{
    return layer != nullptr && std::find(m_layers.begin(), m_layers.end(), layer) != m_layers.end();
}

bool CYmWindowBase::AddLayer(CYmWindowLayer* layer, bool recompose)
{
    // A layer listed twice would be ticked and sent each broadcast twice.
    if (m_platformWindow == nullptr || layer == nullptr || HoldsLayer(layer)) return false;
    m_layers.push_back(layer);
    // A container puts its children into both lists before its own platform layer goes in.
    layer->OnYmAddLayer(recompose);
    return m_platformWindow->AddLayer(layer, recompose);
}

bool CYmWindowBase::RemoveLayer(CYmWindowLayer* layer, bool recompose)
{
    if (m_platformWindow == nullptr || layer == nullptr) return false;
    layer->OnYmRemoveLayer(recompose);
    // Searched only after the layer was told: a container may take its children off the list in
    // that call, which would make an earlier iterator invalid.
    const auto found = std::find(m_layers.begin(), m_layers.end(), layer);
    if (found == m_layers.end()) return false;
    m_layers.erase(found);
    return m_platformWindow->RemoveLayer(layer, recompose);
}

void CYmWindowBase::RemoveAllLayers(bool recompose)
{
    if (m_platformWindow == nullptr) return;
    while (!m_layers.empty()) {
        CYmWindowLayer* layer = m_layers.back();
        // Told without recomposing, so the picture is rebuilt at most once, by the platform call
        // at the end.
        layer->OnYmRemoveLayer(false);
        // The layer's own removal may have taken others (a container's children) already.
        std::erase(m_layers, layer);
    }
    m_platformWindow->RemoveAllLayers(recompose);
}

bool CYmWindowBase::ReplaceLayer(CYmWindowLayer* oldLayer, CYmWindowLayer* newLayer, bool recompose)
{
    if (m_platformWindow == nullptr || oldLayer == nullptr) return false;
    oldLayer->OnYmRemoveLayer(recompose);
    // Looked up after the notification for the same reason as in RemoveLayer.
    const auto found = std::find(m_layers.begin(), m_layers.end(), oldLayer);
    if (newLayer == nullptr || found == m_layers.end() || HoldsLayer(newLayer)) return false;
    *found = newLayer;
    if (!m_platformWindow->ReplaceLayer(oldLayer, newLayer, recompose)) return false;
    // The new layer is told once it stands in both lists. Children that a container adds now go to
    // the end of the list, not next to its place.
    newLayer->OnYmAddLayer(recompose);
    return true;
}

bool CYmWindowBase::RegisterTimer()
{
    CYmTimerManager* manager = GetYmTimerManager();
    return manager != nullptr && manager->AddListener(this);
}

bool CYmWindowBase::UnregisterTimer()
{
    CYmTimerManager* manager = GetYmTimerManager();
    return manager != nullptr && manager->DeleteListener(this);
}

bool CYmWindowBase::RegisterMessageWindow()
{
    CYmMessageManager* manager = GetYmMessageManager();
    // The manager is given the platform window, not this object, so both pointers are needed.
    if (manager == nullptr || m_platformWindow == nullptr) return false;
    return manager->AddWindow(m_platformWindow);
}

bool CYmWindowBase::UnregisterMessageWindow()
{
    CYmMessageManager* manager = GetYmMessageManager();
    if (manager == nullptr || m_platformWindow == nullptr) return false;
    return manager->RemoveWindow(m_platformWindow);
}

void CYmWindowBase::BroadcastMessage(const HostMessage& message, CYmMessageManagerListener* sender)
{
    CYmMessageManager* manager = GetYmMessageManager();
    // Handlers switch pages and run nested loops.
    VokWalkSnapshot(m_layers, [&](CYmWindowLayer* layer) { layer->OnYmMessage(manager, message, sender); });
}

void CYmWindowBase::SendMessageTo(const HostMessage& message, CYmMessageManagerListener* target,
                                  CYmMessageManagerListener* sender)
{
    CYmMessageManager* manager = GetYmMessageManager();
    VokWalkSnapshot(m_layers, [&](CYmWindowLayer* layer) {
        // The target is only compared, not used, so one that is no longer listed simply receives
        // nothing.
        if (static_cast<CYmMessageManagerListener*>(layer) == target) layer->OnYmMessage(manager, message, sender);
    });
}

void CYmWindowBase::TickLayers(uint32_t elapsedMilliseconds)
{
    VokWalkSnapshot(m_layers, [&](CYmWindowLayer* layer) { layer->Tick(elapsedMilliseconds); });
    // Flushed after the ticks, so what the layers changed in this frame is shown in the same
    // frame.
    if (!m_flushSuspended && m_platformWindow != nullptr) m_platformWindow->FlushDirtyRects();
}

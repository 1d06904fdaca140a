#pragma once

#include "framework/core/YmObject.h"

#include <cstdint>

class CYmDataManager;
class CYmMessageManager;
class CYmTimerManager;

// The per-editor context: owns the message manager and points to the data manager. The
// application creates one host at start-up and destroys it at shut-down; the derived host adds
// the editor's document state, services and the shared managers it acquires in OnCreate.
class CYmHost : public CYmObject {
public:
    static constexpr int kDefaultTimerInterval = 50;

    // Plug-in mode is 0 in this program: the posting message manager is used.
    explicit CYmHost(int32_t pluginMode = 0);
    ~CYmHost() override;

    // Makes and creates the message manager, then runs OnCreate. False when the manager cannot
    // be created (OnCreate then does not run) or when OnCreate fails.
    bool Create();
    // OnDestroy first, then the message manager is destroyed and released.
    void Destroy();

    virtual bool OnCreate() { return true; }
    virtual void OnDestroy() {}
    // The frame period of the windows in milliseconds.
    virtual int GetTimerInterval() { return kDefaultTimerInterval; }

    int32_t GetPluginMode() const { return m_pluginMode; }
    CYmMessageManager* GetMessageManager() const { return m_messageManager; }
    CYmDataManager* GetDataManager() const { return m_dataManager; }
    CYmTimerManager* GetTimerManager() const { return m_timerManager; }

protected:
    // Set and released by the derived host.
    void SetDataManager(CYmDataManager* manager) { m_dataManager = manager; }
    // Nothing sets it in this program; a host that makes one owns it.
    void SetTimerManager(CYmTimerManager* manager) { m_timerManager = manager; }

private:
    int32_t m_pluginMode;
    CYmMessageManager* m_messageManager = nullptr;  // owned: one reference
    CYmDataManager* m_dataManager = nullptr;
    CYmTimerManager* m_timerManager = nullptr;
};

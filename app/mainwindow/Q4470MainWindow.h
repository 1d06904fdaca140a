#pragma once

#include "framework/windows/YmWindow.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class CQ4470MainContainer;

// The editor's one top-level window, "ZT5+ Editor", 700 by 526 client pixels, not resizable.
// It holds the menu bar and the main container, turns menu and accelerator commands into host
// commands, shows the current file and the modified state in its title, remembers its position,
// opens the path a second start hands over, and opens all-data files dropped on it once the
// drag has ended.
class CQ4470MainWindow : public CYmWindow {
public:
    static constexpr const char* kClassName = "ZT5+EditorMainWindow";
    static constexpr int kClientWidth = 700;
    static constexpr int kClientHeight = 526;
    // Caption with system menu and minimise box.
    static constexpr uint32_t kStyle = kStyleMinimize | kStyleCaption;

    CQ4470MainWindow();
    ~CQ4470MainWindow() override;

    bool Create(const char* title, int x, int y, int width, int height, uint32_t flags, CVokMenuBar* menuBar,
                CYmWindowBase* parent, int32_t dataSetId);
    using CYmWindow::Create;
    bool OnCreate() override;
    void OnDestroy() override;
    void OnMoved(int x, int y) override;
    // Asks to save changes, stores the position and ends the program; never destroys the
    // window itself.
    bool OnClose() override;
    const char* GetWindowClassName() const override { return kClassName; }
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    intptr_t OnWmCommand(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    bool OnYmMessage(CYmMessageManager* manager, HostMessage message, CYmMessageManagerListener* sender) override;

    // Dropping an all-data file.
    bool OnDragEnter(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragOver(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDrop(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;

    // "<file title>[ *] - ZT5+ Editor".
    void UpdateTitle();
    static std::string ComposeTitle(const std::string& fileTitle, bool modified);
    bool OpenDroppedFile();
    // The first item that is a file with an all-data name; -1 when there is none.
    static int FindAllDataFile(const CVokDragData* data);
    bool IsDropPending() const;
    // A second start's hand-over: the window comes to the front with the focus and opens the
    // path (none: only raised).
    void ReceiveHandOver(const std::string& path);

    CQ4470MainContainer* GetMainContainer() const { return m_container; }
    int32_t GetDataSetId() const { return m_dataSetId; }

private:
    bool IsNormalPlacement() const;
    void StorePosition();

    CQ4470MainContainer* m_container = nullptr;
    int32_t m_dataSetId = 0;
    mutable std::mutex m_dropLock;  // "FileDropped": the pending flag and the path
    bool m_dropPending = false;
    std::string m_droppedPath;
};

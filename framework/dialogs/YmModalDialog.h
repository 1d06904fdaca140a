#pragma once

#include "native/core/EventLoop.h"
#include "native/core/NestedLoop.h"
#include "native/dialogs/DialogWindow.h"
#include "platform/window/VokMessages.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CVokWindow;
class CYmWindowDialogParent;

// The messages a dialog's procedure receives from its window, numbered as the window messages
// are, so that the messages a dialog posts to itself (from vokmsg::kUser on) never meet them.
inline constexpr uint32_t kYmDialogMessageClose = vokmsg::kClose;      // the close box was pressed
inline constexpr uint32_t kYmDialogMessageInit = vokmsg::kInitDialog;  // once, before showing
inline constexpr uint32_t kYmDialogMessageCommand = vokmsg::kCommand;  // wParam: the item id
inline constexpr uint32_t kYmDialogMessageTimer = vokmsg::kTimer;      // wParam: the timer id

// The window a dialog belongs to (the main window, or none).
using YmWindowHandle = native::DialogParent*;

// A dialog built from one of the program's dialog templates, run modally (DoModal returns when
// the dialog ends) or modeless (ShowModalWindow returns at once). Derived dialogs name their
// template and handle initialisation, commands and cancelling; the item operations reach the
// standard items by id.
//
// Every dialog has a post target from its construction on: messages posted there from any
// thread reach DialogProcHook on the user-interface thread. Messages posted before the dialog is
// shown are kept and delivered right after its initialisation, in order.
class CYmModalDialog : protected native::DialogEvents {
public:
    static constexpr int32_t kModal = 0;
    static constexpr int32_t kModeless = 1;

    CYmModalDialog();
    CYmModalDialog(const CYmModalDialog&) = delete;
    CYmModalDialog& operator=(const CYmModalDialog&) = delete;
    ~CYmModalDialog() override;

    // Runs the dialog and returns what EndModal stored; 0 when no template is named or the
    // dialog could not be made. The parent takes no input while the dialog runs.
    virtual int32_t DoModal(YmWindowHandle parent, int32_t parameter);
    // The same over a platform window (null for none).
    virtual int32_t DoModalWithWindow(CVokWindow* parent, int32_t parameter);
    // Shows the dialog and returns at once; with disableParent the parent takes no input until
    // the dialog is closed.
    virtual void ShowModalWindow(YmWindowHandle parent, bool disableParent, int32_t parameter);
    virtual void ShowModalWindowWithWindow(CVokWindow* parent, bool disableParent, int32_t parameter);
    // Gives the parent its input back if this dialog took it, and destroys the window.
    virtual void CloseModeless();
    virtual void SetTitle(const char* text);
    virtual void OnInitDialog(int32_t parameter);
    virtual void OnCommand(int id, int notification, int32_t parameter);
    virtual const char* GetSectionName();
    virtual const char* GetTemplateName();
    // Escape and the Cancel command (id 2) end the dialog with -1 when this answers true.
    virtual bool OnCancel();
    // Sees every message before the standard handling (not the initialisation); a non-zero
    // answer means handled.
    virtual int DialogProcHook(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Stores the result; a modal dialog then ends, a modeless one is closed.
    void EndModal(int32_t result);

    // Item operations; without a dialog window they fail (false, 0 or -1).
    bool GetItemText(int id, char* buffer, int size) const;
    std::string GetItemText(int id) const;
    bool SetItemText(int id, const char* text);
    int GetItemInt(int id) const;
    bool SetItemInt(int id, int value);
    bool IsItemChecked(int id) const;
    bool SetItemCheck(int id, bool on);
    int GetItemProgress(int id) const;
    bool SetItemProgress(int id, int position);
    bool SetItemProgressRange(int id, int low, int high);
    bool ResetCombo(int id);
    int AddComboString(int id, const char* text);
    int SetComboSelection(int id, int index);
    int GetComboSelection(int id) const;
    bool EnableItem(int id, bool on);
    bool IsItemEnabled(int id) const;
    bool SetItemFocus(int id);
    bool GetFocusedItem(int& id) const;

    bool HasDialog() const { return m_dialog != nullptr; }
    native::DialogWindow* GetDialogWindow() const { return m_dialog.get(); }
    int32_t GetResult() const { return m_result; }
    int32_t GetMode() const { return m_mode; }
    int32_t GetParameter() const { return m_parameter; }
    YmWindowHandle GetParent() const { return m_parent; }
    // Safe to post to from any thread for the life of the object.
    native::WindowId GetPostTarget() const { return m_postTarget; }

protected:
    // A timer of the dialog window: each tick reaches DialogProcHook as the timer message with
    // the returned id. Timers end with the window.
    uint32_t StartDialogTimer(uint32_t periodMilliseconds);
    void StopDialogTimer(uint32_t timer);

    void OnDialogCommand(int id) override;
    void OnDialogClose() override;

private:
    struct Posted {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    static constexpr size_t kMaxEarlyPosts = 65536;

    bool CreateDialogWindow(bool modal);
    void Initialise();
    void DestroyDialogWindow();
    void DialogProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void ReceivePosted(uint32_t message, uintptr_t wParam, intptr_t lParam);

    YmWindowHandle m_parent = nullptr;
    int32_t m_parameter = 0;
    int32_t m_result = 0;
    int32_t m_mode = kModal;
    bool m_parentDisabled = false;
    std::unique_ptr<native::DialogWindow> m_dialog;
    std::unique_ptr<CYmWindowDialogParent> m_windowParent;  // the parent of a WithWindow call

    bool m_initialised = false;
    bool m_endRequested = false;
    native::NestedLoop m_loop;
    native::WindowId m_postTarget = native::kNoWindow;
    std::deque<Posted> m_early;
    std::vector<native::TimerId> m_timers;
};

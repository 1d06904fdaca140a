#pragma once

#include "native/dialogs/DialogWindow.h"

class CVokWindow;

// A platform window as the owner of dialogs: input is taken from it by the first DisableInput
// and given back by the matching last EnableInput, and only when it was this object that took
// it, so that dialogs and transfers nest. Input still taken when the object goes is given back.
class CYmWindowDialogParent final : public native::DialogParent {
public:
    explicit CYmWindowDialogParent(CVokWindow* window) : m_window(window) {}
    CYmWindowDialogParent(const CYmWindowDialogParent&) = delete;
    CYmWindowDialogParent& operator=(const CYmWindowDialogParent&) = delete;
    ~CYmWindowDialogParent() override;

    void DisableInput() override;
    void EnableInput() override;
    bool IsInputEnabled() const override;
    void Activate() override;
    _GtkWindow* GetGtkWindow() const override;

    CVokWindow* GetWindow() const { return m_window; }

private:
    CVokWindow* m_window;
    int m_depth = 0;
    bool m_tookInput = false;
};

#pragma once

#include "device/progress/Q4470Progress.h"
#include "device/progress/Q4470ProgressDialogListener.h"
#include "framework/dialogs/YmModalDialog.h"

#include <cstdint>

// The progress dialog of transfers, port detection and long file work: a line of text, a bar
// and a Cancel button whose click reaches a listener. It is shown modeless over the main window,
// which takes no input until the dialog is closed; only its user closes it (the close box does
// nothing, and Escape acts as Cancel where Cancel is enabled).
class CQ4470ProgressDialog : public CYmModalDialog, public CQ4470Progress {
public:
    static constexpr int kCancelButton = 9000;
    static constexpr int kProgressBar = 9001;
    static constexpr int kTextLine = 9002;
    static constexpr int kBarRange = 100;

    // The parent is where Open shows the dialog.
    explicit CQ4470ProgressDialog(YmWindowHandle parent = nullptr);
    ~CQ4470ProgressDialog() override;

    const char* GetTemplateName() override { return "DialogProgress"; }
    const char* GetSectionName() override { return "main"; }
    void OnInitDialog(int32_t parameter) override;
    void OnCommand(int id, int notification, int32_t parameter) override;
    bool OnCancel() override;
    int DialogProcHook(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    void SetListener(CQ4470ProgressDialogListener* listener) { m_listener = listener; }
    CQ4470ProgressDialogListener* GetListener() const { return m_listener; }

    // The bar shows position x 100 / maximum.
    virtual void SetPosition(int32_t position);
    int32_t GetPosition() const { return m_position; }
    void SetMaximum(int32_t maximum);
    int32_t GetMaximum() const { return m_maximum; }
    void SetText(const char* text) override;
    bool GetText(char* buffer, int length) const;
    void EnableCancel(bool enable);

    // The narrow progress interface of the device code.
    void Open(const char* text, int steps, bool cancellable, CQ4470ProgressDialogListener* listener) override;
    void Step() override;
    void Pump() override;
    void Close() override;

protected:
    void UpdateBar();

private:
    YmWindowHandle m_openParent;
    int32_t m_position = 0;
    int32_t m_maximum = 100;
    CQ4470ProgressDialogListener* m_listener = nullptr;
};

// Makes every progress display of the device code a progress dialog over the parent (null
// removes the factory again).
void InstallQ4470ProgressDialogFactory(YmWindowHandle parent);

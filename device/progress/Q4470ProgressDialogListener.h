#pragma once

// Receives the Cancel click of a progress display. The owner of a long operation derives from it
// and tests IsCancelled between its steps.
class CQ4470ProgressDialogListener {
public:
    CQ4470ProgressDialogListener() = default;
    CQ4470ProgressDialogListener(const CQ4470ProgressDialogListener&) = default;
    CQ4470ProgressDialogListener& operator=(const CQ4470ProgressDialogListener&) = default;
    virtual ~CQ4470ProgressDialogListener() = default;

    virtual void OnCancel() { m_cancelled = true; }

    bool IsCancelled() const { return m_cancelled; }
    void ClearCancel() { m_cancelled = false; }

private:
    bool m_cancelled = false;
};

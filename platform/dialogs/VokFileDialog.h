#pragma once

#include "native/window/WindowBackend.h"
#include "platform/dialogs/VokFileDialogListener.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CVokWindow;

// One run of the Open or Save file dialog: the caller constructs it (with new), calls Init,
// the setters and DoModal; the listener then receives the result and, in OnDialogDone,
// deletes the dialog. Texts and paths are held whole: nothing is cut to a fixed size.
class CVokFileDialog {
public:
    CVokFileDialog() = default;
    CVokFileDialog(const CVokFileDialog&) = delete;
    CVokFileDialog& operator=(const CVokFileDialog&) = delete;
    virtual ~CVokFileDialog() = default;

    // Stores owner, listener and user value; clears the filters, the title and the file name
    // (not the default extension).
    virtual bool Init(CVokWindow* owner, CVokFileDialogListener* listener, uint32_t userValue);
    virtual void DetachListener() { m_listener = nullptr; }

    void SetTitle(const char* text);
    // Appends a description and its patterns ("Wave Files (*.wav)", "*.wav").
    void AddFilter(const char* description, const char* pattern);
    // The 1-based filter shown first.
    void SetFilterIndex(int index) { m_filterIndex = index; }
    int GetFilterIndex() const { return m_filterIndex; }
    void SetFileName(const char* path);
    void SetDefaultExtension(const char* extension);
    // Copies the chosen path with its terminator; false (and nothing copied) when it does not
    // fit in length characters, so a long path is refused rather than cut.
    bool GetFileName(char* buffer, size_t length) const;
    const std::string& GetFileName() const { return m_fileName; }
    // Whether the dialog asks the listener about each listed entry (on by default).
    void SetListFiltering(bool enabled) { m_listFiltering = enabled; }
    bool IsListFiltering() const { return m_listFiltering; }

    const std::string& GetTitle() const { return m_title; }
    const std::vector<native::FileFilter>& GetFilters() const { return m_filters; }
    const std::string& GetDefaultExtension() const { return m_defaultExtension; }
    CVokFileDialogListener* GetListener() const { return m_listener; }
    uint32_t GetUserValue() const { return m_userValue; }

protected:
    // Runs the chooser and tells the listener. After the listener was told the dialog may be
    // gone: nothing touches it then.
    bool Run(bool save);

private:
    native::FileChooserRequest MakeRequest(bool save);

    int m_result = 0;
    CVokFileDialogListener* m_listener = nullptr;
    int m_filterIndex = -1;
    uint32_t m_userValue = 0;
    CVokWindow* m_owner = nullptr;
    std::string m_fileName;
    std::vector<native::FileFilter> m_filters;
    std::string m_title;
    std::string m_defaultExtension;
    bool m_listFiltering = true;
    bool m_hideReadOnly = true;
    friend class CVokOpenFileDialog;
};

class CVokOpenFileDialog : public CVokFileDialog {
public:
    bool Init(CVokWindow* owner, CVokFileDialogListener* listener, uint32_t userValue) override;
    // Whether the read-only check box is offered (this platform's chooser has none).
    void SetShowReadOnly(bool show) { m_hideReadOnly = !show; }
    bool IsReadOnlyShown() const { return !m_hideReadOnly; }
    // False when the dialog could not run (the listener is not told); true otherwise.
    bool DoModal();
};

class CVokSaveFileDialog : public CVokFileDialog {
public:
    bool Init(CVokWindow* owner, CVokFileDialogListener* listener, uint32_t userValue) override;
    // A typed name without extension gets the selected filter's (or the default) extension,
    // and an existing final name is confirmed before it is returned.
    bool DoModal();
};

#pragma once

#include "device/fileio/YmSafeSave.h"
#include "platform/dialogs/VokFileDialog.h"

#include <cstdint>
#include <string>

class CVokFile;
class CVokWindow;
class CYmException;

// The front end of one kind of file: shows the open or save dialog with the kind's title,
// filters and default extension, opens the chosen file, hands it to the reader or writer,
// remembers the current file where asked, and answers with a result code: 2 the file was read
// or written, 1 a failure (already shown to the user where the front end detected it), 0 the
// dialog was cancelled. Paths are held whole; saves replace the old file only once the new one
// is complete on the disk.
class CYmFileIO : public CVokFileDialogListener {
public:
    static constexpr int kCancelled = 0;
    static constexpr int kFailed = 1;
    static constexpr int kDone = 2;
    // The user value of the dialogs: which way the dialog runs.
    static constexpr uint32_t kOpenMode = 0;
    static constexpr uint32_t kSaveMode = 1;
    // The message shown for a file that cannot be opened, and the style of failures.
    static constexpr uint32_t kOpenFailedMessage = 1;
    static constexpr uint8_t kErrorStyle = 0x22;

    CYmFileIO() = default;
    ~CYmFileIO() override = default;

    void OnVokFileDialogResult(CVokFileDialog* dialog, int result, uint32_t mode) override;
    // Folders are shown; a file when it can be read and its extension is accepted.
    bool OnVokFileDialogWin32BrowseFilter(CVokFileDialog* dialog, const char* path, bool isFolder, uint32_t mode) override;

    virtual int Open(CVokWindow* parent, bool remember);
    // Without a current file this is SaveAs; with one it writes there without a dialog.
    virtual int Save(CVokWindow* parent, bool remember);
    virtual int SaveAs(CVokWindow* parent, bool remember);
    // Reads the file at the path; 2 or 1 (nothing is shown when it cannot be opened).
    virtual int Load(const char* path, bool remember);
    virtual bool CheckExtension(CVokFile* file, const char* fileName);
    virtual bool ReadFile(CVokFile* file, const char* fileName);
    virtual bool WriteFile(CVokFile* file, const char* fileName);
    virtual void SetupOpenDialog(CVokOpenFileDialog* dialog);
    virtual void SetupSaveDialog(CVokSaveFileDialog* dialog);
    virtual const char* GetOpenTitle() { return "Open"; }
    virtual const char* GetSaveTitle() { return "Save"; }
    virtual const char* GetDefaultExtension() { return ".txt"; }
    virtual const char* GetFilterText() { return "Test Files (*.txt)"; }
    // The mode bits of CVokFile::Open: binary; reading adds 1, writing 2.
    virtual uint32_t GetFileMode() { return CVokFile::kBinary; }
    virtual void LoadFromDialog(CVokFileDialog* dialog);
    virtual void SaveFromDialog(CVokFileDialog* dialog);

    // "Untitled" until a file was remembered, then the current file's name.
    const char* GetDisplayName() const { return m_hasCurrentFile ? m_displayName.c_str() : "Untitled"; }
    bool HasCurrentFile() const { return m_hasCurrentFile; }
    const std::string& GetCurrentPath() const { return m_currentPath; }
    int GetStatus() const { return m_status; }
    // Whether the last failure was shown to the user already; readers and writers that show
    // their own failure say so.
    bool FailureShown() const { return m_failureShown; }
    void NoteFailureShown() { m_failureShown = true; }

    // Where saves make their files (tests inject failing files here).
    void SetFileFactory(CYmSafeSave::FileFactory factory) { m_fileFactory = std::move(factory); }

protected:
    bool Remembers() const { return m_remember; }
    void SetRemember(bool remember) { m_remember = remember; }
    // Remembers the path as the current file when asked to remember.
    void RememberPath(const std::string& path);
    void SetStatus(int status) { m_status = status; }
    // Shows a message of the editor's message box (the failures' messages).
    void ShowMessage(uint32_t index);
    // Reads the path through ReadFile: 2, or 1 when it cannot be opened or the reader failed.
    int ReadPath(const std::string& path, bool showOpenFailure);
    // Writes the path safely through WriteFile: 2 or 1, the failure shown.
    int WritePath(const std::string& path);

private:
    int RunDialog(CVokWindow* parent, bool save);

    bool m_hasCurrentFile = false;
    std::string m_displayName = "Untitled";
    bool m_remember = true;
    int m_status = 0;
    std::string m_currentPath;
    bool m_failureShown = false;
    CYmSafeSave::FileFactory m_fileFactory;
};

// Whether the text after the last '.' of the path's file name equals the extension (given
// without its dot), without regard to case. A name without a '.' has no extension.
bool FileExtensionIs(const char* fileName, const char* extension);

// The last component of a path (after the last '/'), whole.
std::string FileNameOfPath(const std::string& path);

// Shows an exception thrown by a reader or writer for the front end and notes that the failure
// was shown; the work then counts as failed (false).
bool ShowFileFailure(CYmException& failure, CYmFileIO& frontEnd);

// Sets a front end's target for one call and clears it again, also when the call throws.
template <typename Target>
class CYmTargetScope {
public:
    CYmTargetScope(Target*& slot, Target* target) : m_slot(slot) { m_slot = target; }
    CYmTargetScope(const CYmTargetScope&) = delete;
    CYmTargetScope& operator=(const CYmTargetScope&) = delete;
    ~CYmTargetScope() { m_slot = nullptr; }

private:
    Target*& m_slot;
};

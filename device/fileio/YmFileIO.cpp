/*
 * Runs the opening and saving of files for the front ends built on it: the dialogs, the error
 * messages and the remembered current file. RunDialog shows a dialog whose result handler loads or
 * saves and leaves the outcome in m_status. Reading then goes through ReadPath and writing through
 * WritePath, which call the front end's ReadFile or WriteFile. The flag m_failureShown ties these
 * layers together: it is cleared before the work starts and set when an error is shown, so that
 * one failure gives one message.
 */
#include "device/fileio/YmFileIO.h"

#include "device/exceptions/Q4470FileException.h"
#include "device/exceptions/YmException.h"
#include "device/messagebox/Q4470MessageBox.h"
#include "framework/core/YmUtilities.h"
#include "platform/VokFile.h"

#include <cstring>

// Only the last path component counts, and in it the last dot: "/bank.t5s/readme" has no
// extension, and "a.t5s.wav" counts as "wav".
bool FileExtensionIs(const char* fileName, const char* extension)
{
    if (fileName == nullptr || extension == nullptr || *extension == '\0') return false;
    const char* slash = std::strrchr(fileName, '/');
    const char* name = slash != nullptr ? slash + 1 : fileName;
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return false;
    const char* own = dot + 1;
    const size_t length = std::strlen(extension);
    // The lengths must match as well, since the comparison covers only the first characters:
    // "aiff" would otherwise pass for "aif".
    return std::strlen(own) == length && StrNICompare(own, extension, static_cast<int>(length)) == 0;
}

std::string FileNameOfPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The result is false so that a catch block can return it directly as a failed read or write.
// Noting the failure keeps ReadPath and WritePath from showing a second message.
bool ShowFileFailure(CYmException& failure, CYmFileIO& frontEnd)
{
    failure.ShowAlert();
    frontEnd.NoteFailureShown();
    return false;
}

void CYmFileIO::OnVokFileDialogResult(CVokFileDialog* dialog, int result, uint32_t mode)
{
    if (result == 0) {
        m_status = kCancelled;
        return;
    }
    // Any result but 0 and 1 leaves m_status at the kCancelled that RunDialog put there.
    if (result != 1) return;
    if (mode == kOpenMode) LoadFromDialog(dialog);
    else if (mode == kSaveMode) SaveFromDialog(dialog);
}

bool CYmFileIO::OnVokFileDialogWin32BrowseFilter(CVokFileDialog*, const char* path, bool isFolder, uint32_t)
{
    if (isFolder) return true;
    CVokFile file;
    // A file that cannot be opened for reading is turned down whatever its name, and
    // CheckExtension receives a file that is already open.
    if (path == nullptr || !file.Open(path, GetFileMode() | CVokFile::kRead)) return false;
    const std::string name = FileNameOfPath(path);
    return CheckExtension(&file, name.c_str());
}

bool CYmFileIO::CheckExtension(CVokFile*, const char*)
{
    return true;
}

bool CYmFileIO::ReadFile(CVokFile*, const char*)
{
    return false;
}

bool CYmFileIO::WriteFile(CVokFile*, const char*)
{
    return false;
}

void CYmFileIO::SetupOpenDialog(CVokOpenFileDialog* dialog)
{
    const std::string pattern = std::string("*") + GetDefaultExtension();
    dialog->SetTitle(GetOpenTitle());
    dialog->AddFilter(GetFilterText(), pattern.c_str());
    dialog->AddFilter("All Files (*.*)", "*.*");
}

void CYmFileIO::SetupSaveDialog(CVokSaveFileDialog* dialog)
{
    const std::string pattern = std::string("*") + GetDefaultExtension();
    dialog->SetTitle(GetSaveTitle());
    dialog->AddFilter(GetFilterText(), pattern.c_str());
    dialog->AddFilter("All Files (*.*)", "*.*");
    dialog->SetFileName("Untitled");
}

void CYmFileIO::RememberPath(const std::string& path)
{
    // Without the flag the earlier current file stays in place, so a later Save still writes to
    // that one.
    if (!m_remember) return;
    m_currentPath = path;
    m_displayName = FileNameOfPath(path);
    m_hasCurrentFile = true;
}

void CYmFileIO::ShowMessage(uint32_t index)
{
    CQ4470MessageBox box;
    box.Show(index, kErrorStyle, nullptr);
    m_failureShown = true;
}

int CYmFileIO::RunDialog(CVokWindow* parent, bool save)
{
    // This must come before DoModal, because the result handler overwrites it with the real
    // outcome. A dialog that ends without loading or saving counts as cancelled.
    m_status = kCancelled;
    m_failureShown = false;
    if (save) {
        auto* dialog = new CVokSaveFileDialog;
        dialog->Init(parent, this, kSaveMode);
        SetupSaveDialog(dialog);
        if (!dialog->DoModal()) {
            // The chooser could not run: the dialog was not handed over.
            delete dialog;
            return kFailed;
        }
    } else {
        auto* dialog = new CVokOpenFileDialog;
        dialog->Init(parent, this, kOpenMode);
        dialog->SetShowReadOnly(false);
        SetupOpenDialog(dialog);
        if (!dialog->DoModal()) {
            delete dialog;
            return kFailed;
        }
    }
    return m_status;
}

int CYmFileIO::Open(CVokWindow* parent, bool remember)
{
    m_remember = remember;
    return RunDialog(parent, false);
}

int CYmFileIO::SaveAs(CVokWindow* parent, bool remember)
{
    m_remember = remember;
    return RunDialog(parent, true);
}

int CYmFileIO::Save(CVokWindow* parent, bool remember)
{
    if (!m_hasCurrentFile) return SaveAs(parent, remember);
    m_failureShown = false;
    const bool keep = m_remember;
    m_remember = remember;
    const int result = WritePath(m_currentPath);
    m_remember = keep;
    return result;
}

int CYmFileIO::ReadPath(const std::string& path, bool showOpenFailure)
{
    CVokFile file;
    if (!file.Open(path.c_str(), GetFileMode() | CVokFile::kRead)) {
        if (showOpenFailure) ShowMessage(kOpenFailedMessage);
        return kFailed;
    }
    const std::string name = FileNameOfPath(path);
    // An exception out of the reader closes the file (with the object) and goes on.
    const bool read = ReadFile(&file, name.c_str());
    file.Close();
    if (!read) {
        // ReadFile may already have shown a more exact reason; only an unexplained failure gets
        // the general read error.
        if (!m_failureShown) {
            CQ4470FileException failure(CQ4470FileException::kReadFailed);
            failure.ShowAlert();
            m_failureShown = true;
        }
        return kFailed;
    }
    // Reached only after a successful read, so a file that failed to load does not become the
    // target of the next Save.
    RememberPath(path);
    return kDone;
}

int CYmFileIO::WritePath(const std::string& path)
{
    const std::string name = FileNameOfPath(path);
    CYmSafeSave save(m_fileFactory);
    // CYmSafeSave hands the file to this callback and reports an outcome that separates a file it
    // could not create from a failed write. Only a saved file becomes the current one.
    const CYmSafeSave::Outcome outcome = save.Save(path, GetFileMode() | CVokFile::kWrite, [&](CVokFile& file) {
        return WriteFile(&file, name.c_str());
    });
    switch (outcome) {
    case CYmSafeSave::Outcome::kSaved:
        RememberPath(path);
        return kDone;
    case CYmSafeSave::Outcome::kCannotCreate:
        ShowMessage(kOpenFailedMessage);
        return kFailed;
    case CYmSafeSave::Outcome::kWriterFailed:
        // A writer that failed without telling the user why counts as a failed write.
        if (m_failureShown) return kFailed;
        [[fallthrough]];
    case CYmSafeSave::Outcome::kWriteFailed: {
        CQ4470FileException failure(CQ4470FileException::kWriteFailed);
        failure.ShowAlert();
        m_failureShown = true;
        return kFailed;
    }
    }
    return kFailed;
}

int CYmFileIO::Load(const char* path, bool remember)
{
    if (path == nullptr) return kFailed;
    m_failureShown = false;
    const bool keep = m_remember;
    m_remember = remember;
    // With false, a path that cannot be opened fails without a message, unlike a file chosen in
    // the dialog; the caller has only the kFailed result to go by.
    const int result = ReadPath(path, false);
    m_remember = keep;
    return result;
}

void CYmFileIO::LoadFromDialog(CVokFileDialog* dialog)
{
    // A chosen file that cannot be opened is a failure the user sees, not a cancel.
    m_status = ReadPath(dialog->GetFileName(), true);
}

void CYmFileIO::SaveFromDialog(CVokFileDialog* dialog)
{
    m_status = WritePath(dialog->GetFileName());
}

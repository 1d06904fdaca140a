/*
 * Collects the settings of an Open or Save dialog, turns them into a request for the window
 * backend and reports the outcome to a listener. Init must come before the setters because it
 * clears the title, the filters and the file name. A chosen file leads to OnVokFileDialogResult
 * and then OnDialogDone, a cancelled dialog to OnDialogDone alone.
 */
#include "platform/dialogs/VokFileDialog.h"

#include "platform/window/VokMouse.h"
#include "platform/window/VokWindow.h"

#include <algorithm>
#include <cstring>

void CVokFileDialogListener::OnDialogDone(CVokFileDialog* dialog, uint32_t)
{
    if (dialog == nullptr) return;
    dialog->DetachListener();
    delete dialog;
}

bool CVokFileDialog::Init(CVokWindow* owner, CVokFileDialogListener* listener, uint32_t userValue)
{
    m_owner = owner;
    m_listener = listener;
    m_userValue = userValue;
    m_result = 0;
    m_fileName.clear();
    m_filters.clear();
    m_title.clear();
    return true;
}

void CVokFileDialog::SetTitle(const char* text)
{
    m_title = text != nullptr ? text : "";
}

void CVokFileDialog::AddFilter(const char* description, const char* pattern)
{
    m_filters.push_back({description != nullptr ? description : "", pattern != nullptr ? pattern : ""});
}

void CVokFileDialog::SetFileName(const char* path)
{
    m_fileName = path != nullptr ? path : "";
}

void CVokFileDialog::SetDefaultExtension(const char* extension)
{
    m_defaultExtension = extension != nullptr ? extension : "";
}

bool CVokFileDialog::GetFileName(char* buffer, size_t length) const
{
    // The size must stay below length to leave room for the terminator: a path of 7 characters
    // needs a buffer of 8.
    if (buffer == nullptr || length == 0 || m_fileName.size() >= length) return false;
    std::memcpy(buffer, m_fileName.c_str(), m_fileName.size() + 1);
    return true;
}

native::FileChooserRequest CVokFileDialog::MakeRequest(bool save)
{
    native::FileChooserRequest request;
    request.save = save;
    request.title = m_title;
    request.filters = m_filters;
    // The index starts at -1 when nobody set it; the request then gets 1, the first filter.
    request.filterIndex = std::max(m_filterIndex, 1);
    request.initialName = m_fileName;
    request.owner = m_owner != nullptr ? m_owner->GetNativeWindow() : nullptr;
    if (save) {
        request.confirmOverwrite = true;
        request.defaultExtension = m_defaultExtension.empty() ? "*.*" : m_defaultExtension;
    }
    if (m_listFiltering && m_listener != nullptr) {
        // The callback holds this dialog's pointer, so the dialog must live as long as the chooser
        // runs. The listener is read again for each entry because it may be detached meanwhile;
        // entries are then all shown.
        request.browseFilter = [this](const std::string& path, bool isFolder) {
            return m_listener == nullptr ||
                   m_listener->OnVokFileDialogWin32BrowseFilter(this, path.c_str(), isFolder, m_userValue);
        };
    }
    return request;
}

bool CVokFileDialog::Run(bool save)
{
    // The dialog's nested loop takes the mouse.
    if (CVokMouse* mouse = VokGetMouse()) mouse->ReleaseCapture();
    const native::FileChooserResult result = native::GetWindowBackend().RunFileChooser(MakeRequest(save));
    // No callback is made here, so the dialog still belongs to the caller.
    if (result.outcome == native::FileChooserResult::Outcome::kFailed) return false;
    // Taken before the callbacks, so OnDialogDone reaches the same listener with the same value
    // even if the result callback detaches it.
    CVokFileDialogListener* listener = m_listener;
    const uint32_t userValue = m_userValue;
    if (result.outcome == native::FileChooserResult::Outcome::kChosen) {
        // The path and filter are stored before the listener is told, so it can read them from the
        // dialog.
        m_fileName = result.path;
        m_filterIndex = result.filterIndex;
        m_result = 1;
        if (listener == nullptr) return true;
        listener->OnVokFileDialogResult(this, 1, userValue);
        listener->OnDialogDone(this, userValue);
        return true;
    }
    if (listener != nullptr) listener->OnDialogDone(this, userValue);
    return true;
}

bool CVokOpenFileDialog::Init(CVokWindow* owner, CVokFileDialogListener* listener, uint32_t userValue)
{
    return CVokFileDialog::Init(owner, listener, userValue);
}

bool CVokOpenFileDialog::DoModal()
{
    return Run(false);
}

bool CVokSaveFileDialog::Init(CVokWindow* owner, CVokFileDialogListener* listener, uint32_t userValue)
{
    return CVokFileDialog::Init(owner, listener, userValue);
}

bool CVokSaveFileDialog::DoModal()
{
    return Run(true);
}

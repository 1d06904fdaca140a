#pragma once

#include <cstdint>

class CVokFileDialog;

// Receives the outcome of a file dialog. The dialog belongs to the listener once it has run:
// the default OnDialogDone detaches and deletes it.
class CVokFileDialogListener {
public:
    virtual ~CVokFileDialogListener() = default;
    // Result 1: the user chose a file.
    virtual void OnVokFileDialogResult(CVokFileDialog*, int, uint32_t) {}
    virtual void OnDialogDone(CVokFileDialog* dialog, uint32_t userValue);
    // Asked for every entry the dialog would list; false hides it.
    virtual bool OnVokFileDialogWin32BrowseFilter(CVokFileDialog*, const char*, bool, uint32_t) { return true; }
};

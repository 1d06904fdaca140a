#pragma once

#include "native/dialogs/DialogWindow.h"

#include <memory>

namespace native {

// Makes dialog windows: the GTK backend on a display, the headless runner in tests.
class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    // A hidden dialog built from the template, or null when it cannot be made (no display).
    // The parent may be null; modal dialogs keep the user away from other windows.
    virtual std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialogTemplate,
                                                             DialogParent* parent, DialogEvents& events,
                                                             bool modal) = 0;
};

// The installed backend, else the GTK backend.
DialogBackend& GetDialogBackend();
// Installs a backend (null restores the GTK backend); returns the one installed before (null
// when it was the GTK backend). The backend must outlive its installation.
DialogBackend* SetDialogBackend(DialogBackend* backend);

// The GTK backend, whatever is installed.
DialogBackend& GetGtkDialogBackend();

}  // namespace native

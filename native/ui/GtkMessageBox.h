#pragma once

#include "native/ui/MessageBox.h"

namespace native {

// The message box as a GtkMessageDialog, run modally in a nested loop.
class GtkMessageBox final : public MessageBoxBackend {
public:
    MessageAnswer Show(const MessageBoxRequest& request) override;

    // The dialog's own name, by which tests and tools find the open box.
    static constexpr const char* kWidgetName = "zt5-message-box";
};

}  // namespace native

#pragma once

#include <string>

struct _GtkWindow;

namespace native {

// A top-level window of the toolkit, as the owner of boxes and dialogs; null for none.
using NativeWindow = ::_GtkWindow*;

enum class MessageButtons { kOk, kOkCancel, kYesNo, kYesNoCancel };
enum class MessageIcon { kNone, kError, kInformation, kWarning };
enum class MessageAnswer {
    kNotShown,  // the box could not be shown
    kOk,
    kCancel,
    kYes,
    kNo,
    kClosed,    // closed without a button (Escape, the close box, the owner going away)
};

struct MessageBoxRequest {
    std::string caption;
    std::string text;  // shown as plain text, never as markup or a format
    MessageButtons buttons = MessageButtons::kOk;
    MessageIcon icon = MessageIcon::kNone;
    NativeWindow owner = nullptr;
    bool foreground = true;
};

// Shows a modal message box and waits for its answer (a nested loop on the user-interface
// thread, so posted messages and timers keep running meanwhile).
class MessageBoxBackend {
public:
    virtual ~MessageBoxBackend() = default;
    virtual MessageAnswer Show(const MessageBoxRequest& request) = 0;
};

// The installed backend: the GTK message dialog unless a replacement is installed.
MessageBoxBackend& GetMessageBoxBackend();
// Installs a replacement (null restores GTK) and returns the previous replacement or null.
MessageBoxBackend* SetMessageBoxBackend(MessageBoxBackend* backend);

class ScopedMessageBoxBackend {
public:
    explicit ScopedMessageBoxBackend(MessageBoxBackend& backend)
        : m_previous(SetMessageBoxBackend(&backend))
    {
    }
    ScopedMessageBoxBackend(const ScopedMessageBoxBackend&) = delete;
    ScopedMessageBoxBackend& operator=(const ScopedMessageBoxBackend&) = delete;
    ~ScopedMessageBoxBackend() { SetMessageBoxBackend(m_previous); }

private:
    MessageBoxBackend* m_previous;
};

}  // namespace native

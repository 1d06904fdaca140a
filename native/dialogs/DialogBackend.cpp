/*
 * Keeps one process-wide atomic pointer to the installed dialog backend; lookup falls back to the
 * GTK backend while the pointer is null.
 */
#include "native/dialogs/DialogBackend.h"

#include <atomic>

namespace native {

namespace {
std::atomic<DialogBackend*> g_installed{nullptr};
}

DialogBackend& GetDialogBackend()
{
    DialogBackend* installed = g_installed.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : GetGtkDialogBackend();
}

DialogBackend* SetDialogBackend(DialogBackend* backend)
{
    return g_installed.exchange(backend, std::memory_order_acq_rel);
}

}  // namespace native

/*
 * Counts the users of the drag-and-drop service. The first VokOleInit creates the token and
 * installs the drop-target factory, and the VokOleExit that brings the count to 0 removes both.
 */
#include "platform/dragdrop/VokDragSource.h"

#include "platform/dragdrop/VokDropTarget.h"
#include "platform/window/VokWindow.h"

#include <memory>

namespace {

int g_references = 0;
std::unique_ptr<CVokDragSource> g_token;

std::unique_ptr<CVokDropTarget> MakeDropTarget(CVokWindow* window, CVokDragListener* listener)
{
    auto target = std::make_unique<CVokWindowDropTarget>(window, listener);
    if (!target->IsRegistered()) return nullptr;
    return target;
}

}  // namespace

bool VokOleInit()
{
    if (g_references++ == 0) {
        g_token = std::make_unique<CVokDragSource>();
        VokSetDropTargetFactory(&MakeDropTarget);
    }
    return true;
}

bool VokOleExit()
{
    if (g_references == 0) return false;
    if (--g_references == 0) {
        // Targets made earlier are not destroyed here; with the token gone they report nothing to
        // their listeners.
        VokSetDropTargetFactory(nullptr);
        g_token.reset();
    }
    return true;
}

CVokDragSource* VokGetDragSource()
{
    return g_token.get();
}

int VokGetOleRefCount()
{
    return g_references;
}

/*
 * Connects a window's drag listener to the native drag service. The constructor registers a drop
 * site, and enter, over and drop calls all pass through Report, which wraps the offered items in a
 * temporary list and returns the effect the listener chose. Each call needs the service token, so
 * nothing is reported once the service has stopped.
 */
#include "platform/dragdrop/VokDropTarget.h"

#include "platform/VokCriticalSection.h"
#include "platform/dragdrop/VokDragData.h"
#include "platform/dragdrop/VokDragSource.h"

CVokWindowDropTarget::CVokWindowDropTarget(CVokWindow* window, CVokDragListener* listener) : m_listener(listener)
{
    if (window == nullptr || listener == nullptr || window->GetNativeWindow() == nullptr) return;
    // The listener is stored before registration because the service's calls go straight to it. A
    // refused site stays null, which IsRegistered reports.
    m_site = native::GetDragService().AddDropSite(*window->GetNativeWindow(), *this);
}

CVokWindowDropTarget::~CVokWindowDropTarget() = default;

int CVokWindowDropTarget::Report(DragOperation operation, const native::DropOffer& offer, int x, int y,
                                 uint32_t modifiers)
{
    CVokDragSource* token = VokGetDragSource();
    const std::vector<native::DragItem>* items = offer.Items();
    if (token == nullptr || items == nullptr) return 0;
    // The list lives on this stack frame and points at the offer's bytes, so a listener must copy
    // what it wants to keep.
    CVokDragData list;
    list.BeginReceived(*items);
    // A local, so the result can still be read if the listener destroys this target.
    int effect = 0;
    [[maybe_unused]] CVokUiLock lock;
    // The listener may destroy the window, and this target with it: nothing of it is touched
    // afterwards.
    // A call nobody handled shows none, whatever a refusing receiver wrote.
    const bool handled = (m_listener->*operation)(token, &list, x, y, modifiers, &effect);
    return handled ? effect : 0;
}

int CVokWindowDropTarget::DragEnter(const native::DropOffer& offer, int x, int y, uint32_t modifiers)
{
    return Report(&CVokDragListener::OnScreenDragEnter, offer, x, y, modifiers);
}

int CVokWindowDropTarget::DragOver(const native::DropOffer& offer, int x, int y, uint32_t modifiers)
{
    return Report(&CVokDragListener::OnScreenDragOver, offer, x, y, modifiers);
}

int CVokWindowDropTarget::Drop(const native::DropOffer& offer, int x, int y, uint32_t modifiers)
{
    return Report(&CVokDragListener::OnScreenDrop, offer, x, y, modifiers);
}

void CVokWindowDropTarget::DragLeave()
{
    CVokDragSource* token = VokGetDragSource();
    if (token == nullptr) return;
    [[maybe_unused]] CVokUiLock lock;
    m_listener->OnScreenDragLeave(token);
}

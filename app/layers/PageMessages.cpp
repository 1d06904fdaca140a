#include "app/layers/PageMessages.h"

#include "framework/application/YmAccessors.h"
#include "framework/application/YmMessageManager.h"

void SendMessageToAllPages(CYmMessageManagerListener* sender, int32_t type, int32_t arg1, int32_t arg2)
{
    CYmMessageManager* messages = GetYmMessageManager();
    if (messages == nullptr) return;
    HostMessage message;
    InitYmMessage(message, type, arg1, arg2);
    messages->SendMessageToAll(message, sender);
}

#pragma once

#include <cstdint>

class CYmMessageManagerListener;

// A framework message of the type and arguments (unused ones -1) sent at once to every
// listener of the message manager, from sender; nothing without a manager.
void SendMessageToAllPages(CYmMessageManagerListener* sender, int32_t type, int32_t arg1 = -1, int32_t arg2 = -1);

/*
 * Forwards to the native event loop and returns 0 whatever ran.
 */
#include "framework/core/YmUtilities.h"

#include "native/core/EventLoop.h"

int PumpMessages()
{
    native::PumpMessages();
    return 0;
}

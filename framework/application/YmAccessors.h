#pragma once

// The process-wide accessors through which the framework and the editor find the application,
// the host, the host's managers and the shared managers. They only read pointers that change
// during start-up and shut-down.

#include "framework/application/YmApplication.h"
#include "framework/application/YmHost.h"
#include "framework/managers/YmClipboardTypeManager.h"
#include "framework/managers/YmFontManager.h"
#include "framework/managers/YmResourceManager.h"
#include "framework/managers/YmStringTableSingleton.h"

#include <cstdint>

class CYmDataManager;
class CYmMessageManager;
class CYmTimerManager;

// The application's host, or null.
CYmHost* GetYmHost();
CYmMessageManager* GetYmMessageManager();
CYmDataManager* GetYmDataManager();
CYmTimerManager* GetYmTimerManager();
// The host's frame period; 50 ms without an application or a host.
int GetYmTimerInterval();

// Where a window of that size sits centred on the desktop's work area: the midpoint of the
// work area's width and height (measured from 0), kept at least 8 pixels from the right and 25
// from the bottom, and never negative.
void GetCenteredWindowPosition(int width, int height, int& x, int& y);

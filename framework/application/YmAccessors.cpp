/*
 * Follows the chain from the registered application to its host and on to the host's managers
 * afresh on each call. A missing link gives null from the pointer accessors, so callers test the
 * result.
 */
#include "framework/application/YmAccessors.h"

#include "framework/core/YmUtilities.h"

#include <algorithm>

CYmHost* GetYmHost()
{
    CYmApplication* application = GetYmApplication();
    return application != nullptr ? application->GetHost() : nullptr;
}

CYmMessageManager* GetYmMessageManager()
{
    CYmHost* host = GetYmHost();
    return host != nullptr ? host->GetMessageManager() : nullptr;
}

CYmDataManager* GetYmDataManager()
{
    CYmHost* host = GetYmHost();
    return host != nullptr ? host->GetDataManager() : nullptr;
}

CYmTimerManager* GetYmTimerManager()
{
    CYmHost* host = GetYmHost();
    return host != nullptr ? host->GetTimerManager() : nullptr;
}

int GetYmTimerInterval()
{
    CYmHost* host = GetYmHost();
    return host != nullptr ? host->GetTimerInterval() : CYmHost::kDefaultTimerInterval;
}

void GetCenteredWindowPosition(int width, int height, int& x, int& y)
{
    CVokRect area;
    GetDesktopWorkArea(area);
    // In a 1920 by 1040 area, an 800 by 600 window gets x = 960 - 400 = 560 and y = 520 - 300 =
    // 220.
    x = std::min(area.Width() / 2 - width / 2, area.right - width - 8);
    y = std::min(area.Height() / 2 - height / 2, area.bottom - height - 25);
    x = std::max(x, 0);
    y = std::max(y, 0);
}

#include "app/host/Q4470DialogFlag.h"

#include "app/host/Q4470Host.h"

bool CQ4470DialogFlag::Begin()
{
    CQ4470Host* host = GetHost();
    if (host == nullptr || m_held || !host->TakeDialogFlag()) return false;
    m_held = true;
    return true;
}

CQ4470DialogFlag::~CQ4470DialogFlag()
{
    if (!m_held) return;
    if (CQ4470Host* host = GetHost()) host->ReleaseDialogFlag();
}

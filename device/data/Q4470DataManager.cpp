/*
 * Hands the base class a new document filled with defaults on every call.
 */
#include "device/data/Q4470DataManager.h"

#include "device/data/Q4470AllData.h"

std::unique_ptr<CYmData> CQ4470DataManager::NewData()
{
    return std::make_unique<CQ4470AllData>();
}

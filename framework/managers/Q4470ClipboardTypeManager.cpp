/*
 * Registers the clipboard formats in order, stopping with false at the first that fails.
 */
#include "framework/managers/Q4470ClipboardTypeManager.h"

bool CQ4470ClipboardTypeManager::Initialize()
{
    return AddClipboardType("ZT5-SampleData", "SampleData") &&
           AddClipboardType("ZT5-ProgramMemory", "ProgramMemory") &&
           AddClipboardType("ZT5-ExtCtrlData", "ExtCtrlData");
}

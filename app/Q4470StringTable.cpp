#include "app/Q4470StringTable.h"

#include "platform/VokResourceFile.h"

bool CQ4470StringTable::Create()
{
    CVokResourceFile file;
    if (!file.OpenResource(kResourceType, kResourceName)) return false;
    const bool loaded = LoadFromFile(file);
    file.Close();
    return loaded;
}

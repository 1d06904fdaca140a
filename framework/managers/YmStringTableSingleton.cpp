#include "framework/managers/YmStringTableSingleton.h"

YmSharedSlot& YmStringTableSlot()
{
    static YmSharedSlot slot;
    return slot;
}

CYmStringTable* GetYmStringTable()
{
    return static_cast<CYmStringTable*>(YmStringTableSlot().instance);
}

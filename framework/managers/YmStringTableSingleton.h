#pragma once

#include "framework/core/YmSingleton.h"
#include "framework/managers/YmStringTable.h"

YmSharedSlot& YmStringTableSlot();

// The shared string table of class T (a CYmStringTable); its Create fills it.
template <typename T>
class CYmStringTableSingleton : public CYmStringTable {
public:
    static bool Acquire()
    {
        return YmAcquireShared<T>(
            YmStringTableSlot(), [](T& table) { return table.Create(); }, [](T&) {});
    }
    static void Release()
    {
        YmReleaseShared<T>(YmStringTableSlot(), [](T&) {});
    }
};

// The current string table, or null.
CYmStringTable* GetYmStringTable();

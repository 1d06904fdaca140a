#pragma once

#include "framework/managers/YmResourceManager.h"

// The editor's skin: the 62 PNG resources of the program, by name.
class CQ4470ResourceManager : public CYmResourceManagerSingleton<CQ4470ResourceManager> {
public:
    static constexpr int32_t kBitmapCount = 62;
    static constexpr int32_t kRowLength = 64;

    const char* GetBitmapTable(int32_t& count, int32_t& rowLength) override;
};

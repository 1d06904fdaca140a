#pragma once

#include "framework/managers/YmStringTable.h"

// The editor's string table: the lists of the text resource "ZT5StringResources.txt".
class CQ4470StringTable : public CYmStringTable {
public:
    static constexpr const char* kResourceType = "STR";
    static constexpr const char* kResourceName = "ZT5StringResources.txt";

    // Loads the text resource into the current table. False when the resource is missing or
    // cannot be parsed; the owner then drops the table and the editor runs without lists.
    bool Create() override;
};

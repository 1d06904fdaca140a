#pragma once

#include "framework/managers/YmClipboardTypeManager.h"

// The editor's clipboard formats: sample, program memory and external-controller blocks.
class CQ4470ClipboardTypeManager : public CYmClipboardTypeManagerSingleton<CQ4470ClipboardTypeManager> {
public:
    bool Initialize() override;
};

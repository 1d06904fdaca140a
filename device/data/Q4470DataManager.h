#pragma once

#include "device/model/YmQ4470DataManager.h"

#include <memory>

// The application's data manager: every object it creates is a CQ4470AllData.
class CQ4470DataManager : public CYmQ4470DataManager {
protected:
    std::unique_ptr<CYmData> NewData() override;
};

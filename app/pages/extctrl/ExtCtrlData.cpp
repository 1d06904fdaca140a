#include "app/pages/extctrl/ExtCtrlData.h"

#include "app/host/Q4470Host.h"
#include "app/layers/PageMessages.h"
#include "device/data/Q4470AllData.h"
#include "device/data/Q4470GlobalData.h"
#include "device/model/YmQ4470DataManager.h"
#include "framework/application/YmAccessors.h"
#include "framework/application/YmMessageManager.h"
#include "framework/core/YmUtilities.h"
#include "framework/managers/YmStringTable.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace extctrl {

CQ4470GlobalData* GlobalDataOf(int32_t dataSetId)
{
    auto* manager = dynamic_cast<CYmQ4470DataManager*>(GetYmDataManager());
    if (manager == nullptr) return nullptr;
    auto* document = dynamic_cast<CQ4470AllData*>(manager->GetData(dataSetId));
    return document != nullptr ? document->GetGlobalData() : nullptr;
}

int32_t GroupOfController(int32_t index)
{
    return index >= 0 && index <= CQ4470GlobalData::kPadController ? kFirstControllerRow + index : 0;
}

int32_t UsablePads(int32_t pattern)
{
    constexpr std::array<int32_t, kPadPatternCount> kUsable{7, 1, 1, 8, 8, 8, 8};
    return kUsable[static_cast<size_t>(std::clamp(pattern, 0, kPadPatternCount - 1))];
}

void SendParameterChanged(CYmMessageManagerListener* sender)
{
    SendMessageToAllPages(sender, CQ4470Host::kGlobalParameterChanged);
}

std::string ListEntry(const char* key, int32_t index)
{
    CYmStringTable* table = GetYmStringTable();
    const char* text = table != nullptr ? table->GetString(key, index) : nullptr;
    return text != nullptr ? std::string(text) : std::string();
}

std::string ControllerCaption(CQ4470GlobalData& data, int32_t index)
{
    const int32_t group = GroupOfController(index);
    auto read = [&](int32_t item) { return data.GetParameter(MakeParameterAddress(group, item)); };
    if (read(kItemEnable) == 0) return "---";
    const bool isSwitch = index <= kLastSwitchController;
    const int32_t assign = isSwitch ? read(kItemAssignType) : 1;
    const int32_t realTime = isSwitch ? read(kItemRealTime) : 0;
    if (realTime != 0) return ListEntry("ExtRealTimeAssign", realTime);
    const int32_t number = read(kItemNumber);
    if (assign != 0) {
        // "#%03d" without the locale.
        std::array<char, 16> digits{};
        auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), number);
        std::string text(digits.data(), error == std::errc() ? end : digits.data());
        if (text.size() < 3 && number >= 0) text.insert(0, 3 - text.size(), '0');
        return "#" + text;
    }
    std::array<char, 16> name{};
    NoteNumberToName(name.data(), number, static_cast<int>(name.size()));
    return name.data();
}

}  // namespace extctrl

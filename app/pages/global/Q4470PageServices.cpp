#include "app/pages/global/Q4470PageServices.h"

#include "app/host/Q4470Host.h"
#include "app/preferences/Q4470PreferencesData.h"
#include "device/data/Q4470AllData.h"
#include "device/messagebox/Q4470MessageBox.h"
#include "device/model/YmQ4470DataManager.h"
#include "framework/application/YmAccessors.h"
#include "framework/dialogs/YmAlert.h"

CQ4470AllData* FindPageDocument(int32_t dataSetId)
{
    auto* manager = dynamic_cast<CYmQ4470DataManager*>(GetYmDataManager());
    if (manager == nullptr) return nullptr;
    return dynamic_cast<CQ4470AllData*>(manager->GetData(dataSetId));
}

CQ4470GlobalData* FindPageGlobalData(int32_t dataSetId)
{
    CQ4470AllData* document = FindPageDocument(dataSetId);
    return document != nullptr ? document->GetGlobalData() : nullptr;
}

bool PageWarnsBeforeTransmit()
{
    CQ4470Host* host = GetHost();
    CQ4470PreferencesData* preferences = host != nullptr ? host->GetPreferences() : nullptr;
    return preferences != nullptr && preferences->GetWarnBeforeTransmit();
}

bool AskPageQuestion(uint32_t index)
{
    CQ4470Host* host = GetHost();
    CYmWindow* owner = host != nullptr ? host->GetMainWindow() : nullptr;
    return CQ4470MessageBox().Show(index, CQ4470MessageBox::kStylePrompt, owner) == CYmAlert::kResultYes;
}

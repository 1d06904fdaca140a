#pragma once

#include <cstdint>

class CQ4470AllData;
class CQ4470GlobalData;

// What the Program Memory and Global pages reach through the host: the document they edit
// (found by its id in the application's data manager) and the questions before a transmit.
// Without a host, a manager or the id, the document is null and every page command does nothing.
CQ4470AllData* FindPageDocument(int32_t dataSetId);
// The document's global block, or null.
CQ4470GlobalData* FindPageGlobalData(int32_t dataSetId);
// The preference "WarnBeforeTransmit"; false without a host or preferences.
bool PageWarnsBeforeTransmit();
// The yes/no question of that message index over the main window; true for Yes.
bool AskPageQuestion(uint32_t index);

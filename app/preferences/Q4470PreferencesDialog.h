#pragma once

#include "framework/dialogs/YmModalDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class CQ4470PreferencesData;

// The modal "Preferences" dialog of the MIDI menu: the input and output port, automatic
// detection, and the warning before transmitting. It ends with 1 for OK (every value stored)
// and -1 for Cancel or the close box (nothing stored).
//
// The port lists are read once, when the dialog opens, and OK stores what the chosen entry showed
// then, so that a port plugged in or out meanwhile cannot shift the stored index.
class CQ4470PreferencesDialog : public CYmModalDialog {
public:
    static constexpr int kInputList = 8000;
    static constexpr int kOutputList = 8001;
    static constexpr int kWarnCheck = 8002;
    static constexpr int kDirectAccessCheck = 8003;
    static constexpr int kOkButton = 8004;
    static constexpr int kCancelButton = 8005;
    static constexpr int kAutoDetectCheck = 8006;

    explicit CQ4470PreferencesDialog(CQ4470PreferencesData* data);

    const char* GetTemplateName() override { return "Preferences"; }
    const char* GetSectionName() override { return "main"; }
    void OnInitDialog(int32_t parameter) override;
    void OnCommand(int id, int notification, int32_t parameter) override;

private:
    struct Port {
        int32_t index;
        std::string name;
    };
    // One direction's list as it was shown: entry 0 is "not used", entry k > 0 is ports[k - 1],
    // and the missing entry (when there is one) shows the saved port that is not connected.
    struct PortList {
        std::vector<Port> ports;
        int missingEntry = -1;
    };

    void FillList(int listId, PortList& list, const char* noneText, bool input);
    void EnableLists(bool enable);
    void StorePort(int listId, const PortList& list, bool input);

    CQ4470PreferencesData* m_data;
    PortList m_inputs;
    PortList m_outputs;
};

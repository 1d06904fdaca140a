/*
 * Shows the preferences in a modal dialog and writes them back on OK. OnInitDialog sets the check
 * boxes and has FillList build each port list, keeping a PortList that records what every entry
 * stands for. OnCommand reacts to the buttons, and on OK StorePort uses that record to turn the
 * selected entry back into a name and index. The two functions therefore depend on the same
 * numbering: entry 0 for no port, then the ports in order, then possibly the saved port that is
 * absent.
 */
#include "app/preferences/Q4470PreferencesDialog.h"

#include "app/preferences/Q4470PreferencesData.h"
#include "device/midi/VokMidi.h"

#include <cstring>

namespace {

// The capacity of a stored name, so that a listed name is read and compared within the same number
// of bytes.
constexpr int kNameLength = CQ4470PreferencesData::kNameCapacity;

bool SameName(const char* a, const char* b)
{
    return std::strncmp(a, b, kNameLength) == 0;
}

}  // namespace

CQ4470PreferencesDialog::CQ4470PreferencesDialog(CQ4470PreferencesData* data) : m_data(data) {}

void CQ4470PreferencesDialog::OnInitDialog(int32_t)
{
    // Without data the lists stay empty and the boxes unset; OK then closes the dialog without
    // storing.
    if (m_data == nullptr) return;
    SetItemCheck(kWarnCheck, m_data->GetWarnBeforeTransmit());
    SetItemCheck(kDirectAccessCheck, m_data->GetUseDirectAccess());
    FillList(kInputList, m_inputs, "Not use MIDI In port", true);
    FillList(kOutputList, m_outputs, "Not use MIDI Out port", false);
    if (m_data->GetMidiDeviceAutoDetect()) {
        EnableLists(false);
        SetItemCheck(kAutoDetectCheck, true);
    } else {
        EnableLists(true);
        SetItemFocus(kInputList);
    }
}

void CQ4470PreferencesDialog::FillList(int listId, PortList& list, const char* noneText, bool input)
{
    // Starting afresh also resets missingEntry to -1, so no entry from an earlier filling is taken
    // for the absent port.
    list = PortList{};
    ResetCombo(listId);
    AddComboString(listId, noneText);

    const int32_t count = input ? CVokMidi::GetMidiInDeviceCount() : CVokMidi::GetMidiOutDeviceCount();
    for (int32_t index = 0; index < count; ++index) {
        char name[kNameLength] = {};
        const bool read = input ? CVokMidi::GetMidiInDeviceName(index, name, kNameLength)
                                : CVokMidi::GetMidiOutDeviceName(index, name, kNameLength);
        if (!read) continue;  // a device without a readable name is not offered
        // The device index is kept with the name because skipped devices make list positions and
        // device indexes differ.
        list.ports.push_back(Port{index, name});
        AddComboString(listId, name);
    }

    const char* savedName = input ? m_data->GetMidiInDeviceName() : m_data->GetMidiOutDeviceName();
    const int32_t savedIndex = input ? m_data->GetMidiInDeviceIndex() : m_data->GetMidiOutDeviceIndex();
    int selected = 0;
    // An empty saved name means no port was chosen, which leaves entry 0 selected.
    if (savedName[0] != '\0') {
        selected = -1;
        // Names can repeat, so the saved index breaks the tie. With ports of the same name at
        // device indexes 0 and 2 and a saved index of 2, the first match selects entry 1 and the
        // second replaces it with entry 2. If neither index matches, entry 1 stays.
        for (size_t k = 0; k < list.ports.size(); ++k) {
            if (!SameName(list.ports[k].name.c_str(), savedName)) continue;
            // The first of the name, unless a later one also has the saved index.
            if (selected < 0 || list.ports[k].index == savedIndex) selected = static_cast<int>(k) + 1;
        }
        // The absent port gets an entry of its own, so the user sees the saved choice and OK can
        // leave it unchanged.
        if (selected < 0) {
            const std::string missing = std::string(savedName) + " (Not Connected)";
            selected = AddComboString(listId, missing.c_str());
            list.missingEntry = selected;
        }
    }
    SetComboSelection(listId, selected);
}

void CQ4470PreferencesDialog::EnableLists(bool enable)
{
    EnableItem(kInputList, enable);
    EnableItem(kOutputList, enable);
}

void CQ4470PreferencesDialog::OnCommand(int id, int, int32_t)
{
    switch (id) {
    case kAutoDetectCheck:
        // Only enables or disables the lists; their selections stay for OK to read.
        EnableLists(!IsItemChecked(kAutoDetectCheck));
        return;
    case kCancelButton:
        EndModal(-1);
        return;
    case kOkButton:
        if (m_data != nullptr) {
            m_data->SetWarnBeforeTransmit(IsItemChecked(kWarnCheck));
            m_data->SetUseDirectAccess(IsItemChecked(kDirectAccessCheck));
            m_data->SetMidiDeviceAutoDetect(IsItemChecked(kAutoDetectCheck));
            // The ports are stored even when automatic detection is on, so the manual choice is
            // there when detection is turned off.
            StorePort(kInputList, m_inputs, true);
            StorePort(kOutputList, m_outputs, false);
        }
        EndModal(1);
        return;
    default:
        return;
    }
}

void CQ4470PreferencesDialog::StorePort(int listId, const PortList& list, bool input)
{
    const int entry = GetComboSelection(listId);
    const Port* port = nullptr;
    // Entry k maps to ports[k - 1], so the range test must pass before the subtraction. The absent
    // port's entry is excluded by its number.
    if (entry > 0 && entry != list.missingEntry && static_cast<size_t>(entry) <= list.ports.size()) {
        port = &list.ports[static_cast<size_t>(entry) - 1];
    } else if (entry != 0) {
        return;  // the saved port that is not connected, or nothing chosen: kept as it was
    }
    // Entry 0 stores an empty name with kNoDevice, which FillList reads as no port the next time
    // the dialog opens.
    const char* name = port != nullptr ? port->name.c_str() : "";
    const int32_t index = port != nullptr ? port->index : CQ4470PreferencesData::kNoDevice;
    if (input) {
        m_data->SetMidiInDeviceName(name);
        m_data->SetMidiInDeviceIndex(index);
    } else {
        m_data->SetMidiOutDeviceName(name);
        m_data->SetMidiOutDeviceIndex(index);
    }
}

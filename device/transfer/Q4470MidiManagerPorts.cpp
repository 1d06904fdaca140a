// Port selection of the MIDI manager: the chosen pair, or the pair that detection finds.
#include "device/exceptions/Q4470MidiException.h"
#include "device/midi/VokMidi.h"
#include "device/transfer/Q4470MidiManager.h"
#include "device/transfer/Q4470MidiPortScanner.h"
#include "device/transfer/Q4470MidiPortSettings.h"
#include "device/transfer/Q4470TransferHost.h"

namespace {

// Null counts as empty too, so names from the settings can be tested here before they are assigned
// to a std::string, which must not be given a null pointer.
bool IsEmpty(const char* name)
{
    return name == nullptr || name[0] == '\0';
}

}  // namespace

// With automatic detection on, no chosen pair is needed, because OpenPorts can scan for one.
// Otherwise both directions need an index other than -2 and a name. A missing host or missing
// settings also gives false, and OpenPorts relies on that when it dereferences both without
// testing them again.
bool CQ4470MidiManager::IsPortConfigured() const
{
    const CQ4470MidiPortSettings* settings = m_host != nullptr ? m_host->GetMidiPortSettings() : nullptr;
    if (settings == nullptr) return false;
    if (settings->GetMidiDeviceAutoDetect()) return true;
    return settings->GetMidiInDeviceIndex() != CQ4470MidiPortSettings::kNoDevice &&
           settings->GetMidiOutDeviceIndex() != CQ4470MidiPortSettings::kNoDevice &&
           !IsEmpty(settings->GetMidiInDeviceName()) && !IsEmpty(settings->GetMidiOutDeviceName());
}

bool CQ4470MidiManager::ArePortsOpen() const
{
    return m_port && m_port->IsMidiInOpen() && m_port->IsMidiOutOpen();
}

// Each direction is tested separately, so this also cleans up after an OpenPorts that opened the
// input and then failed on the output.
void CQ4470MidiManager::ClosePorts()
{
    if (!m_port) return;
    if (m_port->IsMidiInOpen()) m_port->MidiInClose();
    if (m_port->IsMidiOutOpen()) m_port->MidiOutClose();
}

// The current input is closed before anything else is checked, so after a false result no input is
// open, not even the earlier one. Choosing no device counts as success and simply leaves the input
// closed. The port object must already exist.
bool CQ4470MidiManager::MidiInOpenByNameAndIndex(const char* name, int32_t index)
{
    if (m_port->IsMidiInOpen()) m_port->MidiInClose();
    if (IsEmpty(name) || index == CQ4470MidiPortSettings::kNoDevice) return true;
    if (CVokMidi::GetMidiInDeviceCount() <= 0) return false;
    // The saved index is not opened directly. The lookup takes name and index together and yields
    // the device number to open; a negative number means no match and is refused.
    const int32_t device = CVokMidi::FindMidiInDevice(name, index);
    return device >= 0 && m_port->MidiInOpen(device);
}

// Follows the same rules as the input side and leaves the input untouched.
bool CQ4470MidiManager::MidiOutOpenByNameAndIndex(const char* name, int32_t index)
{
    if (m_port->IsMidiOutOpen()) m_port->MidiOutClose();
    if (IsEmpty(name) || index == CQ4470MidiPortSettings::kNoDevice) return true;
    if (CVokMidi::GetMidiOutDeviceCount() <= 0) return false;
    const int32_t device = CVokMidi::FindMidiOutDevice(name, index);
    return device >= 0 && m_port->MidiOutOpen(device);
}

// One scan finds both halves of the pair, but a call returns only one. Call mode 0 first, which
// scans and returns the input, then mode 1, which reads the output from the cache without scanning
// again.
void CQ4470MidiManager::FindDevice(int32_t mode, std::string& name, int32_t& index)
{
    name.clear();
    index = CQ4470MidiPortSettings::kNoDevice;
    if (mode == 1) {
        // The cache marks "nothing found" with -1, while the caller gets the kNoDevice (-2) set
        // above.
        if (m_cachedOutIndex == -1) return;
        name = m_cachedOutName;
        index = m_cachedOutIndex;
        return;
    }
    CQ4470MidiScanResult result;
    bool found = false;
    {
        CQ4470MidiPortScanner scanner(MainWindow(), kScanReplyMs);
        found = scanner.Scan(result);
    }
    // A failed scan also wipes the cache, so that a following mode 1 call cannot return the output
    // of an older scan.
    if (!found) {
        m_cachedInIndex = -1;
        m_cachedOutIndex = -1;
        m_cachedInName.clear();
        m_cachedOutName.clear();
        return;
    }
    m_cachedInIndex = result.inIndex;
    m_cachedInName = result.inName;
    m_cachedOutIndex = result.outIndex;
    m_cachedOutName = result.outName;
    name = result.inName;
    index = result.inIndex;
}

// The pair comes from one of three places: the user's choice, an earlier detection kept in the
// settings, or a new scan. Only the last one takes noticeable time and shows a dialog.
bool CQ4470MidiManager::OpenPorts()
{
    if (!IsPortConfigured()) throw CQ4470MidiException(CQ4470MidiException::kNoPortConfigured);
    CQ4470MidiPortSettings& settings = *m_host->GetMidiPortSettings();

    std::string inName;
    std::string outName;
    int32_t inIndex = CQ4470MidiPortSettings::kNoDevice;
    int32_t outIndex = CQ4470MidiPortSettings::kNoDevice;
    // Remembered for ForgetDetectedPair, which must not act when the user chose the pair.
    m_usedDetectedPair = settings.GetMidiDeviceAutoDetect();
    if (m_usedDetectedPair) {
        const bool detected = settings.GetDetectedMidiInDeviceIndex() != CQ4470MidiPortSettings::kNoDevice &&
                              settings.GetDetectedMidiOutDeviceIndex() != CQ4470MidiPortSettings::kNoDevice &&
                              !IsEmpty(settings.GetDetectedMidiInDeviceName()) &&
                              !IsEmpty(settings.GetDetectedMidiOutDeviceName());
        if (detected) {
            inName = settings.GetDetectedMidiInDeviceName();
            inIndex = settings.GetDetectedMidiInDeviceIndex();
            outName = settings.GetDetectedMidiOutDeviceName();
            outIndex = settings.GetDetectedMidiOutDeviceIndex();
        } else {
            FindDevice(0, inName, inIndex);
            FindDevice(1, outName, outIndex);
            // Tested before anything is saved, so a failed scan never writes half a pair into the
            // settings.
            if (inIndex == CQ4470MidiPortSettings::kNoDevice || outIndex == CQ4470MidiPortSettings::kNoDevice ||
                inName.empty() || outName.empty()) {
                throw CQ4470MidiException(CQ4470MidiException::kUnitNotFound);
            }
            // Saving the pair lets the next OpenPorts skip the scan.
            settings.SetDetectedMidiInDeviceName(inName.c_str());
            settings.SetDetectedMidiInDeviceIndex(inIndex);
            settings.SetDetectedMidiOutDeviceName(outName.c_str());
            settings.SetDetectedMidiOutDeviceIndex(outIndex);
        }
    } else {
        inName = settings.GetMidiInDeviceName();
        inIndex = settings.GetMidiInDeviceIndex();
        outName = settings.GetMidiOutDeviceName();
        outIndex = settings.GetMidiOutDeviceIndex();
    }
    // The maker's driver has no counterpart here: class-compliant devices use the kernel's.
    if (!MidiInOpenByNameAndIndex(inName.c_str(), inIndex)) return false;
    // Reached only with the input open. If the output fails, the input stays open until ClosePorts
    // is called.
    return MidiOutOpenByNameAndIndex(outName.c_str(), outIndex);
}

// After an open failure or an inquiry that nobody answered, the detected pair is no longer
// trusted: the next transfer scans again, so that a unit unplugged and plugged in elsewhere is
// found without restarting.
void CQ4470MidiManager::ForgetDetectedPair()
{
    // Does nothing if the last OpenPorts used the pair chosen by the user.
    if (!m_usedDetectedPair || m_host == nullptr || m_host->GetMidiPortSettings() == nullptr) return;
    CQ4470MidiPortSettings& settings = *m_host->GetMidiPortSettings();
    settings.SetDetectedMidiInDeviceName("");
    settings.SetDetectedMidiInDeviceIndex(-1);
    settings.SetDetectedMidiOutDeviceName("");
    settings.SetDetectedMidiOutDeviceIndex(-1);
    m_cachedInIndex = -1;
    m_cachedOutIndex = -1;
    m_cachedInName.clear();
    m_cachedOutName.clear();
}

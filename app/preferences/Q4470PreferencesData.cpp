#include "app/preferences/Q4470PreferencesData.h"

#include "native/core/Utf8.h"
#include "platform/VokPreferences.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

std::string CQ4470PreferencesData::DefaultPath()
{
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : "") + "/.config";
    }
    return base + "/Tolv/ZT5+ Editor/preferences.conf";
}

CQ4470PreferencesData::CQ4470PreferencesData() : CQ4470PreferencesData(DefaultPath()) {}

CQ4470PreferencesData::CQ4470PreferencesData(std::string path) : m_path(std::move(path))
{
    SetName("PreferencesData");
}

CQ4470PreferencesData::~CQ4470PreferencesData() = default;

int32_t CQ4470PreferencesData::ValidateAudioBufferSize(int32_t bytes)
{
    if (bytes <= 0) return kDefaultAudioBufferSize;
    const int32_t kept = std::clamp(bytes, kMinAudioBufferSize, kMaxAudioBufferSize);
    return kept - kept % kAudioFrameSize;
}

bool CQ4470PreferencesData::OpenKey()
{
    if (!m_registry) m_registry = std::make_unique<CVokPreferences>();
    return m_registry->Open(m_path.c_str());
}

void CQ4470PreferencesData::CloseKey()
{
    if (m_registry) m_registry->Close();
}

void CQ4470PreferencesData::Load()
{
    OpenKey();  // a file that cannot be opened leaves every value at its default
    CVokPreferences& key = *m_registry;
    m_warnBeforeTransmit = ReadBool(kWarnBeforeTransmit, true);
    m_directAccess = ReadBool(kUseDirectAccess, false);
    m_windowX = key.ReadInt(kMainWindowX, kDefaultWindowPosition);
    m_windowY = key.ReadInt(kMainWindowY, kDefaultWindowPosition);
    m_audioBufferSize = ValidateAudioBufferSize(key.ReadInt(kAudioBufferSize, kDefaultAudioBufferSize));
    m_autoDetect = ReadBool(kMidiDeviceAutoDetect, true);
    key.ReadString(kMidiInDeviceName, m_inName, kNameCapacity, "");
    m_inIndex = key.ReadInt(kMidiInDeviceIndex, kNoDevice);
    key.ReadString(kMidiOutDeviceName, m_outName, kNameCapacity, "");
    m_outIndex = key.ReadInt(kMidiOutDeviceIndex, kNoDevice);
    CloseKey();

    m_detectedInIndex = -1;
    m_detectedOutIndex = -1;
    m_detectedInName[0] = '\0';
    m_detectedOutName[0] = '\0';
}

bool CQ4470PreferencesData::ReadBool(const char* name, bool defaultValue)
{
    return m_registry->ReadInt(name, defaultValue ? 1 : 0) != 0;
}

void CQ4470PreferencesData::WriteInt(const char* name, int32_t value)
{
    if (OpenKey()) m_registry->WriteInt(name, value);
    CloseKey();
}

void CQ4470PreferencesData::WriteBool(const char* name, bool on)
{
    WriteInt(name, on ? 1 : 0);
}

void CQ4470PreferencesData::WriteString(const char* name, const char* text)
{
    if (OpenKey()) m_registry->WriteString(name, text);
    CloseKey();
}

void CQ4470PreferencesData::CopyName(char* field, const char* name)
{
    const std::string_view kept = native::Utf8PrefixBytes(name != nullptr ? name : "", kNameCapacity - 1);
    std::memcpy(field, kept.data(), kept.size());
    std::memset(field + kept.size(), 0, kNameCapacity - kept.size());
}

void CQ4470PreferencesData::SetWarnBeforeTransmit(bool on)
{
    m_warnBeforeTransmit = on;
    WriteBool(kWarnBeforeTransmit, on);
}

void CQ4470PreferencesData::SetUseDirectAccess(bool on)
{
    m_directAccess = on;
    WriteBool(kUseDirectAccess, on);
}

void CQ4470PreferencesData::SetWindowX(int32_t x)
{
    m_windowX = x;
    WriteInt(kMainWindowX, x);
}

void CQ4470PreferencesData::SetWindowY(int32_t y)
{
    m_windowY = y;
    WriteInt(kMainWindowY, y);
}

void CQ4470PreferencesData::SetMidiDeviceAutoDetect(bool on)
{
    m_autoDetect = on;
    WriteBool(kMidiDeviceAutoDetect, on);
}

void CQ4470PreferencesData::SetMidiInDeviceName(const char* name)
{
    CopyName(m_inName, name);
    WriteString(kMidiInDeviceName, m_inName);
}

void CQ4470PreferencesData::SetMidiInDeviceIndex(int32_t index)
{
    m_inIndex = index;
    WriteInt(kMidiInDeviceIndex, index);
}

void CQ4470PreferencesData::SetMidiOutDeviceName(const char* name)
{
    CopyName(m_outName, name);
    WriteString(kMidiOutDeviceName, m_outName);
}

void CQ4470PreferencesData::SetMidiOutDeviceIndex(int32_t index)
{
    m_outIndex = index;
    WriteInt(kMidiOutDeviceIndex, index);
}

void CQ4470PreferencesData::SetDetectedMidiInDeviceName(const char* name)
{
    CopyName(m_detectedInName, name);
}

void CQ4470PreferencesData::SetDetectedMidiOutDeviceName(const char* name)
{
    CopyName(m_detectedOutName, name);
}

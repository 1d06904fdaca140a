#pragma once

#include "device/transfer/Q4470MidiPortSettings.h"
#include "framework/core/YmObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CVokPreferences;

// The editor's preferences: warnings before transmitting, the MIDI port pair (chosen by device
// name and index, or found automatically), the main window's position, the preview's buffer size
// and the hidden direct-access option. One table of fields in the source (key, member of Values,
// default, range) drives the defaults, Load and the setters: Load reads every row once; each
// setter stores its row's value and writes it at once. The pair found by automatic detection
// lives for this run only and is never stored.
class CQ4470PreferencesData : public CYmObject, public CQ4470MidiPortSettings {
public:
    static constexpr int kNameCapacity = 256;  // 255 bytes and a terminator

    // The value names, kept as stored files have them ("Deviec" included).
    static constexpr const char* kWarnBeforeTransmit = "WarnBeforeTransmit";
    static constexpr const char* kUseDirectAccess = "UseDirectAccess";
    static constexpr const char* kMainWindowX = "MainWindow-X";
    static constexpr const char* kMainWindowY = "MainWindow-Y";
    static constexpr const char* kAudioBufferSize = "AudioBufferSize";
    static constexpr const char* kMidiDeviceAutoDetect = "MidiDeviceAutoDetect";
    static constexpr const char* kMidiInDeviceName = "MidiInDeviecName";
    static constexpr const char* kMidiInDeviceIndex = "MidiInDeviceIndex";
    static constexpr const char* kMidiOutDeviceName = "MidiOutDeviceName";
    static constexpr const char* kMidiOutDeviceIndex = "MidiOutDeviceIndex";

    static constexpr int32_t kDefaultWindowPosition = 50;
    static constexpr int32_t kDefaultAudioBufferSize = 8192;
    // The preview's buffers hold whole 16-bit stereo frames, between these sizes.
    static constexpr int32_t kAudioFrameSize = 4;
    static constexpr int32_t kMinAudioBufferSize = 1024;
    static constexpr int32_t kMaxAudioBufferSize = 1 << 20;

    using Name = std::array<char, kNameCapacity>;
    // The stored values: the table of fields gives each its key and its default.
    struct Values {
        bool warnBeforeTransmit = false;
        bool directAccess = false;
        int32_t windowX = 0;
        int32_t windowY = 0;
        int32_t audioBufferSize = 0;
        bool autoDetect = false;
        Name inName = {};
        int32_t inIndex = 0;
        Name outName = {};
        int32_t outIndex = 0;
    };

    // The key file's place: "<config>/Tolv/ZT5+ Editor/preferences.conf", where <config> is
    // $XDG_CONFIG_HOME, else $HOME/.config.
    static std::string DefaultPath();

    // Defaults until Load; the file is the one at DefaultPath unless a path is given.
    CQ4470PreferencesData();
    explicit CQ4470PreferencesData(std::string path);
    ~CQ4470PreferencesData() override;

    // Reads every value, taking its default where it is missing, too long or unreadable, and
    // creates the file when there is none. Clears the detected pair.
    void Load();
    const std::string& GetPath() const { return m_path; }

    int32_t GetWindowX() const { return m_values.windowX; }
    int32_t GetWindowY() const { return m_values.windowY; }
    bool GetMidiDeviceAutoDetect() const override { return m_values.autoDetect; }
    const char* GetMidiInDeviceName() const override { return m_values.inName.data(); }
    int32_t GetMidiInDeviceIndex() const override { return m_values.inIndex; }
    const char* GetMidiOutDeviceName() const override { return m_values.outName.data(); }
    int32_t GetMidiOutDeviceIndex() const override { return m_values.outIndex; }
    bool GetUseDirectAccess() const { return m_values.directAccess; }
    bool GetWarnBeforeTransmit() const { return m_values.warnBeforeTransmit; }
    int32_t GetAudioBufferSize() const { return m_values.audioBufferSize; }
    const char* GetDetectedMidiInDeviceName() const override { return m_detectedInName.data(); }
    int32_t GetDetectedMidiInDeviceIndex() const override { return m_detectedInIndex; }
    const char* GetDetectedMidiOutDeviceName() const override { return m_detectedOutName.data(); }
    int32_t GetDetectedMidiOutDeviceIndex() const override { return m_detectedOutIndex; }

    // Each stores the field and writes its value to the file.
    void SetWarnBeforeTransmit(bool on);
    void SetUseDirectAccess(bool on);
    void SetWindowX(int32_t x);
    void SetWindowY(int32_t y);
    void SetMidiDeviceAutoDetect(bool on);
    void SetMidiInDeviceName(const char* name);
    void SetMidiInDeviceIndex(int32_t index);
    void SetMidiOutDeviceName(const char* name);
    void SetMidiOutDeviceIndex(int32_t index);

    // The detected pair, kept in memory only.
    void SetDetectedMidiInDeviceName(const char* name) override;
    void SetDetectedMidiInDeviceIndex(int32_t index) override { m_detectedInIndex = index; }
    void SetDetectedMidiOutDeviceName(const char* name) override;
    void SetDetectedMidiOutDeviceIndex(int32_t index) override { m_detectedOutIndex = index; }

    // A stored buffer size made usable: 0 or less (or unreadable) gives the default, others are
    // kept within the limits and rounded down to whole frames.
    static int32_t ValidateAudioBufferSize(int32_t bytes);

private:
    bool OpenKey();
    void CloseKey();
    // Stores the value in the row's member and writes the row to the file at once.
    template <typename Row, typename Value>
    void Store(const Row& row, const Value& value);

    Values m_values;
    std::unique_ptr<CVokPreferences> m_registry;
    Name m_detectedInName = {};
    int32_t m_detectedInIndex = -1;
    Name m_detectedOutName = {};
    int32_t m_detectedOutIndex = -1;

    std::string m_path;
};

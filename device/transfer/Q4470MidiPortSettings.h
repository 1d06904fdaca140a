#pragma once

#include <cstdint>

// The MIDI port settings that transfers read from the editor's preferences: the chosen pair by
// device name and index (-2 for none), whether the pair is found automatically, and the pair
// found by the last detection of this run, which is never stored.
class CQ4470MidiPortSettings {
public:
    static constexpr int32_t kNoDevice = -2;

    virtual ~CQ4470MidiPortSettings() = default;

    virtual bool GetMidiDeviceAutoDetect() const = 0;
    virtual const char* GetMidiInDeviceName() const = 0;
    virtual int32_t GetMidiInDeviceIndex() const = 0;
    virtual const char* GetMidiOutDeviceName() const = 0;
    virtual int32_t GetMidiOutDeviceIndex() const = 0;

    virtual const char* GetDetectedMidiInDeviceName() const = 0;
    virtual int32_t GetDetectedMidiInDeviceIndex() const = 0;
    virtual const char* GetDetectedMidiOutDeviceName() const = 0;
    virtual int32_t GetDetectedMidiOutDeviceIndex() const = 0;
    virtual void SetDetectedMidiInDeviceName(const char* name) = 0;
    virtual void SetDetectedMidiInDeviceIndex(int32_t index) = 0;
    virtual void SetDetectedMidiOutDeviceName(const char* name) = 0;
    virtual void SetDetectedMidiOutDeviceIndex(int32_t index) = 0;
};

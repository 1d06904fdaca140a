/*
 * Keeps the preferences in memory and mirrors them to a key file, with one constexpr table saying
 * how each value is stored. The constructor fills in the defaults from that table and Load
 * replaces them with what the file holds. A setter finds its row at compile time and passes it to
 * Store, which changes the memory copy and then writes that one row. The overloads of Assign,
 * ApplyDefault, Read and Write are picked by row type, so a new kind of value needs one of each.
 * The detected MIDI pair bypasses the table and stays out of the file.
 */
#include "app/preferences/Q4470PreferencesData.h"

#include "native/core/Utf8.h"
#include "platform/VokPreferences.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <variant>

namespace {

using Prefs = CQ4470PreferencesData;
using Values = Prefs::Values;
using Name = Prefs::Name;

// A value stored as 1 or 0; any other number reads as on.
struct FlagField {
    const char* key;
    // A pointer to member, so that one function can serve every flag whichever Values object it is
    // given.
    bool Values::*member;
    bool fallback;
};

// A 32-bit number. `keep` makes a stored number usable; without it every number is.
struct NumberField {
    const char* key;
    int32_t Values::*member;
    int32_t fallback;
    int32_t (*keep)(int32_t) = nullptr;
};

// A device name of at most 255 bytes; a longer stored one reads as the default.
struct NameField {
    const char* key;
    Name Values::*member;
    const char* fallback;
};

using Field = std::variant<FlagField, NumberField, NameField>;

// Every stored value: the key stored files have it under, its member, its default and its range.
constexpr Field kFields[] = {
    FlagField{Prefs::kWarnBeforeTransmit, &Values::warnBeforeTransmit, true},
    FlagField{Prefs::kUseDirectAccess, &Values::directAccess, false},
    NumberField{Prefs::kMainWindowX, &Values::windowX, Prefs::kDefaultWindowPosition},
    NumberField{Prefs::kMainWindowY, &Values::windowY, Prefs::kDefaultWindowPosition},
    NumberField{Prefs::kAudioBufferSize, &Values::audioBufferSize, Prefs::kDefaultAudioBufferSize,
                &Prefs::ValidateAudioBufferSize},
    FlagField{Prefs::kMidiDeviceAutoDetect, &Values::autoDetect, true},
    NameField{Prefs::kMidiInDeviceName, &Values::inName, ""},
    NumberField{Prefs::kMidiInDeviceIndex, &Values::inIndex, Prefs::kNoDevice},
    NameField{Prefs::kMidiOutDeviceName, &Values::outName, ""},
    NumberField{Prefs::kMidiOutDeviceIndex, &Values::outIndex, Prefs::kNoDevice},
};

// Searches the table for the row that has both the wanted row type and this member. get_if gives
// null for rows of another kind, which are passed over. Since kRowOf is constexpr, reaching the
// throw is a compile error and not a runtime exception.
template <typename Row, typename Member>
constexpr const Row& FindRow(Member Values::*member)
{
    for (const Field& field : kFields) {
        const Row* row = std::get_if<Row>(&field);
        if (row != nullptr && row->member == member) return *row;
    }
    throw "a stored value without its row";  // at compile time: the setter does not compile
}

constexpr const FlagField& RowFor(bool Values::*member)
{
    return FindRow<FlagField>(member);
}

constexpr const NumberField& RowFor(int32_t Values::*member)
{
    return FindRow<NumberField>(member);
}

constexpr const NameField& RowFor(Name Values::*member)
{
    return FindRow<NameField>(member);
}

// The row of a member, found while compiling.
template <auto member>
constexpr const auto& kRowOf = RowFor(member);

// At most 255 bytes of whole characters, the rest of the field zeroed.
void CopyName(Name& field, const char* name)
{
    // One byte is held back for the terminator, and a null name counts as an empty one.
    const std::string_view kept = native::Utf8PrefixBytes(name != nullptr ? name : "", field.size() - 1);
    std::memcpy(field.data(), kept.data(), kept.size());
    // Clearing the whole tail supplies the terminator and removes what a longer earlier name left
    // behind.
    std::memset(field.data() + kept.size(), 0, field.size() - kept.size());
}

void Assign(Values& values, const FlagField& row, bool on)
{
    values.*row.member = on;
}

// The number is taken as given: the row's keep function is applied in Read only, so a setter for a
// row with a range would have to apply it itself.
void Assign(Values& values, const NumberField& row, int32_t number)
{
    values.*row.member = number;
}

void Assign(Values& values, const NameField& row, const char* name)
{
    CopyName(values.*row.member, name);
}

void ApplyDefault(Values& values, const FlagField& row)
{
    Assign(values, row, row.fallback);
}

void ApplyDefault(Values& values, const NumberField& row)
{
    Assign(values, row, row.fallback);
}

void ApplyDefault(Values& values, const NameField& row)
{
    Assign(values, row, row.fallback);
}

// The default travels as 1 or 0 because flags are stored as integers.
void Read(CVokPreferences& key, Values& values, const FlagField& row)
{
    values.*row.member = key.ReadInt(row.key, row.fallback ? 1 : 0) != 0;
}

void Read(CVokPreferences& key, Values& values, const NumberField& row)
{
    const int32_t stored = key.ReadInt(row.key, row.fallback);
    // keep runs on whatever ReadInt returns, the default included, so a keep function must accept
    // its own row's default.
    values.*row.member = row.keep != nullptr ? row.keep(stored) : stored;
}

void Read(CVokPreferences& key, Values& values, const NameField& row)
{
    Name& field = values.*row.member;
    // The text is read straight into the member, with the full field size as its capacity, so
    // CopyName is not involved here.
    key.ReadString(row.key, field.data(), static_cast<uint32_t>(field.size()), row.fallback);
}

void Write(CVokPreferences& key, const Values& values, const FlagField& row)
{
    key.WriteInt(row.key, values.*row.member ? 1 : 0);
}

void Write(CVokPreferences& key, const Values& values, const NumberField& row)
{
    key.WriteInt(row.key, values.*row.member);
}

void Write(CVokPreferences& key, const Values& values, const NameField& row)
{
    key.WriteString(row.key, (values.*row.member).data());
}

}  // namespace

std::string CQ4470PreferencesData::DefaultPath()
{
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME is used; an unset, empty or relative one falls through to
    // HOME.
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        // Without HOME the base becomes "/.config", directly under the root.
        base = std::string(home != nullptr ? home : "") + "/.config";
    }
    return base + "/Tolv/ZT5+ Editor/preferences.conf";
}

CQ4470PreferencesData::CQ4470PreferencesData() : CQ4470PreferencesData(DefaultPath()) {}

// Only remembers the path and applies the defaults; the file is not opened until Load or a setter
// runs.
CQ4470PreferencesData::CQ4470PreferencesData(std::string path) : m_path(std::move(path))
{
    SetName("PreferencesData");
    for (const Field& field : kFields) std::visit([this](const auto& row) { ApplyDefault(m_values, row); }, field);
}

CQ4470PreferencesData::~CQ4470PreferencesData() = default;

// Clamping comes first and rounding second. Both limits are multiples of the frame size, so
// rounding down cannot fall below the minimum. For example, 500 gives 1024, 5001 gives 5000, and 0
// gives the default of 8192.
int32_t CQ4470PreferencesData::ValidateAudioBufferSize(int32_t bytes)
{
    if (bytes <= 0) return kDefaultAudioBufferSize;
    const int32_t kept = std::clamp(bytes, kMinAudioBufferSize, kMaxAudioBufferSize);
    return kept - kept % kAudioFrameSize;
}

bool CQ4470PreferencesData::OpenKey()
{
    // The key object is made on first use and then reused, each open being paired with a CloseKey.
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
    for (const Field& field : kFields) {
        // OpenKey creates m_registry before it tries the file, so the pointer is valid here even
        // when opening failed.
        std::visit([this](const auto& row) { Read(*m_registry, m_values, row); }, field);
    }
    CloseKey();

    // A pair detected earlier does not outlive a reload. Ending the names at their first byte is
    // enough, since the getters hand them out as C strings.
    m_detectedInIndex = -1;
    m_detectedOutIndex = -1;
    m_detectedInName[0] = '\0';
    m_detectedOutName[0] = '\0';
}

template <typename Row, typename Value>
void CQ4470PreferencesData::Store(const Row& row, const Value& value)
{
    // Memory changes first, so the new value holds for this run even if the file cannot be opened.
    // Write then takes it from m_values, which means a long name reaches the file as CopyName
    // shortened it.
    Assign(m_values, row, value);
    if (OpenKey()) Write(*m_registry, m_values, row);
    CloseKey();
}

void CQ4470PreferencesData::SetWarnBeforeTransmit(bool on)
{
    // kRowOf ties the setter to its table row while compiling, so key and member cannot drift
    // apart.
    Store(kRowOf<&Values::warnBeforeTransmit>, on);
}

void CQ4470PreferencesData::SetUseDirectAccess(bool on)
{
    Store(kRowOf<&Values::directAccess>, on);
}

void CQ4470PreferencesData::SetWindowX(int32_t x)
{
    Store(kRowOf<&Values::windowX>, x);
}

void CQ4470PreferencesData::SetWindowY(int32_t y)
{
    Store(kRowOf<&Values::windowY>, y);
}

void CQ4470PreferencesData::SetMidiDeviceAutoDetect(bool on)
{
    Store(kRowOf<&Values::autoDetect>, on);
}

// Stores the name alone. The index has its own setter, and each call opens and closes the file, so
// a caller changing the port must make both.
void CQ4470PreferencesData::SetMidiInDeviceName(const char* name)
{
    Store(kRowOf<&Values::inName>, name);
}

void CQ4470PreferencesData::SetMidiInDeviceIndex(int32_t index)
{
    Store(kRowOf<&Values::inIndex>, index);
}

void CQ4470PreferencesData::SetMidiOutDeviceName(const char* name)
{
    Store(kRowOf<&Values::outName>, name);
}

void CQ4470PreferencesData::SetMidiOutDeviceIndex(int32_t index)
{
    Store(kRowOf<&Values::outIndex>, index);
}

// Goes through CopyName directly and not through Store, which gives the same 255-byte limit
// without touching the file.
void CQ4470PreferencesData::SetDetectedMidiInDeviceName(const char* name)
{
    CopyName(m_detectedInName, name);
}

void CQ4470PreferencesData::SetDetectedMidiOutDeviceName(const char* name)
{
    CopyName(m_detectedOutName, name);
}

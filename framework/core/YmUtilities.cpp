/*
 * Stateless helpers for numbers, MIDI values, paths, fixed-width text, time and files, plus one
 * process-wide integer and text behind a mutex. The fixed-width functions that trim share
 * RemoveTrailingSpaces, and those that terminate write at index count, so their buffers need count
 * + 1 bytes.
 */
#include "framework/core/YmUtilities.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

// The upper bound is applied last and wins if the bounds are crossed: Clamp(5, 10, 3) gives 3.
int Clamp(int value, int low, int high)
{
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

// A NaN fails both comparisons and comes back unchanged.
double ClampDouble(double value, double low, double high)
{
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

int MaxInt(int a, int b) { return a > b ? a : b; }
int MinInt(int a, int b) { return a < b ? a : b; }
double MaxDouble(double a, double b) { return a > b ? a : b; }
double MinDouble(double a, double b) { return a < b ? a : b; }
bool InRange(int value, int low, int high) { return low <= value && value <= high; }

int ByteSwap16(int value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    // 0x1234 gives 0x123412, whose low 16 bits are the swapped 0x3412.
    return static_cast<int>((bits << 8) | ((bits >> 8) & 0xFFu));
}

int ByteSwap32(int value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    return static_cast<int>((bits >> 24) | ((bits >> 8) & 0xFF00u) | ((bits << 8) & 0xFF0000u) | (bits << 24));
}

int SevenBitPackedSize(int n)
{
    const int rest = n % 7;
    // Each group of up to 7 bytes costs one extra byte: n = 10 gives 8 for the first 7 and 3 + 1
    // for the rest, 12 in all.
    return n / 7 * 8 + (rest != 0 ? rest + 1 : 0);
}

int NoteNumberToName(char* buffer, int note, int bufferSize)
{
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    if (buffer == nullptr || bufferSize <= 0) return -1;
    if (note < 0 || note > 127) {
        buffer[0] = '\0';
        return -1;
    }
    // Note 61 gives index 1 and octave 61 / 12 - 1 = 4, so "C#4". A result of bufferSize or more
    // means the name was cut.
    return std::snprintf(buffer, static_cast<size_t>(bufferSize), "%s%d", kNames[note % 12], note / 12 - 1);
}

int StrNICompare(const char* a, const char* b, int n)
{
    for (int i = 0; i < n; ++i) {
        // The cast keeps characters above 127 from reaching tolower as negative values, which it
        // does not accept.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
        if (ca == 0) break;
    }
    return 0;
}

const char* GetFileExtension(const char* path)
{
    if (path == nullptr) return nullptr;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    // Searching only the last component keeps a dot in a directory name from counting: "a.b/song"
    // returns the whole path.
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr ? dot + 1 : path;
}

char* GetFileNameFromPath(const char* path, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0) return buffer;
    buffer[0] = '\0';
    if (path == nullptr) return buffer;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    std::strncpy(buffer, name, static_cast<size_t>(size - 1));
    // strncpy writes no terminator when the name fills the space.
    buffer[size - 1] = '\0';
    return buffer;
}

namespace {

void RemoveTrailingSpaces(char* buffer, int count)
{
    // Zeros are stepped over as well, so spaces in front of the zero fill are reached: "AB", two
    // spaces and two zeros end as "AB" and four zeros.
    for (int i = count - 1; i >= 0 && (buffer[i] == ' ' || buffer[i] == '\0'); --i) buffer[i] = '\0';
}

}  // namespace

void CopyFixedText(char* destination, const char* source, int count)
{
    if (destination == nullptr || count < 0) return;
    std::memset(destination, 0, static_cast<size_t>(count));
    for (int i = 0; source != nullptr && i < count && source[i] != '\0'; ++i) destination[i] = source[i];
    RemoveTrailingSpaces(destination, count);
    destination[count] = '\0';
}

void TrimFixedText(char* buffer, int count)
{
    if (buffer == nullptr || count < 0) return;
    const size_t length = strnlen(buffer, static_cast<size_t>(count));
    std::memset(buffer + length, 0, static_cast<size_t>(count) - length);
    RemoveTrailingSpaces(buffer, count);
    buffer[count] = '\0';
}

void PadFixedText(char* destination, const char* source, int count)
{
    if (destination == nullptr || count < 0) return;
    int i = 0;
    for (; source != nullptr && i < count && source[i] != '\0'; ++i) destination[i] = source[i];
    for (; i < count; ++i) destination[i] = ' ';
}

void CentreFixedText(char* buffer, int count)
{
    if (buffer == nullptr || count < 0) return;
    // The text is copied out first because the field is then overwritten with spaces. "ABC" in a
    // field of 8 gets offset (8 - 3) / 2 = 2, so the odd space falls on the right.
    std::string text(buffer, strnlen(buffer, static_cast<size_t>(count)));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::memset(buffer, ' ', static_cast<size_t>(count));
    const size_t offset = (static_cast<size_t>(count) - text.size()) / 2;
    std::memcpy(buffer + offset, text.data(), text.size());
    buffer[count] = '\0';
}

void GetLocalTimeHMS(int& hour, int& minute, int& second)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
}

uint64_t GetFileSize64(const char* path)
{
    uint64_t size = 0;
    // An empty file also gives 0, so the result cannot tell it from a missing one.
    return VokGetFileSize(path, size) ? size : 0;
}

bool WriteFormatted(CVokFile& file, const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0) return false;
    // vsnprintf returns the uncut length, so the bytes are counted from the text itself: a
    // 2000-character result writes 1023 characters and the terminator.
    const size_t bytes = std::strlen(text) + 1;
    return file.Write(text, bytes) == bytes;
}

namespace {

std::mutex g_globalsMutex;
int g_globalValue = 0;
std::string g_globalText;

}  // namespace

void SetYmGlobalValue(int value)
{
    std::lock_guard lock(g_globalsMutex);
    g_globalValue = value;
}

int GetYmGlobalValue()
{
    std::lock_guard lock(g_globalsMutex);
    return g_globalValue;
}

void SetYmGlobalText(const char* text)
{
    std::lock_guard lock(g_globalsMutex);
    // Null stores an empty text, and strnlen stops at 1024, so a longer text is cut there.
    g_globalText.assign(text != nullptr ? text : "", text != nullptr ? strnlen(text, 1024) : 0);
}

const char* GetYmGlobalText()
{
    std::lock_guard lock(g_globalsMutex);
    return g_globalText.c_str();
}

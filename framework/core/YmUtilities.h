#pragma once

#include "platform/VokFile.h"
#include "platform/VokRect.h"

#include <cstdint>

// Small shared helpers of the framework.

int Clamp(int value, int low, int high);
double ClampDouble(double value, double low, double high);
int MaxInt(int a, int b);
int MinInt(int a, int b);
double MaxDouble(double a, double b);
double MinDouble(double a, double b);
bool InRange(int value, int low, int high);

// (value << 8) | ((value >> 8) & 0xFF): callers use the low 16 bits.
int ByteSwap16(int value);
// Reverses the four bytes.
int ByteSwap32(int value);

// The length of n bytes after packing them into 7-bit MIDI data bytes (8 for every 7).
int SevenBitPackedSize(int n);

// Writes the note's name and octave ("C4" for 60, "C-1" for 0, "G9" for 127) into at most
// bufferSize - 1 characters. A note outside 0..127 writes an empty text and returns -1;
// otherwise returns the length of the full name.
int NoteNumberToName(char* buffer, int note, int bufferSize);

// Compares the first n characters of both texts without regard to case.
int StrNICompare(const char* a, const char* b, int n);

// The text after the last '.' of the path's last component, or the whole path when that
// component has no '.'. Points into the path.
const char* GetFileExtension(const char* path);
// Copies the last component of the path (after the last '/') into the buffer, at most size - 1
// characters and a terminator. Returns the buffer.
char* GetFileNameFromPath(const char* path, char* buffer, int size);

// Fixed-width text fields hold count characters and a terminator (count + 1 in all).
// Copies at most count characters up to the source's terminator, zero-fills the rest and
// removes trailing spaces.
void CopyFixedText(char* destination, const char* source, int count);
// In place: keeps the text before the first terminator, clears the rest, removes trailing spaces.
void TrimFixedText(char* buffer, int count);
// Copies up to the terminator and fills the rest of count with spaces; writes no terminator.
void PadFixedText(char* destination, const char* source, int count);
// Trims as CopyFixedText does, then centres the text in a field of spaces.
void CentreFixedText(char* buffer, int count);

void GetLocalTimeHMS(int& hour, int& minute, int& second);
// The desktop's work area (left, top, right, bottom) as the window system reports it.
void GetDesktopWorkArea(CVokRect& area);
// The modifier keys held now: 1 Shift, 2 Ctrl, 4 Alt.
int GetModifierKeys();
// The size of a file by name, 0 when it cannot be found.
uint64_t GetFileSize64(const char* path);
// Formats at most 1023 characters and writes them with their terminator; true when every
// byte was written.
bool WriteFormatted(CVokFile& file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A process-wide integer and a process-wide text of at most 1024 characters.
void SetYmGlobalValue(int value);
int GetYmGlobalValue();
void SetYmGlobalText(const char* text);
const char* GetYmGlobalText();

// Runs every message waiting on the user-interface thread, then returns without waiting.
int PumpMessages();

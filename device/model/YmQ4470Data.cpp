/*
 * Default file and clipboard operations: each returns false without using its arguments, so a
 * class supports one only by overriding it.
 */
#include "device/model/YmQ4470Data.h"

bool CYmQ4470Data::LoadFile(CVokFile*) { return false; }
bool CYmQ4470Data::SaveFile(CVokFile*) { return false; }
bool CYmQ4470Data::GetClipboardBlock(void*, size_t) { return false; }
bool CYmQ4470Data::SetClipboardBlock(const void*, size_t) { return false; }
bool CYmQ4470Data::IsBlockDataValid(const void*, size_t) { return false; }

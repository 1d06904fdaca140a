/*
 * Default file and clipboard operations for a whole set: each returns false and leaves the
 * elements and buffers untouched.
 */
#include "device/model/YmQ4470DataSet.h"

bool CYmQ4470DataSet::LoadFile(CVokFile*) { return false; }
bool CYmQ4470DataSet::SaveFile(CVokFile*) { return false; }
bool CYmQ4470DataSet::GetClipboardBlock(void*, size_t) { return false; }
bool CYmQ4470DataSet::SetClipboardBlock(const void*, size_t) { return false; }
bool CYmQ4470DataSet::IsBlockDataValid(const void*, size_t) { return false; }

/*
 * Constructs the platform lock objects and names them, giving "Untitled" for null where SetName
 * alone would store an empty name.
 */
#include "framework/core/YmCriticalSection.h"
#include "framework/core/YmSemaphore.h"

namespace {

const char* NameOrUntitled(const char* name)
{
    return name != nullptr ? name : "Untitled";
}

}  // namespace

CYmSemaphore::CYmSemaphore(int32_t ignored, int32_t initialCount, const char* name)
    : CVokSemaphore(ignored, initialCount)
{
    SetName(NameOrUntitled(name));
}

CYmCriticalSection::CYmCriticalSection(const char* name)
{
    SetName(NameOrUntitled(name));
}

/*
 * Holds the one factory of the program and makes displays from it on request.
 */
#include "device/progress/Q4470Progress.h"

#include <utility>

namespace {

Q4470ProgressFactory& InstalledFactory()
{
    // Built on first use, so it is ready even for calls during static initialization.
    static Q4470ProgressFactory factory;
    return factory;
}

}  // namespace

void SetQ4470ProgressFactory(Q4470ProgressFactory factory)
{
    InstalledFactory() = std::move(factory);
}

std::unique_ptr<CQ4470Progress> CreateQ4470Progress()
{
    const Q4470ProgressFactory& factory = InstalledFactory();
    // Calling an empty std::function would throw.
    if (!factory) return nullptr;
    return factory();
}

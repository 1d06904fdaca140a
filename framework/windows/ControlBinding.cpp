#include "framework/windows/ControlBinding.h"

#include <cstring>

ControlBinding MakeControlBinding(const char* name, int32_t group, int32_t item, int32_t value, int32_t kind,
                                  bool bound)
{
    ControlBinding binding;
    if (name != nullptr) std::strncpy(binding.name, name, ControlBinding::kNameCapacity - 1);
    binding.group = group;
    binding.item = item;
    binding.value = value;
    binding.kind = kind;
    binding.bound = bound;
    return binding;
}

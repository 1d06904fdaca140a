#include "app/layers/PageControlTable.h"

#include <algorithm>

ControlBinding BindingOf(const PageControlSpec& row)
{
    return MakeControlBinding(row.name, row.group, row.item, row.value, row.bindingKind, row.bound);
}

void AppendSkinBitmaps(std::span<const PageControlSpec> rows, std::vector<std::string>& names)
{
    for (const PageControlSpec& row : rows) {
        if (row.bitmap == nullptr || std::find(names.begin(), names.end(), row.bitmap) != names.end()) continue;
        names.emplace_back(row.bitmap);
    }
}

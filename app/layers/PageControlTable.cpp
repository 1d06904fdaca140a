#include "app/layers/PageControlTable.h"

ControlBinding BindingOf(const PageControlSpec& row)
{
    return MakeControlBinding(row.name, row.group, row.item, row.value, row.bindingKind, row.bound);
}

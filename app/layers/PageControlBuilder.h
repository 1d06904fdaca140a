#pragma once

#include "app/layers/PageControlTable.h"

#include <cstdint>
#include <span>

class CQ4470LayerBase;

// The one way from a page's table to its controls (as a view creator per class applies rows of
// attributes): the rows in order, each run of rows of one kind through one call of the layer's
// factory of that kind, on the layer's own background, ids continuing nextId, so a row's index
// is its control's id when the page's counter starts at 0. False at the first control that
// cannot be made; those before it stay and the counter has advanced by their number.
bool BuildPageControls(CQ4470LayerBase& layer, std::span<const PageControlSpec> rows, int32_t* nextId);

#include "app/about/Q4470AboutLayer.h"

#include "framework/YmResourceManager.h"

CQ4470AboutLayer::CQ4470AboutLayer() = default;

CQ4470AboutLayer::~CQ4470AboutLayer() = default;

bool CQ4470AboutLayer::Create(CYmWindowBase* window)
{
    SetBackground(GetYmBitmap("BG_About"));
    if (!CYmWindowLayer::Create(0, 0, kSize, kSize, window)) return false;
    Invalidate(false);
    return true;
}

bool CQ4470AboutLayer::OnCreate()
{
    return true;
}

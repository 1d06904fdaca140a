#include "framework/windows/YmContainerLayer.h"

#include "framework/windows/YmWindowBase.h"
#include "platform/graphics/VokOffscreenContext.h"

#include <algorithm>

CYmContainerLayer::CYmContainerLayer()
{
    SetName("YmContainerLayer");
}

CYmContainerLayer::~CYmContainerLayer()
{
    for (CYmWindowLayer* child : m_children) {
        if (child->GetParentLayer() == this) child->SetParentLayer(nullptr);
    }
    for (CYmWindowLayer* child : m_remembered) {
        if (child->GetParentLayer() == this) child->SetParentLayer(nullptr);
    }
}

bool CYmContainerLayer::Create(int x, int y, int width, int height, CYmWindowBase* window)
{
    m_children.clear();
    if (window == nullptr || window->GetPlatformWindow() == nullptr) return false;
    // The window first: the OnCreate hook, run by the platform layer's creation, adds children.
    Attach(window);
    if (!CVokWindowLayer::Create(x, y, width, height, nullptr)) return false;
    Attach(window);
    // Nothing of the container itself is ever drawn: one transparent pixel.
    return GetImage() != nullptr && GetImage()->Resize(1, 1);
}

void CYmContainerLayer::Tick(uint32_t) {}

void CYmContainerLayer::ForgetChild(CYmWindowLayer* child)
{
    std::erase(m_children, child);
    std::erase(m_remembered, child);
}

bool CYmContainerLayer::AddLayer(CYmWindowLayer* child, bool recompose)
{
    if (child == nullptr) return false;
    child->Attach(GetYmWindow());
    child->SetParentLayer(this);
    m_children.push_back(child);
    if (GetYmWindow() == nullptr) return false;
    GetYmWindow()->AddLayer(child, recompose);
    return true;
}

bool CYmContainerLayer::RemoveLayer(CYmWindowLayer* child, bool recompose)
{
    if (child == nullptr) return false;
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end()) return false;
    m_children.erase(found);
    if (GetYmWindow() == nullptr) return false;
    if (!GetYmWindow()->RemoveLayer(child, recompose)) return false;
    child->Attach(nullptr);
    child->SetParentLayer(nullptr);
    return true;
}

bool CYmContainerLayer::ReplaceLayer(CYmWindowLayer* oldChild, CYmWindowLayer* newChild, bool recompose)
{
    if (oldChild == nullptr || newChild == nullptr || !RemoveLayer(oldChild, recompose)) return false;
    return AddLayer(newChild, recompose);
}

void CYmContainerLayer::OnYmRemoveLayer(bool recompose)
{
    if (!m_remembered.empty()) return;
    while (!m_children.empty()) {
        CYmWindowLayer* child = m_children.front();
        m_remembered.push_back(child);
        RemoveLayer(child, recompose);
        // RemoveLayer always takes a listed child off the list, whatever the window answers.
        // The remembered child stays this container's, so one deleted meanwhile is forgotten.
        child->SetParentLayer(this);
    }
}

void CYmContainerLayer::OnYmAddLayer(bool recompose)
{
    const std::vector<CYmWindowLayer*> remembered = std::move(m_remembered);
    m_remembered.clear();
    for (CYmWindowLayer* child : remembered) AddLayer(child, recompose);
}

#pragma once

#include <cstdint>

// What the host tells the pages and containers: page changes (which a listener may veto),
// preview events, the clipboard commands of the page in front, and which page a listener is.
// Every operation has a default that does nothing (or allows the change).
class CQ4470HostListener {
public:
    virtual ~CQ4470HostListener() = default;

    virtual bool MayChangePage(int32_t /*page*/) { return true; }
    virtual void OnPageChanged(int32_t /*page*/) {}
    virtual void OnPreviewFinished() {}
    virtual void OnPreviewLooped() {}
    virtual bool MayChangeGlobalSubPage(int32_t /*subPage*/) { return true; }
    virtual void OnGlobalSubPageChanged(int32_t /*subPage*/) {}
    virtual bool MayChangeExtCtrlPage(int32_t /*page*/) { return true; }
    virtual void OnExtCtrlPageChanged(int32_t /*page*/) {}
    virtual void Cut() {}
    virtual void Copy() {}
    virtual void Paste() {}
    virtual void Delete() {}
    // 0 Sample Librarian, 1 Program Memory, 2 Global; -1 for the listeners that are no page.
    virtual int32_t GetPageId() { return -1; }
};

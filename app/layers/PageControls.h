#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class CVokControl;
class CVokLayerControl;
class CYmControl;

// The editor controls of one page by id. A control's id is its index in the page's creation
// order (the factories number them from the page's counter), so a page reaches a control of its
// table by indexing, and the control that reports an event through its widget's id, with no
// search by name. A control that leaves the layer leaves this list too.
class CQ4470PageControls {
public:
    // Keeps the control at its widget's id; a control without a widget or an id is not kept.
    void Keep(CYmControl* control);
    // Forgets the control of that widget, wherever it is kept.
    void Forget(const CVokLayerControl* widget);
    void Clear() { m_controls.clear(); }

    // The control of that id, or null.
    CYmControl* At(int32_t id) const;
    // The control whose widget this is, found by the widget's id; null for a widget of no
    // control of the page.
    CYmControl* OfWidget(const CVokControl* widget) const;
    // Its id, or -1.
    int32_t IdOf(const CVokControl* widget) const;
    int32_t IdOf(const CYmControl* control) const;

private:
    std::vector<CYmControl*> m_controls;
};

// A page's click handlers, by the id of the button each one serves: the member that a click on
// that button runs (JUCE's onClick), of the page or of the object it commands (the tool bar's run
// the host's), listed beside the page's control table. A page builds the table once, at compile
// time, from {id, member} rows.
template <typename Page, size_t N>
class CQ4470ClickHandlers {
public:
    using Handler = void (Page::*)();
    struct Row {
        int32_t id;
        Handler onClick;
    };

    // An id outside the table is a compile-time error.
    constexpr CQ4470ClickHandlers(std::initializer_list<Row> rows)
    {
        for (const Row& row : rows) m_handlers[static_cast<size_t>(row.id)] = row.onClick;
    }

    // Runs the handler of the button of that id; false when it has none.
    bool Run(Page& page, int32_t id) const
    {
        if (id < 0 || static_cast<size_t>(id) >= N || m_handlers[static_cast<size_t>(id)] == nullptr) return false;
        (page.*m_handlers[static_cast<size_t>(id)])();
        return true;
    }

private:
    std::array<Handler, N> m_handlers{};
};

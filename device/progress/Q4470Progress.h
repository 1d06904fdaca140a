#pragma once

#include "device/progress/Q4470ProgressDialogListener.h"

#include <functional>
#include <memory>

// A progress display as the device code sees it: a number of steps, a line of text, an optional
// Cancel button that reports to a listener, and message pumping that keeps the user interface
// alive between steps. The application installs a factory that makes its progress dialog; without
// one no progress is shown and nothing is pumped.
class CQ4470Progress {
public:
    CQ4470Progress() = default;
    CQ4470Progress(const CQ4470Progress&) = delete;
    CQ4470Progress& operator=(const CQ4470Progress&) = delete;
    // Closes the display if it is still open.
    virtual ~CQ4470Progress() = default;

    // Opens the display with its text and number of steps. A null listener, or cancellable false,
    // shows the Cancel button disabled.
    virtual void Open(const char* text, int steps, bool cancellable, CQ4470ProgressDialogListener* listener) = 0;
    // Advances by one step.
    virtual void Step() = 0;
    virtual void SetText(const char* text) = 0;
    // Runs the user-interface messages that are waiting, then returns.
    virtual void Pump() = 0;
    virtual void Close() = 0;
};

using Q4470ProgressFactory = std::function<std::unique_ptr<CQ4470Progress>()>;

// Installs the factory (an empty one removes it). The application installs it once its main
// window exists; the factory may return null when no display can be shown.
void SetQ4470ProgressFactory(Q4470ProgressFactory factory);
// A new display from the installed factory, or null when there is none.
std::unique_ptr<CQ4470Progress> CreateQ4470Progress();

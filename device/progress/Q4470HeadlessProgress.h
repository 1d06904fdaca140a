#pragma once

#include "device/progress/Q4470Progress.h"

#include <memory>
#include <string>
#include <vector>

// A progress display without a window: it records what it is told, and can press Cancel after
// a given number of steps. Tests and programs without a display install it through
// SetQ4470ProgressFactory.
class CQ4470HeadlessProgress : public CQ4470Progress {
public:
    // What one display was told.
    struct Record {
        std::string text;           // the text of Open, then of each SetText
        std::vector<std::string> texts;
        int steps = 0;
        bool cancellable = false;
        bool hadListener = false;
        int stepsDone = 0;
        int pumps = 0;
        bool open = false;
        bool closed = false;
    };

    // The records of every display a factory made, in order, and when to press Cancel.
    struct Log {
        std::vector<Record> records;
        // Cancel is pressed when a display reaches this many steps (never while negative).
        int cancelAfterSteps = -1;
    };

    explicit CQ4470HeadlessProgress(std::shared_ptr<Log> log);
    ~CQ4470HeadlessProgress() override;

    void Open(const char* text, int steps, bool cancellable, CQ4470ProgressDialogListener* listener) override;
    void Step() override;
    void SetText(const char* text) override;
    void Pump() override;
    void Close() override;

    // A factory that makes headless displays recording into log.
    static Q4470ProgressFactory Factory(std::shared_ptr<Log> log);

private:
    Record& Current();

    std::shared_ptr<Log> m_log;
    size_t m_index;
    CQ4470ProgressDialogListener* m_listener = nullptr;
};

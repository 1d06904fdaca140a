/*
 * Records progress calls in a log shared by the displays of one factory, and plays the user who
 * presses Cancel. Each display adds one record when it is constructed and writes only to that one.
 */
#include "device/progress/Q4470HeadlessProgress.h"

#include <utility>

CQ4470HeadlessProgress::CQ4470HeadlessProgress(std::shared_ptr<Log> log) : m_log(std::move(log))
{
    m_log->records.emplace_back();
    // An index stays right when a later display makes the vector grow and move its records; a
    // pointer or reference would not.
    m_index = m_log->records.size() - 1;
}

CQ4470HeadlessProgress::~CQ4470HeadlessProgress()
{
    if (Current().open) Close();
}

CQ4470HeadlessProgress::Record& CQ4470HeadlessProgress::Current()
{
    return m_log->records[m_index];
}

void CQ4470HeadlessProgress::Open(const char* text, int steps, bool cancellable,
                                  CQ4470ProgressDialogListener* listener)
{
    Record& record = Current();
    record.text = text != nullptr ? text : "";
    record.texts.push_back(record.text);
    record.steps = steps;
    record.cancellable = cancellable && listener != nullptr;
    record.hadListener = listener != nullptr;
    record.open = true;
    // Step cancels through this pointer, so it stays null when the display cannot be cancelled.
    m_listener = record.cancellable ? listener : nullptr;
}

void CQ4470HeadlessProgress::Step()
{
    Record& record = Current();
    ++record.stepsDone;
    // With a limit of 3, the third step calls OnCancel, and so does each step after it.
    if (m_listener != nullptr && m_log->cancelAfterSteps >= 0 && record.stepsDone >= m_log->cancelAfterSteps) {
        m_listener->OnCancel();
    }
}

void CQ4470HeadlessProgress::SetText(const char* text)
{
    Record& record = Current();
    record.text = text != nullptr ? text : "";
    record.texts.push_back(record.text);
}

void CQ4470HeadlessProgress::Pump()
{
    ++Current().pumps;
}

void CQ4470HeadlessProgress::Close()
{
    Record& record = Current();
    record.open = false;
    record.closed = true;
}

Q4470ProgressFactory CQ4470HeadlessProgress::Factory(std::shared_ptr<Log> log)
{
    // The lambda holds its own share of the log, keeping it alive as long as the factory.
    return [log]() -> std::unique_ptr<CQ4470Progress> { return std::make_unique<CQ4470HeadlessProgress>(log); };
}

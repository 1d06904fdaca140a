/*
 * Answers each request from the front of a queue, but only after recording it and calling the
 * hook, so the hook can still queue the answer for this very box.
 */
#include "native/ui/ScriptedMessageBox.h"

namespace native {

MessageAnswer ScriptedMessageBox::Show(const MessageBoxRequest& request)
{
    m_shown.push_back(request);
    if (m_hook) m_hook(request);
    if (m_script.empty()) return m_fallback;
    const MessageAnswer answer = m_script.front();
    m_script.pop_front();
    return answer;
}

}  // namespace native

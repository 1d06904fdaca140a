#pragma once

#include "native/ui/MessageBox.h"

#include <deque>
#include <functional>
#include <vector>

namespace native {

// A message box for tests: records every request and answers from a script, then with the
// fallback answer once the script is used up.
class ScriptedMessageBox final : public MessageBoxBackend {
public:
    explicit ScriptedMessageBox(MessageAnswer fallback = MessageAnswer::kClosed)
        : m_fallback(fallback)
    {
    }

    MessageAnswer Show(const MessageBoxRequest& request) override;

    void Answer(MessageAnswer answer) { m_script.push_back(answer); }
    void SetFallback(MessageAnswer answer) { m_fallback = answer; }
    // Called while the box is "open", before it answers (e.g. to check nesting).
    void OnShow(std::function<void(const MessageBoxRequest&)> hook) { m_hook = std::move(hook); }

    const std::vector<MessageBoxRequest>& Shown() const { return m_shown; }
    const MessageBoxRequest& Last() const { return m_shown.back(); }
    void Forget() { m_shown.clear(); }

private:
    std::deque<MessageAnswer> m_script;
    MessageAnswer m_fallback;
    std::function<void(const MessageBoxRequest&)> m_hook;
    std::vector<MessageBoxRequest> m_shown;
};

}  // namespace native

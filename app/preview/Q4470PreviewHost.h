#pragma once

// What the preview renderer tells the editor's host. Both are called on the user-interface
// thread, after the audio thread has noted the event, and only for the preview that is still
// the current one: word of a play since stopped or restarted is dropped.
class CQ4470PreviewHost {
public:
    virtual ~CQ4470PreviewHost() = default;
    // A one-shot preview has played to its end (it stays silent until stopped).
    virtual void NotifyPreviewFinished() = 0;
    // A looped preview has wrapped from its end frame to its start frame.
    virtual void NotifyPreviewLooped() = 0;
};

#pragma once

#include <cstdint>

class CQ4470PageControls;
class CQ4470SampleData;

// What the Sample Librarian's controls show of the host's bank, each read from the sample and set
// only where it differs (an edit repaints only what it changed); none changes data. The controls
// are the page's, by the ids of SampleLibrarianControls.h.
namespace samplelibrarian {

// Bank button n is lit for the host's bank.
void ShowBankButtons(const CQ4470PageControls& controls, int32_t bank);
// Loop or one-shot lit; in loop mode the trigger boxes show flags A and B, in one-shot mode Reset
// shows on and is disabled.
void ShowPlayMode(const CQ4470PageControls& controls, const CQ4470SampleData& sample);
// The tempo as text and integer value, the beat buttons; tempo field, tap, beats and arrows are
// enabled in loop mode only.
void ShowTempo(const CQ4470PageControls& controls, const CQ4470SampleData& sample);
void ShowWaveGraph(const CQ4470PageControls& controls, const CQ4470SampleData& sample);
// Slice button n is lit while slice n is on; all are enabled in loop mode only.
void ShowSlices(const CQ4470PageControls& controls, const CQ4470SampleData& sample);
// The preview button shows 0 while the preview plays, 1 otherwise.
void ShowPreviewButton(const CQ4470PageControls& controls, bool playing);

}  // namespace samplelibrarian

#pragma once

#include "device/fileio/YmFileIO.h"

class CQ4470SampleData;

// What the three sample exporters share: the target for one Export and the save dialog's texts.
class CQ4470SampleExporter : public CYmFileIO {
public:
    // Runs the save dialog for the sample; true when the file was written.
    bool Export(CQ4470SampleData* sample, CVokWindow* parent);
    void SetupSaveDialog(CVokSaveFileDialog* dialog) override;

protected:
    CQ4470SampleData* GetTarget() const { return m_target; }

private:
    CQ4470SampleData* m_target = nullptr;
};

// The unit's sample file (".t5s").
class CQ4470ZT5SampleExporter : public CQ4470SampleExporter {
public:
    bool CheckExtension(CVokFile* file, const char* fileName) override;
    bool WriteFile(CVokFile* file, const char* fileName) override;
    const char* GetSaveTitle() override { return "Export to ZT5+ Sample Data File"; }
    const char* GetDefaultExtension() override { return "t5s"; }
    const char* GetFilterText() override { return "ZT5+ Sample Data Files (*.t5s)"; }
};

class CQ4470WaveExporter : public CQ4470SampleExporter {
public:
    bool CheckExtension(CVokFile* file, const char* fileName) override;
    bool WriteFile(CVokFile* file, const char* fileName) override;
    const char* GetSaveTitle() override { return "Export to Wave"; }
    const char* GetDefaultExtension() override { return "wav"; }
    const char* GetFilterText() override { return "Wave Files (*.wav)"; }
};

class CQ4470AiffExporter : public CQ4470SampleExporter {
public:
    bool CheckExtension(CVokFile* file, const char* fileName) override;
    bool WriteFile(CVokFile* file, const char* fileName) override;
    const char* GetSaveTitle() override { return "Export to AIFF"; }
    const char* GetDefaultExtension() override { return "aif"; }
    const char* GetFilterText() override { return "AIFF Files (*.aif)"; }
};

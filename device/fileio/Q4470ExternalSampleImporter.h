#pragma once

#include "device/fileio/YmFileIO.h"

class CQ4470SampleData;

// Imports a sample bank from the unit's sample files (".t5s", the earlier model's ".zts"),
// WAVE and AIFF files, and, while compressed audio can be decoded, MP3 and M4A files.
class CQ4470ExternalSampleImporter : public CYmFileIO {
public:
    // The file types by extension.
    enum Type : int { kEarlierSampleFile = 0, kWave = 1, kAiff = 2, kCompressed = 3, kSampleFile = 4, kUnknown = -1 };

    // Whether compressed files are offered and decoded (the host's flag).
    explicit CQ4470ExternalSampleImporter(bool compressedAudio);

    int Open(CQ4470SampleData* sample, CVokWindow* parent);
    int OpenPath(CQ4470SampleData* sample, const char* path);
    using CYmFileIO::Load;
    using CYmFileIO::Open;

    int Load(const char* path, bool remember) override;
    void LoadFromDialog(CVokFileDialog* dialog) override;
    bool ReadFile(CVokFile* file, const char* fileName) override;
    void SetupOpenDialog(CVokOpenFileDialog* dialog) override;
    const char* GetOpenTitle() override { return "Import"; }

    int TypeOf(const char* fileName) const;
    // Whether the name is of a compressed kind (MP3 or M4A), decoder or not.
    static bool IsCompressedName(const char* fileName);
    bool HasCompressedAudio() const { return m_compressedAudio; }

private:
    // Decodes a compressed file into the target: 2 or 1 (the failure shown).
    int DecodeCompressed(const std::string& path);

    CQ4470SampleData* m_target = nullptr;
    bool m_compressedAudio;
};

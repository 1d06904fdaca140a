/*
 * Imports a sample from several kinds of file, chosen by the extension of the name. The unit's own
 * files, WAVE and AIFF go through the base class, which opens the file and calls ReadFile.
 * Compressed files bypass that and are decoded from their path, as are names of unknown type while
 * compressed audio is on. Either way the result is built in a temporary sample and copied into the
 * target only after a successful read. Open and OpenPath set that target for one call.
 */
#include "device/fileio/Q4470ExternalSampleImporter.h"

#include "device/audiofiles/Q4470AiffFileIO.h"
#include "device/audiofiles/Q4470QuickTimeFileIO.h"
#include "device/audiofiles/Q4470WaveFileIO.h"
#include "device/data/Q4470SampleData.h"
#include "device/exceptions/Q4470FileException.h"
#include "device/exceptions/YmException.h"
#include "framework/core/YmObject.h"

CQ4470ExternalSampleImporter::CQ4470ExternalSampleImporter(bool compressedAudio) : m_compressedAudio(compressedAudio)
{
}

// Compressed names are recognised only while compressed audio is on: "song.mp3" gives kCompressed
// then and kUnknown otherwise.
int CQ4470ExternalSampleImporter::TypeOf(const char* fileName) const
{
    if (FileExtensionIs(fileName, "t5s")) return kSampleFile;
    if (FileExtensionIs(fileName, "zts")) return kEarlierSampleFile;
    if (FileExtensionIs(fileName, "wav")) return kWave;
    if (FileExtensionIs(fileName, "aif") || FileExtensionIs(fileName, "aiff")) return kAiff;
    if (m_compressedAudio && IsCompressedName(fileName)) return kCompressed;
    return kUnknown;
}

bool CQ4470ExternalSampleImporter::IsCompressedName(const char* fileName)
{
    return FileExtensionIs(fileName, "mp3") || FileExtensionIs(fileName, "m4a");
}

int CQ4470ExternalSampleImporter::Open(CQ4470SampleData* sample, CVokWindow* parent)
{
    // The target must stay set while the dialog runs, because the reading is done by the dialog's
    // result handler.
    CYmTargetScope<CQ4470SampleData> scope(m_target, sample);
    return CYmFileIO::Open(parent, true);
}

int CQ4470ExternalSampleImporter::OpenPath(CQ4470SampleData* sample, const char* path)
{
    CYmTargetScope<CQ4470SampleData> scope(m_target, sample);
    return Load(path, true);
}

void CQ4470ExternalSampleImporter::SetupOpenDialog(CVokOpenFileDialog* dialog)
{
    dialog->SetTitle(GetOpenTitle());
    if (m_compressedAudio) {
        dialog->AddFilter("Supported Files (*.t5s, *.zts, *.wav, *.aif, *.aiff, *.mp3)",
                          "*.t5s;*.zts;*.wav;*.aif;*.aiff;*.mp3");
    } else {
        dialog->AddFilter("Supported Files (*.t5s, *.zts, *.wav, *.aif, *.aiff)", "*.t5s;*.zts;*.wav;*.aif;*.aiff");
    }
    dialog->AddFilter("ZT5+ Sample Data Files (*.t5s)", "*.t5s");
    dialog->AddFilter("ZT5 Sample Data Files (*.zts)", "*.zts");
    dialog->AddFilter("Wave Files (*.wav)", "*.wav");
    dialog->AddFilter("AIFF Files (*.aif, *.aiff)", "*.aif;*.aiff");
    if (m_compressedAudio) {
        dialog->AddFilter("MP3 Files (*.mp3)", "*.mp3");
        // This filter is the one under which an .m4a file can be listed, as no other pattern here
        // names it. Files of unknown type picked through it go to the decoder.
        dialog->AddFilter("All Files (*.*)", "*.*");
    }
    dialog->SetFilterIndex(1);
    dialog->SetListFiltering(false);
}

bool CQ4470ExternalSampleImporter::ReadFile(CVokFile* file, const char* fileName)
{
    if (m_target == nullptr) return false;
    YmRef<CQ4470SampleData> temporary = YmRef<CQ4470SampleData>::Adopt(new CQ4470SampleData());
    try {
        bool read = false;
        switch (TypeOf(fileName)) {
        case kSampleFile:
        case kEarlierSampleFile: read = temporary->LoadFile(file); break;
        case kWave: read = CQ4470WaveFileIO().Read(temporary.Get(), file); break;
        case kAiff: read = CQ4470AiffFileIO().Read(temporary.Get(), file); break;
        // The catch below shows this like a failure of the readers. Load and LoadFromDialog sort
        // out compressed and unknown names before they call the base class.
        default: throw CQ4470FileException(CQ4470FileException::kUnsupportedFile);
        }
        if (!read) return false;
    } catch (CYmException& failure) {
        return ShowFileFailure(failure, *this);
    }
    return m_target->Copy(temporary.Get());
}

int CQ4470ExternalSampleImporter::DecodeCompressed(const std::string& path)
{
    if (m_target == nullptr) return kFailed;
    YmRef<CQ4470SampleData> temporary = YmRef<CQ4470SampleData>::Adopt(new CQ4470SampleData());
    try {
        CQ4470QuickTimeFileIO decoder;
        if (!decoder.Read(temporary.Get(), path.c_str())) return kFailed;
    } catch (CYmException& failure) {
        ShowFileFailure(failure, *this);
        return kFailed;
    }
    if (!m_target->Copy(temporary.Get())) return kFailed;
    // ReadPath does this for the other file kinds. The decoder takes a path and bypasses ReadPath,
    // so the path is recorded here, after the copy has succeeded.
    RememberPath(path);
    return kDone;
}

int CQ4470ExternalSampleImporter::Load(const char* path, bool remember)
{
    if (path == nullptr) return kFailed;
    const int type = TypeOf(FileNameOfPath(path).c_str());
    if (type != kCompressed && type != kUnknown) return CYmFileIO::Load(path, remember);
    // Without compressed audio nothing else can read the file.
    if (!m_compressedAudio) return kFailed;
    SetRemember(remember);
    return DecodeCompressed(path);
}

void CQ4470ExternalSampleImporter::LoadFromDialog(CVokFileDialog* dialog)
{
    const std::string& path = dialog->GetFileName();
    const int type = TypeOf(FileNameOfPath(path).c_str());
    if (type != kCompressed && type != kUnknown) {
        CYmFileIO::LoadFromDialog(dialog);
        return;
    }
    if (m_compressedAudio) {
        // RunDialog returns the stored status to the caller of Open, so each branch of this
        // handler has to leave its result there.
        SetStatus(DecodeCompressed(path));
        return;
    }
    // A chosen file of no supported type is a failure the user sees.
    CQ4470FileException failure(CQ4470FileException::kUnsupportedFile);
    ShowFileFailure(failure, *this);
    SetStatus(kFailed);
}

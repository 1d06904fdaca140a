/*
 * Exports one sample as the unit's own file, as WAVE or as AIFF. Export sets the target and runs
 * the save dialog. Once a path is chosen, the base class has the file created and calls WriteFile
 * of the exporter in use, which passes the sample to the matching writer. The exporters differ in
 * writer, extension and dialog texts but share one way of handling failures.
 */
#include "device/fileio/Q4470SampleExporter.h"

#include "device/audiofiles/Q4470AiffFileIO.h"
#include "device/audiofiles/Q4470WaveFileIO.h"
#include "device/data/Q4470SampleData.h"
#include "device/exceptions/YmException.h"

#include <string>

namespace {

template <typename Write>
bool WriteCatching(CYmFileIO& frontEnd, CQ4470SampleData* sample, Write write)
{
    // Nothing is shown for a null sample here; the false result leaves the message to WritePath.
    if (sample == nullptr) return false;
    try {
        return write(sample);
    } catch (CYmException& failure) {
        return ShowFileFailure(failure, frontEnd);
    }
}

}  // namespace

bool CQ4470SampleExporter::Export(CQ4470SampleData* sample, CVokWindow* parent)
{
    CYmTargetScope<CQ4470SampleData> scope(m_target, sample);
    // A cancelled dialog and a failed write both give false, so the caller cannot tell them apart.
    return SaveAs(parent, true) == kDone;
}

void CQ4470SampleExporter::SetupSaveDialog(CVokSaveFileDialog* dialog)
{
    const std::string pattern = std::string("*.") + GetDefaultExtension();
    const std::string untitled = std::string("Untitled.") + GetDefaultExtension();
    dialog->SetTitle(GetSaveTitle());
    dialog->AddFilter(GetFilterText(), pattern.c_str());
    dialog->SetDefaultExtension(GetDefaultExtension());
    dialog->SetFileName(HasCurrentFile() ? GetDisplayName() : untitled.c_str());
    dialog->SetListFiltering(false);
}

bool CQ4470ZT5SampleExporter::CheckExtension(CVokFile*, const char* fileName)
{
    return FileExtensionIs(fileName, "t5s");
}

bool CQ4470ZT5SampleExporter::WriteFile(CVokFile* file, const char*)
{
    return WriteCatching(*this, GetTarget(), [file](CQ4470SampleData* sample) { return sample->SaveFile(file); });
}

bool CQ4470WaveExporter::CheckExtension(CVokFile*, const char* fileName)
{
    return FileExtensionIs(fileName, "wav");
}

bool CQ4470WaveExporter::WriteFile(CVokFile* file, const char*)
{
    return WriteCatching(*this, GetTarget(), [file](CQ4470SampleData* sample) { return CQ4470WaveFileIO().Write(file, sample); });
}

bool CQ4470AiffExporter::CheckExtension(CVokFile*, const char* fileName)
{
    return FileExtensionIs(fileName, "aif") || FileExtensionIs(fileName, "aiff");
}

bool CQ4470AiffExporter::WriteFile(CVokFile* file, const char*)
{
    return WriteCatching(*this, GetTarget(), [file](CQ4470SampleData* sample) { return CQ4470AiffFileIO().Write(file, sample); });
}

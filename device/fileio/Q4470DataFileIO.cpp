/*
 * Connects the front ends for all-data, global and program-memory files to the data objects that
 * load and save themselves. A read checks the extension, loads into a temporary object and copies
 * that into the target only on success, so a broken file leaves the target as it was. A write goes
 * straight from the target to the file. Both need the target that the calling entry sets for the
 * length of one call. Failures thrown as CYmException are shown to the user and come back as
 * false.
 */
#include "device/fileio/Q4470DataFileIO.h"

#include "device/data/Q4470AllData.h"
#include "device/data/Q4470GlobalData.h"
#include "device/data/Q4470ProgramMemorySet.h"
#include "device/exceptions/Q4470FileException.h"
#include "device/exceptions/YmException.h"
#include "framework/core/YmObject.h"

namespace {

// A file of a kind the front end does not read.
bool RefuseUnsupported(CYmFileIO& frontEnd)
{
    // Showing the failure here also marks it as shown, so ReadPath does not add its general read
    // error on top.
    CQ4470FileException failure(CQ4470FileException::kUnsupportedFile);
    return ShowFileFailure(failure, frontEnd);
}

// Reads the file into a fresh object and hands it over only when the whole read succeeded.
template <typename Data, typename Accept>
bool ReadIntoTemporary(CYmFileIO& frontEnd, CVokFile* file, Accept accept)
{
    YmRef<Data> temporary = YmRef<Data>::Adopt(new Data());
    try {
        // A plain false shows nothing at this point. No failure has been noted, so ReadPath
        // reports a read error itself.
        if (!temporary->LoadFile(file)) return false;
    } catch (CYmException& failure) {
        return ShowFileFailure(failure, frontEnd);
    }
    return accept(*temporary);
}

template <typename Data>
bool WriteTarget(CYmFileIO& frontEnd, Data* target, CVokFile* file)
{
    if (target == nullptr) return false;
    try {
        return target->SaveFile(file);
    } catch (CYmException& failure) {
        return ShowFileFailure(failure, frontEnd);
    }
}

}  // namespace

int CQ4470AllDataIO::Save(CQ4470AllData* target, CVokWindow* parent)
{
    // The scope has to span the dialog too: without a current file the base Save goes on to
    // SaveAs, and WriteFile still needs the target there.
    Scope scope(*this, target);
    const int result = CYmFileIO::Save(parent, true);
    // WritePath shows its own failures, so this message appears only when nothing was shown, as
    // when the save dialog could not run.
    if (result == kFailed && !FailureShown()) ShowMessage(kOpenFailedMessage);
    return result;
}

void CQ4470AllDataIO::AddOpenFilters(CVokOpenFileDialog* dialog)
{
    dialog->AddFilter("ZT5+ All Data Files (*.t5a)", "*.t5a");
    dialog->AddFilter("ZT5 All Data Files (*.zta)", "*.zta");
}

bool CQ4470AllDataIO::ReadFile(CVokFile* file, const char* fileName)
{
    if (GetTarget() == nullptr) return false;
    const bool current = FileExtensionIs(fileName, "t5a");
    const bool earlier = FileExtensionIs(fileName, "zta");
    if (!current && !earlier) return RefuseUnsupported(*this);
    return ReadIntoTemporary<CQ4470AllData>(*this, file, [&](CQ4470AllData& loaded) {
        // The earlier model's files carry no program memories of this unit.
        if (earlier && !current) loaded.ResetProgramMemories();
        return GetTarget()->Copy(&loaded);
    });
}

bool CQ4470AllDataIO::WriteFile(CVokFile* file, const char*)
{
    return WriteTarget(*this, GetTarget(), file);
}

void CQ4470GlobalDataIO::AddOpenFilters(CVokOpenFileDialog* dialog)
{
    dialog->AddFilter("ZT5+ Global Data Files (*.t5g)", "*.t5g");
    dialog->AddFilter("ZT5 Global Data Files (*.ztg)", "*.ztg");
}

bool CQ4470GlobalDataIO::ReadFile(CVokFile* file, const char* fileName)
{
    if (GetTarget() == nullptr) return false;
    if (!FileExtensionIs(fileName, "t5g") && !FileExtensionIs(fileName, "ztg")) return RefuseUnsupported(*this);
    return ReadIntoTemporary<CQ4470GlobalData>(*this, file, [&](CQ4470GlobalData& loaded) { return GetTarget()->Copy(&loaded); });
}

bool CQ4470GlobalDataIO::WriteFile(CVokFile* file, const char*)
{
    return WriteTarget(*this, GetTarget(), file);
}

void CQ4470ProgramMemoryDataIO::AddOpenFilters(CVokOpenFileDialog* dialog)
{
    dialog->AddFilter("ZT5+ Program Memory Data Files (*.t5p)", "*.t5p");
}

bool CQ4470ProgramMemoryDataIO::ReadFile(CVokFile* file, const char* fileName)
{
    if (GetTarget() == nullptr) return false;
    if (!FileExtensionIs(fileName, "t5p")) return RefuseUnsupported(*this);
    return ReadIntoTemporary<CQ4470ProgramMemorySet>(*this, file, [&](CQ4470ProgramMemorySet& loaded) {
        return GetTarget()->Copy(&loaded);
    });
}

bool CQ4470ProgramMemoryDataIO::WriteFile(CVokFile* file, const char*)
{
    return WriteTarget(*this, GetTarget(), file);
}

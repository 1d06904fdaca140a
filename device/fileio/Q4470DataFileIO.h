#pragma once

#include "device/exceptions/YmException.h"
#include "device/fileio/YmFileIO.h"

#include <string>

class CQ4470AllData;
class CQ4470GlobalData;
class CQ4470ProgramMemorySet;

// What the front ends of the all-data, global and program-memory files share: a target the
// entries set for the length of one call, the dialogs' texts, and the entries themselves.
template <typename Target>
class CQ4470DataFileIO : public CYmFileIO {
public:
    using CYmFileIO::Open;
    using CYmFileIO::Save;
    using CYmFileIO::SaveAs;

    virtual int Open(Target* target, CVokWindow* parent)
    {
        Scope scope(*this, target);
        return CYmFileIO::Open(parent, true);
    }
    virtual int Save(Target* target, CVokWindow* parent) { return SaveAs(target, parent); }
    virtual int SaveAs(Target* target, CVokWindow* parent)
    {
        Scope scope(*this, target);
        return CYmFileIO::SaveAs(parent, true);
    }
    virtual int OpenPath(Target* target, const char* path)
    {
        Scope scope(*this, target);
        return Load(path, true);
    }

    void SetupOpenDialog(CVokOpenFileDialog* dialog) override
    {
        dialog->SetTitle(GetOpenTitle());
        AddOpenFilters(dialog);
        dialog->SetFilterIndex(1);
        dialog->SetListFiltering(false);
    }
    void SetupSaveDialog(CVokSaveFileDialog* dialog) override
    {
        const std::string pattern = std::string("*.") + GetDefaultExtension();
        dialog->SetTitle(GetSaveTitle());
        dialog->AddFilter(GetFilterText(), pattern.c_str());
        dialog->SetDefaultExtension(GetDefaultExtension());
        const std::string untitled = std::string("Untitled.") + GetDefaultExtension();
        dialog->SetFileName(HasCurrentFile() ? GetDisplayName() : untitled.c_str());
        dialog->SetListFiltering(false);
    }

protected:
    virtual void AddOpenFilters(CVokOpenFileDialog* dialog) = 0;
    Target* GetTarget() const { return m_target; }

    // Sets the target for one call and clears it again, also when the call throws.
    class Scope : public CYmTargetScope<Target> {
    public:
        Scope(CQ4470DataFileIO& io, Target* target) : CYmTargetScope<Target>(io.m_target, target) {}
    };

private:
    Target* m_target = nullptr;
};

// The document's all-data files (".t5a", the earlier model's ".zta"), held by the host.
class CQ4470AllDataIO : public CQ4470DataFileIO<CQ4470AllData> {
public:
    using CQ4470DataFileIO::Save;
    // With a current file it writes there; a file that cannot be opened shows "Failed to open
    // the file." (other failures show their own message).
    int Save(CQ4470AllData* target, CVokWindow* parent) override;
    bool ReadFile(CVokFile* file, const char* fileName) override;
    bool WriteFile(CVokFile* file, const char* fileName) override;
    const char* GetOpenTitle() override { return "Open ZT5+ All Data File"; }
    const char* GetSaveTitle() override { return "Save ZT5+ All Data File"; }
    const char* GetDefaultExtension() override { return "t5a"; }
    const char* GetFilterText() override { return "ZT5+ All Data Files (*.t5a)"; }

protected:
    void AddOpenFilters(CVokOpenFileDialog* dialog) override;
};

// Global data files (".t5g", the earlier model's ".ztg").
class CQ4470GlobalDataIO : public CQ4470DataFileIO<CQ4470GlobalData> {
public:
    bool ReadFile(CVokFile* file, const char* fileName) override;
    bool WriteFile(CVokFile* file, const char* fileName) override;
    const char* GetOpenTitle() override { return "Load ZT5+ Global Data File"; }
    const char* GetSaveTitle() override { return "Save ZT5+ Global Data File"; }
    const char* GetDefaultExtension() override { return "t5g"; }
    const char* GetFilterText() override { return "ZT5+ Global Data Files (*.t5g)"; }

protected:
    void AddOpenFilters(CVokOpenFileDialog* dialog) override;
};

// Program-memory files (".t5p").
class CQ4470ProgramMemoryDataIO : public CQ4470DataFileIO<CQ4470ProgramMemorySet> {
public:
    bool ReadFile(CVokFile* file, const char* fileName) override;
    bool WriteFile(CVokFile* file, const char* fileName) override;
    const char* GetOpenTitle() override { return "Load ZT5+ Program Memory Data File"; }
    const char* GetSaveTitle() override { return "Save ZT5+ Program Memory Data File"; }
    const char* GetDefaultExtension() override { return "t5p"; }
    const char* GetFilterText() override { return "ZT5+ Program Memory Data Files (*.t5p)"; }

protected:
    void AddOpenFilters(CVokOpenFileDialog* dialog) override;
};

#include "updater/StagedUpdate.h"
#include <windows.h>
#include <vector>
#include "platform/classlib/FileFind.h"
#include "platform/classlib/WinApp.h"
#include "updater/ExtraTargets.h"
#include "shared/market/SignedUpdate.h"
#include "shared/market/UpdateManifest.h"
#include "shared/market/UpdatePaths.h"

const char kCopyFailedText[] = "文件复制失败，请到到安装目录运行\"Bootswap.Exe\"程序。";

namespace {

const char kSetupName[] = "安装.EXE";

struct StagedFile {
    CString name;
    CString target;  // relative to the installation folder
};

struct PlannedCopy {
    CString source;
    CString target;  // full path
    ByteVector bytes;
    bool hadOld = false;
};

// The staged files that have a target, in the order of the listing.
std::vector<StagedFile> ListStaged(const CString& folder, const ExtraTargets& extra)
{
    std::vector<StagedFile> staged;
    CFileFind find;
    BOOL more = find.FindFile(folder + "SelfTemp\\*.*");
    while (more) {
        more = find.FindNextFile();
        if (find.IsDirectory())
            continue;
        CString name = find.GetFileName();
        if (name.Find('.') < 0 || name.CompareNoCase(kSetupName) == 0)
            continue;
        CString ext = FirstDotExtension(name);
        CString target = (ext.CompareNoCase("exe") == 0 || ext.CompareNoCase("dll") == 0) ? name : extra.Find(name);
        // A file without a target stays staged and never takes another file's place.
        if (!target.IsEmpty())
            staged.push_back({name, target});
    }
    return staged;
}

// The checks: a manifest signed by the key, and every listed file staged with the listed
// target and digest. Fills plan with the listed files in listing order; false with why.
bool PlanUpdate(const CString& folder, const std::vector<StagedFile>& staged, std::vector<PlannedCopy>& plan,
                CString& why)
{
    UpdateManifest manifest;
    if (!LoadSignedManifest(folder, manifest, why))
        return false;
    for (const ManifestEntry& e : manifest.Entries()) {
        bool found = false;
        for (const StagedFile& s : staged)
            found = found || s.name.CompareNoCase(e.name) == 0;
        if (!found) {
            why.Format("更新清单中的文件%s不存在", (LPCSTR)e.name);
            return false;
        }
    }
    for (const StagedFile& s : staged) {
        const ManifestEntry* e = manifest.Find(s.name);
        if (!e)
            continue;  // unlisted: stays staged
        PlannedCopy c;
        c.source = folder + "SelfTemp\\" + s.name;
        c.target = folder + s.target;
        // The bytes checked are the bytes written.
        if (e->target.CompareNoCase(s.target) != 0 || !ReadWholeFile(c.source, c.bytes) ||
            Sha256Hex(c.bytes) != e->sha256) {
            why.Format("文件%s与更新清单不符", (LPCSTR)s.name);
            return false;
        }
        plan.push_back(std::move(c));
    }
    return true;
}

void RestoreTargets(std::vector<PlannedCopy>& done)
{
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        DeleteFileA(it->target);
        if (it->hadOld)
            MoveFileA(it->target + ".Old", it->target);
    }
}

bool EnsureParentFolders(const CString& path)
{
    for (int i = 0; i < path.GetLength(); ++i) {
        if (CString::IsLeadByte(static_cast<unsigned char>(path[i]))) {
            ++i;
            continue;
        }
        if (path[i] == '\\' && i > 2)
            CreateDirectoryA(path.Left(i), nullptr);
    }
    return true;
}

bool Install(std::vector<PlannedCopy>& plan, const UpdateHooks& hooks)
{
    std::vector<PlannedCopy> done;
    for (PlannedCopy& c : plan) {
        CString old = c.target + ".Old";
        DeleteFileA(old);
        c.hadOld = MoveFileA(c.target, old) != 0;
        EnsureParentFolders(c.target);
        bool ok = hooks.writeFile(c.target, c.bytes);
        done.push_back(c);
        if (!ok) {
            RestoreTargets(done);
            return false;
        }
    }
    return true;
}

bool WriteFileBytes(const CString& path, const ByteVector& bytes)
{
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        DWORD wrote = 0;
        DWORD want = static_cast<DWORD>(bytes.size() - done > (1u << 30) ? (1u << 30) : bytes.size() - done);
        ok = WriteFile(h, bytes.data() + done, want, &wrote, nullptr) && wrote == want;
        done += wrote;
    }
    ok = ok && FlushFileBuffers(h);
    CloseHandle(h);
    return ok;
}

} // namespace

UpdateHooks DefaultUpdateHooks()
{
    UpdateHooks hooks;
    hooks.writeFile = WriteFileBytes;
    hooks.message = [](const CString& text) { AfxMessageBox(text, MB_OK); };
    return hooks;
}

int UpdateFromSelfTemp(const CString& folder, const UpdateHooks& hooks)
{
    ExtraTargets extra;
    extra.Load(folder + "Setting\\clientversion.ini");
    std::vector<StagedFile> staged = ListStaged(folder, extra);
    if (staged.empty())
        return 0;
    std::vector<PlannedCopy> plan;
    CString why;
    if (!PlanUpdate(folder, staged, plan, why)) {
        hooks.message("更新文件校验失败，未安装任何文件：" + why + "。");
        return 0;
    }
    if (!Install(plan, hooks)) {
        hooks.message(kCopyFailedText);
        return 0;
    }
    // Staged copies go only once every copy has succeeded.
    for (const PlannedCopy& c : plan)
        DeleteFileA(c.source);
    return 0;
}

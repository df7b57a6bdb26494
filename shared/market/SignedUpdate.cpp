#include "shared/market/SignedUpdate.h"
#include <windows.h>
#include <shellapi.h>
#include <utility>

const char kManifestFileName[] = "update.manifest";
const char kSignatureFileName[] = "update.sig";
const char kSetupProgramName[] = "Setup.EXE";

namespace {

bool ShellLaunch(const CString& path, const CString& argument)
{
    HINSTANCE h = ::ShellExecuteA(nullptr, "open", path, argument, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(h) > 32;
}

SetupLauncher& Launcher()
{
    static SetupLauncher launcher = ShellLaunch;
    return launcher;
}

// The installer gets a fresh modification time; a failure does not stop the launch.
void TouchFile(const CString& path)
{
    HANDLE h = ::CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    ::SetFileTime(h, nullptr, nullptr, &now);
    ::CloseHandle(h);
}

bool IsSignatureFile(const CString& name)
{
    return name.CompareNoCase(kManifestFileName) == 0 || name.CompareNoCase(kSignatureFileName) == 0;
}

} // namespace

CString ReadUpdatePublicKey(const CString& folder)
{
    char key[4096] = {};
    ::GetPrivateProfileStringA("Update", "PublicKey", "", key, sizeof key, folder + "Setting\\Bootswap.ini");
    return CString(key).Trim();
}

bool LoadSignedManifest(const CString& folder, UpdateManifest& manifest, CString& why)
{
    CString key = ReadUpdatePublicKey(folder);
    if (key.IsEmpty()) {
        why = "没有设置更新公钥";
        return false;
    }
    ByteVector manifestBytes, signature;
    if (!ReadWholeFile(folder + "SelfTemp\\" + kManifestFileName, manifestBytes, 1 << 20) ||
        !ReadWholeFile(folder + "SelfTemp\\" + kSignatureFileName, signature, 1 << 16)) {
        why = "缺少更新清单或签名";
        return false;
    }
    if (!VerifyRsaSha256(manifestBytes, signature, key)) {
        why = "更新清单的签名不正确";
        return false;
    }
    return manifest.Parse(manifestBytes, why);
}

bool VerifyReceivedUpdate(const CString& folder, const std::vector<CString>& received, CString& why)
{
    UpdateManifest manifest;
    if (!LoadSignedManifest(folder, manifest, why))
        return false;
    for (const CString& name : received) {
        if (!IsSignatureFile(name) && !manifest.Find(name)) {
            why.Format("文件%s不在更新清单中", (LPCSTR)name);
            return false;
        }
    }
    for (const ManifestEntry& e : manifest.Entries()) {
        ByteVector bytes;
        if (!ReadWholeFile(folder + "SelfTemp\\" + e.name, bytes) || Sha256Hex(bytes) != e.sha256) {
            why.Format("文件%s与更新清单不符", (LPCSTR)e.name);
            return false;
        }
    }
    return true;
}

bool LaunchVerifiedSetup(const CString& folder, const std::vector<CString>& received, const CString& mainProgram,
                         CString& why)
{
    if (!VerifyReceivedUpdate(folder, received, why))
        return false;
    CString setup = folder + kSetupProgramName;
    TouchFile(setup);
    if (!Launcher()(setup, "/" + mainProgram)) {
        why = "不能启动升级程序";
        return false;
    }
    return true;
}

SetupLauncher SetSetupLauncher(SetupLauncher launcher)
{
    SetupLauncher previous = std::move(Launcher());
    Launcher() = launcher ? std::move(launcher) : SetupLauncher(ShellLaunch);
    return previous;
}

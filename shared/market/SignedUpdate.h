// The one road from downloaded update files to a started installer: the files staged in
// SelfTemp\ are accepted only under a manifest (update.manifest) signed (update.sig) by the
// key of [Update] "PublicKey" in Setting\Bootswap.ini, each with its listed name and SHA-256
// digest. Both the update program and the main program check through here.
#pragma once
#include <functional>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/UpdateManifest.h"

extern const char kManifestFileName[];   // "update.manifest"
extern const char kSignatureFileName[];  // "update.sig"
extern const char kSetupProgramName[];   // "Setup.EXE"

// [Update] "PublicKey" of folder + "Setting\Bootswap.ini", trimmed; empty when none.
CString ReadUpdatePublicKey(const CString& folder);

// The manifest of folder + "SelfTemp\", read only when its signature holds under the key;
// false with why ("没有设置更新公钥", "缺少更新清单或签名", "更新清单的签名不正确", a line).
bool LoadSignedManifest(const CString& folder, UpdateManifest& manifest, CString& why);

// The signed manifest and the received files together: every name received (other than the
// manifest and its signature) is listed, and every listed file lies in SelfTemp\ with its
// digest. False with why.
bool VerifyReceivedUpdate(const CString& folder, const std::vector<CString>& received, CString& why);

// Starts the installer: the program folder's Setup.EXE by full path, with "/" and the main
// program's file name, after VerifyReceivedUpdate. Nothing is started when a check fails or
// the start fails (false with why). The launcher is the shell's open verb unless replaced.
using SetupLauncher = std::function<bool(const CString& path, const CString& argument)>;
bool LaunchVerifiedSetup(const CString& folder, const std::vector<CString>& received, const CString& mainProgram,
                         CString& why);
// Tests: replaces the launcher (an empty one restores the shell's); the previous is returned.
SetupLauncher SetSetupLauncher(SetupLauncher launcher);

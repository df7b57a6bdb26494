// The version-information file Setting\HqVersion.dat that the people who keep the update
// server take their lists from: a comment head, then [version], [HTTP] and [TCP] keys of
// every installed module.
#pragma once
#include <functional>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

// The modules of the program folder (ModuleVersionEntry objects appended to list) go into
// the file, and their entries are deleted; interactive: "文件产生成功: " and the path are
// told (tell: the application's message box when empty), or "文件产生失败: " when it could
// not be written. The file is written aside and then replaces the old one, so a failure
// leaves it. The entries left in the list (0).
using VersionFileTeller = std::function<void(const CString& text)>;
int BuildModuleVersionFile(CPtrArray& list, bool interactive, const VersionFileTeller& tell = {});
// The download base of the [HTTP] keys: the address up to and including its last "/".
CString DownloadBaseOf(const CString& address);

// Names for saving a downloaded file without overwriting an older one. The names come from
// servers and files, so anything that is not one plain file name becomes "临时.tmp".
#pragma once
#include "platform/classlib/String.h"

// The numbered names tried for an existing file end here.
constexpr int kUniqueFileNameTries = 10000;

// The title (the name less its last ".extension"); the extension, without its dot, goes to
// extension. A name that is no plain file name gives "临时" and "tmp".
CString SplitFileTitle(const CString& name, CString& extension);
// The name when no such file exists (relative to the current folder), else the first of
// "title1.ext", "title2.ext", ... that does not; empty when every try up to the bound exists.
CString MakeUniqueFileName(const CString& name);
// The same with another bound on the numbered tries.
CString MakeUniqueFileName(const CString& name, int maxTries);
// The same name rule inside the folder (ending in a backslash); the name without the folder.
CString MakeUniqueFileNameIn(const CString& folder, const CString& name);

// Deleting folders with everything in them.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

// Deletes the folder with everything in it; entries that cannot be deleted are skipped
// (and the folder then stays). FALSE for a path under 3 characters or a missing folder.
BOOL DeleteFolderTree(const CString& folder);
// Empties the folder but spares the given root and everything under it (and the folders
// on the way to it); a root equal to the folder spares it all. TRUE when the folder exists.
BOOL DeleteFolderTreeSparing(const CString& folder, const CString& sparedRoot);

// Deleting folders with everything in them.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

// Deletes the folder with everything in it ("/" read as "\\"); the listing stops at the first
// file that cannot be deleted. TRUE when the folder is gone or was missing; FALSE for an empty
// path, a drive root, a path under three characters, a file, or a folder that stays.
BOOL DeleteFolderTree(const CString& folder);
// Empties the folder but spares the given root and everything under it (and the folders
// on the way to it); a root equal to the folder spares it all. TRUE when the folder exists.
BOOL DeleteFolderTreeSparing(const CString& folder, const CString& sparedRoot);

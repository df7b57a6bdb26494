// Removing folders: the shell's "data" folder at close.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

// Deletes the folder with everything in it; entries that cannot be deleted are skipped
// (and the folder then stays). FALSE for a path under 3 characters or a missing folder.
BOOL DeleteFolderTree(const CString& folder);
// Empties the folder but spares the given root and everything under it (and the folders
// on the way to it); a root equal to the folder spares it all. TRUE when the folder exists.
BOOL DeleteFolderTreeSparing(const CString& folder, const CString& sparedRoot);

// The local data store's root that the close must spare; by default the "data" folder
// beside the program, which the store uses unless told otherwise.
using DataStoreRootFn = CString (*)();
void SetDataStoreRootProvider(DataStoreRootFn fn);
CString GetDataStoreRootForClose();
// The close's emptying of GetModuleFolder() + "data", sparing the store's root.
void EmptyShellDataFolder();

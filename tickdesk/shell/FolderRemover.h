// Removing folders: the shell's "data" folder at close.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"
#include "shared/market/FolderTree.h"

// The local data store's root that the close must spare; by default the "data" folder
// beside the program, which the store uses unless told otherwise.
using DataStoreRootFn = CString (*)();
void SetDataStoreRootProvider(DataStoreRootFn fn);
CString GetDataStoreRootForClose();
// The close's emptying of GetModuleFolder() + "data", sparing the store's root.
void EmptyShellDataFolder();

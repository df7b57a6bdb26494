// Object files: a serialisable object kept in a file of its own behind a SerialFileHeader,
// and the copy of one menu's items into another.
#pragma once
#include <windows.h>

class CObject;

// bLoad non-zero: reads the object from the file; a file that cannot be read whole is
// deleted (the next start works with defaults). Otherwise writes the object beside the
// file and replaces the file only once the new one is complete. 1 on success, else 0.
int SaveObjectFile(CObject* pObject, LPCSTR lpszPath, BOOL bLoad);

// Appends the items of the source menu to the destination (emptied first when nPosition is
// -1): separators, commands with their ids and texts and pop-ups as new menus filled the
// same way. Unless bAllItems, items whose text names futures ("期货") are left out. 1, or 0
// when either menu is missing.
int CopyMenuItems(HMENU hDest, HMENU hSource, int nPosition, BOOL bAllItems);

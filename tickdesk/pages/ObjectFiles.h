// Object files (the routine lives with the chart objects, which keep their drawn lines in
// such files), and the copy of one menu's items into another.
#pragma once
#include <windows.h>

class CObject;

// The page framework's name of the object-file routine (SaveLoadObjectFile): a file that
// cannot be read is set aside as "<file>.bad"; a save replaces the file only once complete.
int SaveObjectFile(CObject* pObject, LPCSTR lpszPath, BOOL bLoad);

// Appends the items of the source menu to the destination (emptied first when nPosition is
// -1): separators, commands with their ids and texts and pop-ups as new menus filled the
// same way. Unless bAllItems, items whose text names futures ("期货") are left out. 1, or 0
// when either menu is missing.
int CopyMenuItems(HMENU hDest, HMENU hSource, int nPosition, BOOL bAllItems);

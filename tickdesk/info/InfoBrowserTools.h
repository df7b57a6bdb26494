// What the information browser's tool commands share with their tests: the favourites
// file, the rule for list files that may be rewritten or deleted, and the save dialog's
// replaceable run.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

class CVelFileDialogBase;

// "最近收藏.fav" of the favourites folder.
CString GetRecentFavoritesFile();
// A list's file (its second request text, handed in by callers) is ours to change only
// when it is a .fav file inside the information data's Favorites\, Search\ or 实时解盘\.
bool IsStoredListFile(const CString& path);
// Tests answer the save dialog: the runner gets the prepared dialog and answers IDOK with
// a name written into m_ofn.lpstrFile, or IDCANCEL. Null: the dialog's own run.
using SaveDialogRunner = INT_PTR (*)(CVelFileDialogBase& dialog);
SaveDialogRunner SetSaveDialogRunner(SaveDialogRunner runner);

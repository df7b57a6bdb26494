// CVelFileDialogBase: the open and save dialog of the program's dialogs and views.
#pragma once
#include "platform/classlib/FileDialog.h"

class CVelFileDialogBase : public CFileDialog {
    DECLARE_DYNAMIC(CVelFileDialogBase)
public:
    CVelFileDialogBase(BOOL bOpenFileDialog, LPCSTR lpszDefExt = NULL, LPCSTR lpszFileName = NULL,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = NULL,
                       CWnd* pParentWnd = NULL);

    // The file-name record's size for this build: the system refuses the sizes of another
    // build's record (76 and 88 bytes are the 32-bit ones).
    static DWORD RecordSize() { return sizeof(OPENFILENAMEA); }
};

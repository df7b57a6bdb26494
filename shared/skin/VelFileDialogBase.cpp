#include "shared/skin/VelFileDialogBase.h"

IMPLEMENT_DYNAMIC(CVelFileDialogBase, CFileDialog)

CVelFileDialogBase::CVelFileDialogBase(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                                       LPCSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd, RecordSize())
{
}

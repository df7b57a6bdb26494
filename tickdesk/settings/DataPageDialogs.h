// The choosers and message boxes of the data management pages: the system's file dialogs,
// the skinned folder picker and plain message boxes by default; tests put stand-ins.
#pragma once
#include <windows.h>
#include <functional>
#include "platform/classlib/String.h"

class CWnd;

struct DataPageDialogs {
    // A file to write or open: false when cancelled. path holds the name on true.
    std::function<bool(CWnd* pOwner, bool bOpen, LPCSTR caption, LPCSTR filter, CString& path)> chooseFile;
    // A folder (at most 128 characters): false when cancelled.
    std::function<bool(CWnd* pOwner, CString& folder)> chooseFolder;
    std::function<int(CWnd* pOwner, LPCSTR text, UINT type)> messageBox;
};

const DataPageDialogs& GetDataPageDialogs();
// Empty members keep the defaults; the previous set comes back.
DataPageDialogs SetDataPageDialogs(DataPageDialogs dialogs);

// What the data maintenance dialogs ask of the desktop: a file chooser, message boxes, the
// upload channel's server and the send through the active page frame. The defaults are the
// system's dialogs and the request road; tests put stand-ins.
#pragma once
#include <windows.h>
#include <functional>
#include "platform/classlib/String.h"

class CWnd;

struct FileChoice {
    bool open = true;
    LPCSTR title = nullptr;      // null: the system's title
    LPCSTR filter = "";          // "text|pattern|...||"
    LPCSTR defaultExt = nullptr;
    CString folder;              // the folder the dialog starts in
    CString name;                // in: the proposed name; out: the chosen full path
};

struct DataMaintainServices {
    // false when cancelled.
    std::function<bool(CWnd* pOwner, FileChoice& choice)> chooseFile;
    std::function<int(CWnd* pOwner, LPCSTR text, LPCSTR title, UINT type)> messageBox;
    // The server of the upload channel; false without a connection.
    std::function<bool(CString& host, int& port)> uploadServer;
    // A request through the active page frame on the upload channel; false without a frame.
    std::function<bool(const void* packet, int length)> sendToServer;
};

const DataMaintainServices& GetDataMaintainServices();
// Empty members keep the defaults; the previous set comes back.
DataMaintainServices SetDataMaintainServices(DataMaintainServices services);

struct ExRightItem;

// The ex-rights record dialog "除权数据" in a mode (2: the date is fixed) on the record; IDOK
// with the record changed. Tests put stand-ins.
using ExRightRecordRunner = std::function<INT_PTR(CWnd* pOwner, int nMode, ExRightItem& record)>;
ExRightRecordRunner SetExRightRecordRunner(ExRightRecordRunner runner);
INT_PTR RunExRightRecordDialog(CWnd* pOwner, int nMode, ExRightItem& record);

// CDataDownPath: "数据路径", where the server edition's download window sets its two data
// folders and its four transfer options (and the forwarding switch).
#pragma once
#include <cstdint>
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kDataDownPathDialog = 10207;
constexpr UINT kDataDownPathToday = 10036;
constexpr UINT kDataDownPathAfterClose = 10037;
constexpr UINT kDataDownPathChooseToday = 10070;
constexpr UINT kDataDownPathChooseAfterClose = 10071;
constexpr UINT kDataDownPathForward = 10177;
constexpr UINT kDataDownPathNoToday = 10178;
constexpr UINT kDataDownPathTicks = 10181;
constexpr UINT kDataDownPathByteOrder = 10179;
constexpr UINT kDataDownPathBigTrend = 10180;

struct DownloadPathSettings {
    CString todayFolder;       // the server day files are installed here
    CString afterCloseFolder;  // root of the downloaded bar files, one sub-folder per market
    int32_t forward = 0;       // also forward the data to another server
    int32_t noTodaySupplement = 0;
    int32_t tickData = 0;      // download tick files; without, a placeholder is written
    int32_t byteOrder = 0;     // swap the byte order of downloaded bars
    int32_t bigTrend = 0;      // shrink history trend records when writing
};

class CDataDownPath : public CVelBaseDialog {
public:
    CDataDownPath();

    BOOL OnInitDialog() override;
    void OnOK() override;

    DownloadPathSettings m_settings;

    // The folder chooser of the "选择" buttons: the folder, or empty when cancelled. Tests put
    // their own; null puts the shell's picker back. The previous one comes back.
    using FolderChooser = CString (*)(LPCSTR title);
    static FolderChooser SetFolderChooser(FolderChooser chooser);

protected:
    afx_msg void OnChooseToday();
    afx_msg void OnChooseAfterClose();
    DECLARE_MESSAGE_MAP()

private:
    void Choose(UINT nEdit);
};

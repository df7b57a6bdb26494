#include "tickdesk/pageviews/ReportTabFiles.h"
#include <map>
#include <windows.h>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {
// Frames are windows of the application thread; a name goes with the window handle.
std::map<HWND, CString>& TabSetNames()
{
    static std::map<HWND, CString> names;
    return names;
}

HWND HandleOf(const CWnd* pFrame) { return pFrame != nullptr ? pFrame->GetSafeHwnd() : NULL; }

bool ReadSectionOf(LPCSTR section, const CString& file, CStringArray& names, CStringArray& values)
{
    names.RemoveAll();
    values.RemoveAll();
    if (!ReadProfileKeys(section, names, file) || names.GetSize() == 0)
        return false;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        values.Add(ReadProfileValue(section, names[i], "", file));
    return true;
}
}  // namespace

CString GetReportTabIniPath() { return GetFolderPath(kFolderSetting) + "ReportTab.ini"; }

CString GetReportTabUsrIniPath() { return GetFolderPath(kFolderSetting) + "ReportTabUsr.ini"; }

CString GetFrameTabSetName(const CWnd* pFrame)
{
    const HWND hWnd = HandleOf(pFrame);
    auto& names = TabSetNames();
    auto it = names.find(hWnd);
    if (it == names.end())
        return CString();
    if (!::IsWindow(hWnd)) {  // a handle of a frame that went away
        names.erase(it);
        return CString();
    }
    return it->second;
}

void SetFrameTabSetName(const CWnd* pFrame, LPCSTR lpszName)
{
    const HWND hWnd = HandleOf(pFrame);
    if (hWnd == NULL)
        return;
    if (lpszName == nullptr || *lpszName == '\0')
        TabSetNames().erase(hWnd);
    else
        TabSetNames()[hWnd] = lpszName;
}

CString GetReportTabKey(const ChartOpenRequest* pRequest, const CWnd* pFrame)
{
    const CString name = GetFrameTabSetName(pFrame);
    if (!name.IsEmpty())
        return name;
    CString key;
    if (pRequest != nullptr)
        key.Format("%hx", static_cast<unsigned short>(pRequest->stock.type & 0xF000));
    return key;
}

void ReadReportTabSection(LPCSTR lpszSection, CStringArray& names, CStringArray& values)
{
    if (lpszSection == nullptr || *lpszSection == '\0') {
        names.RemoveAll();
        values.RemoveAll();
        return;
    }
    if (!ReadSectionOf(lpszSection, GetReportTabUsrIniPath(), names, values))
        ReadSectionOf(lpszSection, GetReportTabIniPath(), names, values);
}

namespace {

const struct {
    const char* key;
    const char* name;
} kReportCategories[] = {
    {"1000", "沪深股票"}, {"2000", "香港股市"}, {"4000", "国内期货"}, {"5000", "国际指数"}, {"8000", "外汇市场"},
};

}  // namespace

CString ReportCategoryName(const CString& key)
{
    for (const auto& c : kReportCategories) {
        if (key == c.key)
            return c.name;
    }
    return key;
}

CString ReportCategoryKey(const CString& name)
{
    for (const auto& c : kReportCategories) {
        if (name == c.name)
            return c.key;
    }
    return name;
}

#include <winsock2.h>
#include "commlib/CommOptionsSheet.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "commlib/LinkwireApp.h"
#include "commlib/LinkwireGlobals.h"
#include "commlib/PropertyPageAddress.h"
#include "commlib/PropertyPageSetting.h"
#include "commlib/TreePropSheet.h"
#include "commlib/LinkwireMessages.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/RunLog.h"
#include "shared/market/CommSiteSettings.h"

CommSiteSettings& LibrarySiteSettings()
{
    // One object, so that the dial-up library its reads bind is bound once.
    static CommSiteSettings fallback;
    CLinkwireApp* app = GetLinkwireApp();
    return app ? static_cast<CommSiteSettings&>(*app) : fallback;
}

namespace {

struct SheetPage {
    int kind;         // 0: the advanced page
    UINT templateId;
    const char* switchKey;
    int switchDefault;
    int firstPage;    // the first-page number that names it; 0: none
    const char* image;
};

// In the order of the sheet and its tree.
constexpr SheetPage kSheetPages[] = {
    {1, 11001, "行情", 1, 1, "USERINFO_1_0"}, {3, 11003, "资讯", 1, 2, "USERINFO_1_1"},
    {2, 11004, "期货", 1, 3, "USERINFO_1_2"}, {4, 11005, "外汇", 1, 4, "USERINFO_1_3"},
    {5, 11006, "港股", 1, 5, "USERINFO_1_4"}, {6, 11008, "外盘", 1, 0, "USERINFO_1_5"},
    {7, 11019, "交易", 0, 6, "USERINFO_1_7"}, {0, IDD_COMM_ADVANCED, nullptr, 1, 7, "USERINFO_2"},
};
constexpr int kImageSize = 32;
constexpr COLORREF kImageMask = RGB(255, 0, 255);

int MarketSwitch(const char* key, int defaultValue)
{
    const std::string ini = GetProgramIniPath();
    return ini.empty() ? defaultValue : ::GetPrivateProfileIntA("通讯设置-市场分类开关", key, defaultValue, ini.c_str());
}

}  // namespace

void AddSheetPageImage(CImageList& images, const char* name)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(name)) {
        WriteRunLog(CString("通讯设置: 图片 ") + name + " 无法载入");
        HDC screen = ::GetDC(NULL);
        bitmap.Attach(::CreateCompatibleBitmap(screen, kImageSize, kImageSize));
        HDC dc = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(dc, bitmap.m_hObject);
        HBRUSH mask = ::CreateSolidBrush(kImageMask);
        RECT all = {0, 0, kImageSize, kImageSize};
        ::FillRect(dc, &all, mask);
        ::DeleteObject(mask);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::ReleaseDC(NULL, screen);
    }
    images.Add(&bitmap, kImageMask);
}

namespace {

// The notice goes by address, so only to a window of this process; any other is left alone.
void NotifyTradingLink(const SiteCommonInfo& record, const ConnectInfo* caller, int32_t event)
{
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(record.tradingWindow));
    if (!window || !caller)
        return;
    DWORD process = 0;
    if (!::IsWindow(window) || !::GetWindowThreadProcessId(window, &process) || process != ::GetCurrentProcessId()) {
        WriteRunLog("通讯设置: 交易连接窗口不属于本进程, 未发送通知");
        return;
    }
    TradingLinkNotice notice = {sizeof(TradingLinkNotice), caller->handleAddress, event, caller->serverKind};
    AfxSendInProcess(window, GetTradingLinkMessage(), 0, reinterpret_cast<LPARAM>(&notice));
}

}  // namespace

int OpenCommSettingsSheet(ConnectInfo* caller, const char* title, bool information, bool futures, bool foreignExchange,
                          bool hongKong, bool outerMarkets, int firstPage, bool trading, bool quotes, HWND parent)
{
    const std::string file = GetLibraryProfile();
    const char* commIni = file.empty() ? nullptr : file.c_str();
    SiteCommonInfo& record = GetLibrarySettingsRecord();
    CommSiteSettings& settings = LibrarySiteSettings();
    settings.ReadSiteCommonInfo(&record, commIni);
    record.loginDialogFlag = 0;

    const bool tradingLink = trading && MarketSwitch("交易", 0) == 1;
    if (tradingLink)
        NotifyTradingLink(record, caller, TradingLinkNotice::kSheetOpening);
    else
        record.tradingWindow = 0;

    CString caption("通讯设置");
    if (title && *title) {
        caption += " [";
        caption += title;
        caption += "]";
    }
    const bool allowed[] = {quotes, information, futures, foreignExchange, hongKong, outerMarkets, trading};
    CTreePropSheet sheet(caption, parent && ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr);
    CImageList images;
    images.Create(kImageSize, kImageSize, ILC_COLORDDB | ILC_MASK, 0, 1);
    CPropertyPageAddress::ClearLivePages();
    std::vector<std::unique_ptr<CPropertyPageAddress>> pages;
    CPropertyPageSetting advanced(record, file.c_str());
    int added = 0, start = 0;
    for (size_t i = 0; i < std::size(kSheetPages); ++i) {
        const SheetPage& row = kSheetPages[i];
        if (row.kind == 0) {
            sheet.AddPage(&advanced);
        } else {
            pages.push_back(std::make_unique<CPropertyPageAddress>(row.templateId, 0, record, file.c_str()));
            if (!allowed[i] || MarketSwitch(row.switchKey, row.switchDefault) == 0)
                continue;
            sheet.AddPage(pages.back().get());
            CPropertyPageAddress::SetLivePage(row.kind, pages.back().get());
        }
        AddSheetPageImage(images, row.image);
        if (row.firstPage != 0 && row.firstPage == firstPage)
            start = added;
        ++added;
    }
    sheet.SetTreeMode(TRUE, TRUE, TRUE);
    sheet.SetActivePage(start);
    sheet.SetTreePaneWidth(120);
    sheet.SetPageImages(&images);

    SiteCommonInfo before;
    std::memcpy(&before, &record, sizeof record);
    const INT_PTR result = sheet.DoModal();
    if (result != IDOK)
        std::memcpy(record.currentSite, before.currentSite, sizeof record.currentSite);
    // The pages reload the record from the file when they open: what the sheet cleared is
    // cleared again before the record is written.
    record.loginDialogFlag = 0;
    if (!tradingLink)
        record.tradingWindow = 0;
    SecureZeroMemory(&before, sizeof before);
    settings.WriteSiteCommonInfo(&record, commIni);
    CPropertyPageAddress::ClearLivePages();
    if (tradingLink)
        NotifyTradingLink(record, caller, TradingLinkNotice::kSheetClosed);
    return result == IDOK ? 1 : 0;
}

int RunCommOptionsSheet(int code, HWND parent, ConnectInfo* caller)
{
    const bool all = (code & 0x02) != 0;
    return OpenCommSettingsSheet(caller, all ? "" : "高级设置", all, all, all, all, all, 0, all, all, parent);
}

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
#include "shared/market/CommSiteSettings.h"
#include "shared/skin/ZqPropertySheetBase.h"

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
};

// In the order of the sheet and its tree.
constexpr SheetPage kSheetPages[] = {
    {1, 11001, "行情", 1, 1}, {3, 11003, "资讯", 1, 2}, {2, 11004, "期货", 1, 3}, {4, 11005, "外汇", 1, 4},
    {5, 11006, "港股", 1, 5}, {6, 11008, "外盘", 1, 0}, {7, 11019, "交易", 0, 6}, {0, IDD_COMM_ADVANCED, nullptr, 1, 7},
};

int MarketSwitch(const char* key, int defaultValue)
{
    const std::string ini = GetProgramIniPath();
    return ini.empty() ? defaultValue : ::GetPrivateProfileIntA("通讯设置-市场分类开关", key, defaultValue, ini.c_str());
}

}  // namespace

int OpenCommSettingsSheet(ConnectInfo*, const char* title, bool information, bool futures, bool foreignExchange,
                          bool hongKong, bool outerMarkets, int firstPage, bool trading, bool quotes, HWND parent)
{
    const std::string file = GetLibraryProfile();
    const char* commIni = file.empty() ? nullptr : file.c_str();
    SiteCommonInfo& record = GetLibrarySettingsRecord();
    CommSiteSettings& settings = LibrarySiteSettings();
    settings.ReadSiteCommonInfo(&record, commIni);
    record.loginDialogFlag = 0;

    CString caption("通讯设置");
    if (title && *title) {
        caption += " [";
        caption += title;
        caption += "]";
    }
    const bool allowed[] = {quotes, information, futures, foreignExchange, hongKong, outerMarkets, trading};
    CZqPropertySheetBase sheet(caption, parent && ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr);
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
        if (row.firstPage != 0 && row.firstPage == firstPage)
            start = added;
        ++added;
    }
    sheet.SetActivePage(start);

    SiteCommonInfo before;
    std::memcpy(&before, &record, sizeof record);
    const INT_PTR result = sheet.DoModal();
    if (result != IDOK)
        std::memcpy(record.currentSite, before.currentSite, sizeof record.currentSite);
    SecureZeroMemory(&before, sizeof before);
    settings.WriteSiteCommonInfo(&record, commIni);
    CPropertyPageAddress::ClearLivePages();
    return result == IDOK ? 1 : 0;
}

int RunCommOptionsSheet(int code, HWND parent)
{
    const bool all = (code & 0x02) != 0;
    return OpenCommSettingsSheet(nullptr, all ? "" : "高级设置", all, all, all, all, all, 0, all, all, parent);
}

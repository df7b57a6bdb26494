// The server address pages on a real sheet against a Communication.ini of the test's own:
// adding, renaming and the current site, the trading page's rules, read-only pages and the
// main-login boxes across pages.
#include <winsock2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "commlib/CommManager.h"
#include "commlib/CommOptionsSheet.h"
#include "commlib/LinkwireGlobals.h"
#include "commlib/PropertyPageAddress.h"
#include "commlib/tests/LibraryProfile.h"
#include "commlib/tests/ModalStep.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/ZqPropertySheetBase.h"

namespace {

class AddressPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini = folder.File("Communication.ini");
        std::memset(&record, 0, sizeof record);
        ASSERT_TRUE(settings.WriteSiteCommonInfo(&record, ini.c_str()));
    }
    void TearDown() override { CPropertyPageAddress::ClearLivePages(); }

    void AddSite(const char* section, const char* host, uint16_t port, uint16_t trading = 0)
    {
        ConnectInfo site = {};
        lstrcpyA(site.siteName, section);
        lstrcpyA(site.host, host);
        site.port = port;
        site.tradingSite = trading;
        ASSERT_TRUE(settings.WriteSiteRecord(section, &site, ini.c_str()));
    }
    // Runs a sheet of the pages; step runs on the shown sheet, which is then closed with OK.
    void RunSheet(std::vector<CPropertyPageAddress*> pages, const std::function<void(HWND)>& step)
    {
        CZqPropertySheetBase sheet("通讯设置", nullptr);
        for (CPropertyPageAddress* page : pages) {
            sheet.AddPage(page);
            CPropertyPageAddress::SetLivePage(page->GetSiteKind(), page);
        }
        ModalStep inSheet(11013, [&](HWND window) {
            step(window);
            ::PostMessageA(window, WM_COMMAND, IDOK, 0);
        });
        sheet.DoModal();
    }
    static HWND Page(HWND sheet) { return ::GetParent(FindControl(sheet, 11018)); }
    static int Image(CPropertyPageAddress& page, int row)
    {
        LVITEMA item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        page.m_list.GetItem(&item);
        return item.iImage;
    }
    SiteCommonInfo Stored()
    {
        SiteCommonInfo info = {};
        settings.ReadSiteCommonInfo(&info, ini.c_str());
        return info;
    }
    bool HasSection(const char* name)
    {
        for (const CString& section : ListProfileSections(ini.c_str()))
            if (section == name)
                return true;
        return false;
    }
    static void Click(HWND page, int id)
    {
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
    }
    static void Select(CPropertyPageAddress& page, int row)
    {
        page.m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        page.m_list.SetSelectionMark(row);
    }
    // Fills the site dialog the next click opens and confirms it.
    static void InSiteDialog(HWND page, int button, const char* name, const char* host, const char* port)
    {
        ModalStep inDialog(1083, [=](HWND dialog) {
            ::SetDlgItemTextA(dialog, 1036, name);
            ::SetDlgItemTextA(dialog, 1068, host);
            if (port)
                ::SetDlgItemTextA(dialog, 1069, port);
            ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        Click(page, button);
    }

    MarketTempFolder folder;
    std::string ini;
    CommSiteSettings settings;
    SiteCommonInfo record;
};

TEST_F(AddressPageTest, AddingMakesTheNewSiteCurrentAndRenamingKeepsIt)
{
    AddSite("行情-Old", "10.0.0.1", 7709);
    AddSite("期货-Other", "10.0.0.2", 7710);
    CPropertyPageAddress page(11001, 0, record, ini.c_str());
    RunSheet({&page}, [&](HWND sheet) {
        HWND view = Page(sheet);
        ASSERT_EQ(page.m_list.GetItemCount(), 1);
        // No stored current site: the first row became current.
        EXPECT_EQ(Image(page, 0), 0);
        EXPECT_STREQ(Stored().currentSite[0], "行情-Old");

        InSiteDialog(view, 1071, "本机", "127.0.0.1", nullptr);  // the suggested port 9988
        ASSERT_EQ(page.m_list.GetItemCount(), 2);
        EXPECT_STREQ(page.m_list.GetItemText(1, 0), "本机");
        EXPECT_STREQ(page.m_list.GetItemText(1, 2), "9988");
        EXPECT_EQ(Image(page, 1), 0);
        EXPECT_EQ(Image(page, 0), -1);
        EXPECT_STREQ(Stored().currentSite[0], "行情-本机");
        ConnectInfo site = {};
        ASSERT_GT(settings.ReadSiteRecord("行情-本机", &site, 1, ini.c_str()), 0);
        EXPECT_STREQ(site.host, "127.0.0.1");
        EXPECT_EQ(site.port, 9988);

        // Renaming the current site: it stays current under the new name; the old one is gone.
        Select(page, 1);
        InSiteDialog(view, 1074, "远程", "127.0.0.1", "8000");
        EXPECT_FALSE(HasSection("行情-本机"));
        ASSERT_GT(settings.ReadSiteRecord("行情-远程", &site, 1, ini.c_str()), 0);
        EXPECT_EQ(site.port, 8000);
        EXPECT_STREQ(page.m_list.GetItemText(1, 0), "远程");
        EXPECT_EQ(Image(page, 1), 0);
        EXPECT_STREQ(Stored().currentSite[0], "行情-远程");
        // 设置为默认 is off on the current row, on for another.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(view, 11043)));
        Select(page, 0);
        page.m_list.SetItemState(1, 0, LVIS_SELECTED);
        ::SendMessageA(view, WM_COMMAND, MAKEWPARAM(11043, BN_CLICKED), 0);
    });
    EXPECT_TRUE(HasSection("期货-Other"));
}

// The settings object of a disk that fills up: after allowed writes every write fails.
class FailingSettings : public CommSiteSettings {
public:
    int allowed = 0;

protected:
    BOOL WriteProfileText(const char* section, const char* key, const char* text, const char* file) override
    {
        if (allowed <= 0)
            return FALSE;
        --allowed;
        return CommSiteSettings::WriteProfileText(section, key, text, file);
    }
};

TEST_F(AddressPageTest, ARenameWhoseDeletionFailsKeepsBothSections)
{
    AddSite("行情-Old", "10.0.0.1", 7709);
    CPropertyPageAddress page(11001, 0, record, ini.c_str());
    FailingSettings failing;
    page.SetSettings(failing);
    RunSheet({&page}, [&](HWND sheet) {
        HWND view = Page(sheet);
        ASSERT_EQ(page.m_list.GetItemCount(), 1);
        failing.allowed = 1;  // the new section, then nothing
        Select(page, 0);
        InSiteDialog(view, 1074, "New", "10.0.0.1", "7709");
        EXPECT_TRUE(HasSection("行情-Old"));
        EXPECT_TRUE(HasSection("行情-New"));
        ASSERT_EQ(page.m_list.GetItemCount(), 2) << "the list shows what the file holds";
        EXPECT_STREQ(page.m_list.GetItemText(0, 0), "Old");
        EXPECT_STREQ(page.m_list.GetItemText(1, 0), "New");

        // A write that fails at once changes nothing.
        failing.allowed = 0;
        Select(page, 0);
        InSiteDialog(view, 1074, "Third", "10.0.0.1", "7709");
        EXPECT_TRUE(HasSection("行情-Old"));
        EXPECT_FALSE(HasSection("行情-Third"));
        EXPECT_EQ(page.m_list.GetItemCount(), 2);
    });
}

TEST_F(AddressPageTest, TradingPageFollowsTheRowAndKeepsForeignSitesReadOnly)
{
    AddSite("交易-A", "10.0.0.1", 1, 0);
    AddSite("交易-B", "10.0.0.2", 2, 1);
    record.tradingRow = 1;
    ASSERT_TRUE(settings.WriteSiteCommonInfo(&record, ini.c_str()));
    CPropertyPageAddress page(11019, 0, record, ini.c_str());
    RunSheet({&page}, [&](HWND sheet) {
        HWND view = Page(sheet);
        ASSERT_EQ(page.m_list.GetItemCount(), 2);
        EXPECT_EQ(Image(page, 1), 0);
        Select(page, 0);
        page.m_list.SetItemState(1, 0, LVIS_SELECTED);
        ::SendMessageA(view, WM_COMMAND, MAKEWPARAM(11043, BN_CLICKED), 0);
        EXPECT_EQ(Image(page, 0), 0);
        EXPECT_EQ(record.tradingRow, 0);
        // A site not added here can be made current, not modified or deleted.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(view, 1074)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(view, 1002)));
    });
}

TEST_F(AddressPageTest, ReadOnlyPageShowsNamesOnly)
{
    AddSite("资讯-I", "10.0.0.1", 1);
    CPropertyPageAddress page(11003, CPropertyPageAddress::kReadOnly, record, ini.c_str());
    RunSheet({&page}, [&](HWND sheet) {
        HWND view = Page(sheet);
        HWND header = reinterpret_cast<HWND>(::SendMessageA(page.m_list.GetSafeHwnd(), LVM_GETHEADER, 0, 0));
        EXPECT_EQ(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 1);
        EXPECT_STREQ(page.m_list.GetItemText(0, 1), "");
        for (int id : {1071, 1074, 1002})
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(view, id))) << id;
    });
}

TEST_F(AddressPageTest, MainLoginBoxClearsTheOtherPages)
{
    record.mainLogin[0] = 1;
    ASSERT_TRUE(settings.WriteSiteCommonInfo(&record, ini.c_str()));
    CPropertyPageAddress quotes(11001, 0, record, ini.c_str());
    CPropertyPageAddress futures(11004, 0, record, ini.c_str());
    RunSheet({&quotes, &futures}, [&](HWND sheet) {
        HWND quotesView = quotes.GetSafeHwnd();
        EXPECT_EQ(::IsDlgButtonChecked(quotesView, 11013), BST_CHECKED);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(quotesView, 11013)));
        ::SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
        HWND futuresView = futures.GetSafeHwnd();
        ASSERT_TRUE(futuresView);
        ::CheckDlgButton(futuresView, 11013, BST_CHECKED);
        Click(futuresView, 11013);
        EXPECT_EQ(::IsDlgButtonChecked(quotesView, 11013), BST_UNCHECKED);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(quotesView, 11013)));
        EXPECT_EQ(record.mainLogin[0], 0);
        EXPECT_EQ(record.mainLogin[1], 2);
    });
}

}  // namespace

namespace {

// The sheet of VelSetCommOptions' code 0x02 over the library's own profile and Peltomark.ini.
class SettingsSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini = LibraryCommIni();
        programIni = folder.File("Peltomark.ini");
        savedProgramIni = GetProgramIniPath();
        SetProgramIniPath(programIni.c_str());
        owner = ::CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        for (const CString& section : ListProfileSections(ini.c_str()))
            ::WritePrivateProfileStringA(section, nullptr, nullptr, ini.c_str());
        SiteCommonInfo record = {};
        lstrcpyA(record.currentSite[0], "行情-A");
        ASSERT_TRUE(LibrarySiteSettings().WriteSiteCommonInfo(&record, ini.c_str()));
        for (const char* section : {"行情-A", "行情-B"}) {
            ConnectInfo site = {};
            lstrcpyA(site.siteName, section);
            lstrcpyA(site.host, "127.0.0.1");
            site.port = 1;
            ASSERT_TRUE(LibrarySiteSettings().WriteSiteRecord(section, &site, ini.c_str()));
        }
    }
    void TearDown() override
    {
        SetProgramIniPath(savedProgramIni.c_str());
        ::DestroyWindow(owner);
    }

    void Switch(const char* key, int value)
    {
        ::WritePrivateProfileStringA("通讯设置-市场分类开关", key, std::to_string(value).c_str(), programIni.c_str());
    }
    static std::vector<std::string> TabTexts(HWND sheet)
    {
        HWND tab = ::FindWindowExA(sheet, nullptr, WC_TABCONTROLA, nullptr);
        std::vector<std::string> texts;
        for (int i = 0; i < TabCtrl_GetItemCount(tab); ++i) {
            char text[64] = {};
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessageA(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
            texts.push_back(text);
        }
        return texts;
    }
    int Run(int code, bool ok, const std::function<void(HWND)>& step)
    {
        ModalStep inSheet(1011, [=](HWND sheet) {
            step(sheet);
            ::PostMessageA(sheet, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
        });
        return GetCommManager().SetCommOptions(nullptr, owner, nullptr, code, 0);
    }

    MarketTempFolder folder;
    std::string ini, programIni, savedProgramIni;
    HWND owner = nullptr;
};

TEST_F(SettingsSheetTest, MarketSwitchesChooseThePages)
{
    for (const char* key : {"行情", "资讯", "期货", "外汇", "港股", "外盘"})
        Switch(key, 0);
    std::vector<std::string> texts;
    EXPECT_EQ(Run(0x02, true, [&](HWND sheet) { texts = TabTexts(sheet); }), 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"高级设置"}));

    for (const char* key : {"行情", "资讯", "期货", "外汇", "港股", "外盘", "交易"})
        Switch(key, 1);
    EXPECT_EQ(Run(0x02, true, [&](HWND sheet) { texts = TabTexts(sheet); }), 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"行情地址", "资讯地址", "期货地址", "外汇地址", "港股地址", "外盘地址",
                                               "交易地址", "高级设置"}));
    EXPECT_EQ(Run(0x10, true, [&](HWND sheet) { texts = TabTexts(sheet); }), 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"高级设置"}));
}

TEST_F(SettingsSheetTest, CancelPutsTheCurrentSitesBack)
{
    EXPECT_EQ(Run(0x02, false, [&](HWND sheet) {
        HWND page = ::FindWindowExA(sheet, nullptr, "#32770", "行情地址");
        ASSERT_TRUE(page);
        HWND list = ::GetDlgItem(page, 11018);
        LVITEMA item = {};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
        ::SendMessageA(list, LVM_SETSELECTIONMARK, 0, 1);
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(11043, BN_CLICKED), 0);
        SiteCommonInfo meanwhile = {};
        LibrarySiteSettings().ReadSiteCommonInfo(&meanwhile, ini.c_str());
        EXPECT_STREQ(meanwhile.currentSite[0], "行情-B");
        ModalStep inDialog(1083, [](HWND dialog) {
            ::SetDlgItemTextA(dialog, 1036, "本机");
            ::SetDlgItemTextA(dialog, 1068, "127.0.0.1");
            ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(1071, BN_CLICKED), 0);
    }), 0);
    SiteCommonInfo stored = {};
    LibrarySiteSettings().ReadSiteCommonInfo(&stored, ini.c_str());
    EXPECT_STREQ(stored.currentSite[0], "行情-A");
    ConnectInfo site = {};
    EXPECT_GT(LibrarySiteSettings().ReadSiteRecord("行情-本机", &site, 1, ini.c_str()), 0);
}

}  // namespace

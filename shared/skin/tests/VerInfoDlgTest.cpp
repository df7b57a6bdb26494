// The About box over folders of stamped and unstamped modules.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "platform/classlib/ListCtrl.h"
#include "shared/skin/ModuleStamp.h"
#include "shared/skin/VerInfoDlg.h"

namespace {

class FolderVerInfoDlg : public CVerInfoDlg {
public:
    CString folder;

protected:
    CString ModuleFolder() const override { return folder; }
};

std::string MakeFolder(const char* name, bool stamped)
{
    char base[MAX_PATH];
    ::GetTempPathA(MAX_PATH, base);
    const std::string folder = std::string(base) + name + "\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    ModuleStampRecord marker;
    InitModuleStampRecord(&marker);
    struct Module { const char* file; const char* description; const char* version; };
    for (const Module& m : {Module{"Peltomark.exe", "客户端主程序", "E011.14.05.10"},
                            Module{"Calcforge.dll", "公式管理动态库", "D011.14.05.13"},
                            Module{"Linkwire.dll", "通讯管理动态库", "D011.14.05.10"}}) {
        std::string bytes = "MZ..";
        if (stamped)
            bytes += std::string(marker.marker) + '\0' + m.description + '\0' + m.version + '\0';
        HANDLE h = ::CreateFileA((folder + m.file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(h);
    }
    return folder;
}

struct Opened {
    FolderVerInfoDlg dlg;
    CListCtrl list;
    explicit Opened(const std::string& folder)
    {
        dlg.folder = folder.c_str();
        EXPECT_TRUE(dlg.Create(kVerInfoDialog));
        list.Attach(dlg.GetDlgItem(kVerInfoModules)->GetSafeHwnd());
    }
    ~Opened()
    {
        list.Detach();
        dlg.DestroyWindow();
    }
    int Columns()
    {
        return static_cast<int>(::SendMessageA(list.GetHeaderHandle(), HDM_GETITEMCOUNT, 0, 0));
    }
};

TEST(VerInfoDlg, ListsTheStampedModulesWithTheirShortVersion)
{
    Opened o(MakeFolder("zq_about_stamped", true));
    CString caption;
    o.dlg.GetWindowText(caption);
    EXPECT_STREQ(caption, "关于...");
    CString product;
    o.dlg.GetDlgItemText(kVerInfoProduct, product);
    EXPECT_FALSE(product.IsEmpty());
    CString label;
    o.dlg.GetDlgItemText(kVerInfoCaption, label);
    EXPECT_STREQ(label, "版本信息:");

    ASSERT_EQ(o.Columns(), 2);
    EXPECT_EQ(o.list.GetColumnWidth(0), 200);
    EXPECT_EQ(o.list.GetColumnWidth(1), 80);
    ASSERT_EQ(o.list.GetItemCount(), 3);
    EXPECT_STREQ(o.list.GetItemText(0, 0), "1、客户端主程序(Peltomark.exe)");
    EXPECT_STREQ(o.list.GetItemText(0, 1), "1.14.05.10");
    CString second = o.list.GetItemText(1, 0);
    EXPECT_EQ(second.Left(4), CString("2、")) << "counted on";
    EXPECT_TRUE(o.list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    EXPECT_FALSE(::IsWindowVisible(o.list.GetSafeHwnd())) << "the list stays hidden";
}

TEST(VerInfoDlg, UnstampedFolderLeavesTwoColumnsAndNoRows)
{
    Opened o(MakeFolder("zq_about_plain", false));
    EXPECT_EQ(o.Columns(), 2);
    EXPECT_EQ(o.list.GetItemCount(), 0);
}

TEST(VerInfoDlg, ShortVersionsGiveEmptyText)
{
    EXPECT_STREQ(CVerInfoDlg::ShownVersion("E011.14.05.10"), "1.14.05.10");
    EXPECT_STREQ(CVerInfoDlg::ShownVersion("E01"), "");
    EXPECT_STREQ(CVerInfoDlg::ShownVersion("E"), "");
    EXPECT_STREQ(CVerInfoDlg::ShownVersion(""), "");
}

TEST(VerInfoDlg, ContactTextsAreBlueAndUnderlined)
{
    Opened o(MakeFolder("zq_about_plain", false));
    for (UINT id : {kVerInfoSupport, kVerInfoWeb}) {
        CWnd* text = o.dlg.GetDlgItem(id);
        ASSERT_NE(text, nullptr);
        CString shown;
        text->GetWindowText(shown);
        CString wanted;
        wanted.LoadString(id);
        EXPECT_STREQ(shown, wanted);
        EXPECT_FALSE(shown.IsEmpty());
        HDC dc = ::CreateCompatibleDC(nullptr);
        o.dlg.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(text->GetSafeHwnd()));
        EXPECT_EQ(::GetTextColor(dc), RGB(0, 0, 255));
        ::DeleteDC(dc);
        LOGFONTA font = {};
        HFONT used = reinterpret_cast<HFONT>(text->SendMessage(WM_GETFONT, 0, 0));
        ASSERT_TRUE(::GetObjectA(used, sizeof font, &font)) << "the font lives as long as the texts";
        EXPECT_TRUE(font.lfUnderline);
        EXPECT_EQ(font.lfWeight, FW_BOLD);
    }
}

} // namespace

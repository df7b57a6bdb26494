// Per-control hints of skinned dialogs: DialogTip.cfg entries under the dialog's key.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "shared/market/ProgramFolders.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelShadeButton.h"
#include "shared/skin/ZqDataTip.h"
#include "../../../platform/classlib/tests/PumpUntil.h"

namespace {

constexpr UINT IDD_SAMPLE = 29601;

std::string ReadIni(const CString& file, const char* section, const char* key)
{
    char value[256] = {};
    ::GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, file);
    return value;
}

TEST(DialogTip, NewControlGetsItsCaptionAndAnEditedTextIsShown)
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    char folder[MAX_PATH];
    std::snprintf(folder, sizeof folder, "%sskintip%lu\\", temp, ::GetCurrentProcessId());
    ::CreateDirectoryA(folder, NULL);
    const CString oldFolder = GetModuleFolder();
    SetModuleFolder(folder);
    ::CreateDirectoryA(GetFolderPath(kFolderSetting), NULL);
    const CString tipFile = GetFolderPath(kFolderSetting) + "DialogTip.cfg";
    ::DeleteFileA(tipFile);

    CVelBaseDialog dlg(IDD_SAMPLE);
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    auto* cancel = dynamic_cast<CVelShadeButton*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, IDCANCEL)));
    ASSERT_NE(cancel, nullptr);
    ShowDataTip(0, 0, "", "", 0, nullptr, TRUE);

    // Hovering a control with no entry writes its caption and shows nothing.
    cancel->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(ReadIni(tipFile, "skin_tests.exe-29601", "2"), "取消");
    CString title;
    EXPECT_TRUE(ReadControlTipText(cancel, title).IsEmpty());
    EXPECT_STREQ(title, "取消");
    CZqDataTip* tip = GetDataTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->IsWindowVisible());

    // A text equal to the caption but for case is no tip either.
    ::WritePrivateProfileStringA("skin_tests.exe-29601", "1", "OK", tipFile);
    CWnd* ok = CWnd::FromHandle(::GetDlgItem(dlg.m_hWnd, IDOK));
    ::SetWindowTextA(ok->m_hWnd, "ok");
    CString okTitle;
    EXPECT_TRUE(ReadControlTipText(ok, okTitle).IsEmpty());

    ::WritePrivateProfileStringA("skin_tests.exe-29601", "2", "放弃所做的修改", tipFile);
    cancel->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
    EXPECT_STREQ(tip->GetText(), "放弃所做的修改");
    EXPECT_STREQ(tip->GetTitle(), "取消");

    dlg.DestroyWindow();
    ::DeleteFileA(tipFile);
    ::RemoveDirectoryA(GetFolderPath(kFolderSetting));
    SetModuleFolder(oldFolder);
    ::RemoveDirectoryA(folder);
}

}  // namespace

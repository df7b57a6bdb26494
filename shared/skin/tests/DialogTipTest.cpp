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

    // Once edited, a mouse resting on the button shows the text after the delay.
    ::WritePrivateProfileStringA("skin_tests.exe-29601", "2", "放弃所做的修改", tipFile);
    dlg.ShowWindow(SW_SHOWNA);
    CRect button;
    cancel->GetWindowRect(&button);
    ::SetCursorPos(button.left + 6, button.top + 6);
    SetDataTipDelay(50);
    cancel->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
    EXPECT_TRUE(PumpUntil([&] { return tip->IsWindowVisible() != FALSE; }, 3000));
    EXPECT_STREQ(tip->GetText(), "放弃所做的修改");
    EXPECT_STREQ(tip->GetTitle(), "取消");
    SetDataTipDelay(800);

    dlg.DestroyWindow();
    ::DeleteFileA(tipFile);
    ::RemoveDirectoryA(GetFolderPath(kFolderSetting));
    SetModuleFolder(oldFolder);
    ::RemoveDirectoryA(folder);
}

}  // namespace

namespace {

// Sends one real key press to the focused window and lets the thread read it.
void PressKey(WORD key)
{
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, input, sizeof(INPUT));
    PumpUntil([] { return false; }, 300);
}

TEST(DataTipKeys, ShiftAndF1LeaveTheTipOtherKeysHideIt)
{
    CZqDataTip* tip = GetDataTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsDataTipHooked());
    tip->ShowAt(10, 10, "t", "text", nullptr, kTipShowPinned);
    EXPECT_EQ(GetShownDataTip(), tip);
    // A tip made again after the last one went is hooked again, and the hooks no longer see
    // the deleted one.
    tip->DestroyWindow();
    tip = GetDataTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsDataTipHooked());
    EXPECT_EQ(GetShownDataTip(), nullptr);

    CWnd host;
    ASSERT_TRUE(host.CreateEx(WS_EX_TOPMOST, NULL, "keys", WS_POPUP | WS_VISIBLE, 300, 300, 100, 60, NULL, NULL));
    ::SetForegroundWindow(host.m_hWnd);
    ::SetFocus(host.m_hWnd);
    PumpPending();
    tip->ShowAt(10, 10, "t", "text", nullptr, kTipShowPinned);
    ASSERT_TRUE(tip->IsWindowVisible());
    PressKey(VK_SHIFT);
    PressKey(VK_F1);
    EXPECT_TRUE(tip->IsWindowVisible());
    PressKey('A');
    EXPECT_FALSE(tip->IsWindowVisible());
    host.DestroyWindow();
}

}  // namespace

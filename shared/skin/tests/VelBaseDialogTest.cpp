// The skinned dialog as a real window: the caption strip painted from the skin pictures,
// its hit tests and a click on the close picture, the shaded push buttons and what the
// skinner holds, modeless dialogs that clear their creator's pointer, and the tip key.
#include <gtest/gtest.h>
#include "platform/classlib/InProcessMessage.h"
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/File.h"
#include "platform/classlib/WindowDC.h"
#include "shared/market/ProgramFolders.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelShadeButton.h"
#include "shared/skin/ZqDataTip.h"
#include "../../../platform/classlib/tests/PumpUntil.h"

namespace {

constexpr UINT IDD_SAMPLE = 29601;
constexpr UINT IDD_PLAIN = 29602;
constexpr UINT IDD_HELP = 29603;
constexpr UINT IDC_REMEMBER = 1001;
constexpr UINT WM_RUN_STEP = WM_APP + 70;

constexpr COLORREF kStrip = RGB(36, 62, 104);
constexpr COLORREF kClose = RGB(150, 52, 46);
constexpr COLORREF kCloseHot = RGB(214, 72, 60);
constexpr COLORREF kMinimise = RGB(58, 86, 128);

// A copy of the whole window (frame and strip) in a memory DC.
class WindowCopy {
public:
    explicit WindowCopy(CWnd* pWnd)
    {
        CRect rc;
        pWnd->GetWindowRect(&rc);
        CWindowDC dc(pWnd);
        m_mem.CreateCompatibleDC(&dc);
        m_bitmap.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
        m_old = m_mem.SelectObject(&m_bitmap);
        m_mem.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
    }
    ~WindowCopy() { m_mem.SelectObject(m_old); }
    COLORREF At(int x, int y) const { return m_mem.GetPixel(x, y); }

private:
    CDC m_mem;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

class CSampleDialog : public CVelBaseDialog {
public:
    explicit CSampleDialog(UINT nID = IDD_SAMPLE, CSampleDialog** ppHolder = nullptr, bool* pDeleted = nullptr)
        : CVelBaseDialog(nID, NULL, ppHolder), m_pDeleted(pDeleted)
    {
        m_nShowMode = 2;  // plain show: the tests look at the window at once
    }
    ~CSampleDialog() override
    {
        if (m_pDeleted != nullptr)
            *m_pDeleted = true;
    }
    bool bindOk = false;
    CVelShadeButton m_ok;
    std::function<void(CSampleDialog*)> step;

    LRESULT OnRunStep(WPARAM, LPARAM)
    {
        if (step)
            step(this);
        return 0;
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (bindOk)
            DDX_SkinControl(pDX, IDOK, m_ok);
    }
    DECLARE_MESSAGE_MAP()

private:
    bool* m_pDeleted;
};

BEGIN_MESSAGE_MAP(CSampleDialog, CVelBaseDialog)
    ON_MESSAGE(WM_RUN_STEP, OnRunStep)
END_MESSAGE_MAP()

// Shows a modeless sample and lets it paint: topmost and away from the corner where other
// test programs sharing the display put their windows, since the copies read the screen.
void ShowAndPaint(CSampleDialog& dlg)
{
    dlg.SetWindowPos(&CWnd::wndTopMost, 640, 480, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    dlg.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    dlg.PaintCaption(1);
}

LPARAM ScreenPoint(CWnd& wnd, int xWindow, int yWindow)
{
    CRect rc;
    wnd.GetWindowRect(&rc);
    return MAKELPARAM(rc.left + xWindow, rc.top + yWindow);
}

TEST(VelBaseDialogTest, CaptionStripIsPaintedFromTheSkin)
{
    CSampleDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    ShowAndPaint(dlg);
    ASSERT_TRUE(dlg.HasCaption());
    // The system caption and boxes are gone; the strip lies above the client area.
    EXPECT_EQ(dlg.GetStyle() & (WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    CRect rcWindow, rcClient;
    dlg.GetWindowRect(&rcWindow);
    dlg.GetClientRect(&rcClient);
    dlg.ClientToScreen(&rcClient);
    const int strip = rcClient.top - rcWindow.top;
    ASSERT_GT(strip, 25);
    const CRect close = dlg.GetCloseButtonRect();
    EXPECT_EQ(close.Width(), 25);
    EXPECT_EQ(close.Height(), 20);
    EXPECT_EQ(close.right, rcClient.right - rcWindow.left - 10);
    EXPECT_EQ(close.top, strip / 2 - 10);

    WindowCopy copy(&dlg);
    EXPECT_EQ(copy.At(rcWindow.Width() / 2 + 20, strip - 2), kStrip);
    EXPECT_EQ(copy.At(close.left + 2, close.top + 2), kClose);
    // Minimise 60 pixels left of close; no maximise box, so its place shows the strip.
    EXPECT_EQ(copy.At(close.left - 60 + 2, close.top + 2), kMinimise);
    EXPECT_EQ(copy.At(close.left - 30 + 2, close.top + 2), kStrip);
    // The caption text is drawn in light grey somewhere left on the strip.
    bool text = false;
    for (int x = 7; x < 120 && !text; ++x)
        for (int y = strip / 2 - 6; y < strip / 2 + 7 && !text; ++y)
            text = copy.At(x, y) != kStrip && GetRValue(copy.At(x, y)) > 120;
    EXPECT_TRUE(text);
    dlg.DestroyWindow();
}

TEST(VelBaseDialogTest, HitTestsLightTheButtonAndAnswerCaption)
{
    CSampleDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    ShowAndPaint(dlg);
    const CRect close = dlg.GetCloseButtonRect();
    CRect rcClient;
    dlg.GetClientRect(&rcClient);

    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, ScreenPoint(dlg, close.CenterPoint().x, close.CenterPoint().y)),
              HTCAPTION);
    EXPECT_EQ(WindowCopy(&dlg).At(close.left + 2, close.top + 2), kCloseHot);
    // Elsewhere on the strip: caption, and the close picture is back to normal.
    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, ScreenPoint(dlg, 60, close.bottom)), HTCAPTION);
    EXPECT_EQ(WindowCopy(&dlg).At(close.left + 2, close.top + 2), kClose);
    // The client area answers what the default processing says.
    CPoint inside(rcClient.Width() / 2, rcClient.Height() / 2);
    dlg.ClientToScreen(&inside);
    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
    dlg.DestroyWindow();
}

// Runs its step once the modal run is under way.
class CSteppedDialog : public CSampleDialog {
public:
    BOOL OnInitDialog() override
    {
        CSampleDialog::OnInitDialog();
        PostMessage(WM_RUN_STEP);
        return TRUE;
    }
};

TEST(VelBaseDialogTest, ClickOnTheClosePictureEndsTheModalRun)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, NULL, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, NULL, NULL));
    CSteppedDialog dlg;
    dlg.m_pParentWnd = &owner;
    bool ownerDisabled = false;
    LRESULT hit = 0;
    dlg.step = [&](CSampleDialog* p) {
        ownerDisabled = !owner.IsWindowEnabled();
        p->PaintCaption(1);
        const CRect close = p->GetCloseButtonRect();
        const LPARAM at = ScreenPoint(*p, close.CenterPoint().x, close.CenterPoint().y);
        // What a click does: the hit test, then the button press with its answer. The
        // release is queued first, so that the caption drag the press starts ends at once.
        hit = p->SendMessage(WM_NCHITTEST, 0, at);
        p->PostMessage(WM_LBUTTONUP, 0, 0);
        p->SendMessage(WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), at);
        // A safety net: a click that does nothing ends the run with OK, and the test fails.
        ::SetTimer(p->m_hWnd, 1, 5000, [](HWND h, UINT, UINT_PTR, DWORD) {
            ::KillTimer(h, 1);
            ::PostMessageA(h, WM_COMMAND, IDOK, 0);
        });
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(hit, HTCAPTION);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

TEST(VelBaseDialogTest, PushButtonsAreSkinnedAndLetGoOnDestroy)
{
    struct Case {
        bool bindOk;
        int skinned;
    } cases[] = {{false, 2}, {true, 1}};
    for (const Case& c : cases) {
        CSampleDialog dlg;
        dlg.bindOk = c.bindOk;
        ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
        HWND hOk = ::GetDlgItem(dlg.m_hWnd, IDOK);
        HWND hCancel = ::GetDlgItem(dlg.m_hWnd, IDCANCEL);
        HWND hCheck = ::GetDlgItem(dlg.m_hWnd, IDC_REMEMBER);
        EXPECT_EQ(dlg.GetSkinner().GetCount(), c.skinned);
        EXPECT_NE(dynamic_cast<CVelShadeButton*>(CWnd::FromHandlePermanent(hCancel)), nullptr);
        EXPECT_EQ(::GetWindowLongPtrA(hCancel, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
        EXPECT_EQ(::GetWindowLongPtrA(hOk, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
        if (c.bindOk) {
            // The dialog's own object keeps the button; the skinner leaves it alone.
            EXPECT_EQ(CWnd::FromHandlePermanent(hOk), &dlg.m_ok);
            EXPECT_EQ(dlg.GetSkinner().Lookup(hOk), nullptr);
        } else {
            EXPECT_NE(dlg.GetSkinner().Lookup(hOk), nullptr);
        }
        // The check box keeps its system look.
        EXPECT_EQ(dlg.GetSkinner().Lookup(hCheck), nullptr);
        EXPECT_EQ(CWnd::FromHandlePermanent(hCheck), nullptr);
        EXPECT_EQ(::GetWindowLongPtrA(hCheck, GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
        dlg.DestroyWindow();
        EXPECT_EQ(dlg.GetSkinner().GetCount(), 0);
        if (!c.bindOk) {
            EXPECT_EQ(CWnd::FromHandlePermanent(hOk), nullptr);
        }
    }
}

TEST(VelBaseDialogTest, ShadedButtonFaceIsDrawn)
{
    CSampleDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    ShowAndPaint(dlg);
    CWnd* pCancel = dlg.GetDlgItem(IDCANCEL);
    pCancel->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    CRect rc;
    pCancel->GetClientRect(&rc);
    HDC hdc = ::GetDC(pCancel->m_hWnd);
    // The shade runs from white at the top towards a pale tint at the bottom.
    const COLORREF top = ::GetPixel(hdc, 3, 3);
    const COLORREF bottom = ::GetPixel(hdc, 3, rc.bottom - 3);
    ::ReleaseDC(pCancel->m_hWnd, hdc);
    EXPECT_GT(GetRValue(top), GetRValue(bottom));
    EXPECT_GT(GetBValue(top), 230);
    dlg.DestroyWindow();
}

TEST(VelBaseDialogTest, ModelessDialogClearsItsCreatorsPointerOnOk)
{
    static CSampleDialog* s_pDialog = nullptr;
    bool deleted = false;
    s_pDialog = new CSampleDialog(IDD_SAMPLE, &s_pDialog, &deleted);
    ASSERT_TRUE(s_pDialog->Create(IDD_SAMPLE));
    HWND hDlg = s_pDialog->m_hWnd;
    EXPECT_EQ(s_pDialog->GetSkinner().GetCount(), 2);
    ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(PumpUntil([&] { return deleted; }));
    EXPECT_EQ(s_pDialog, nullptr);
    EXPECT_FALSE(::IsWindow(hDlg));
}

TEST(VelBaseDialogTest, TemplateWithoutCaptionKeepsNoStrip)
{
    CSampleDialog dlg(IDD_PLAIN);
    ASSERT_TRUE(dlg.Create(IDD_PLAIN));
    ShowAndPaint(dlg);
    EXPECT_FALSE(dlg.HasCaption());
    CRect rcWindow;
    dlg.GetWindowRect(&rcWindow);
    for (int y = 0; y < 30; y += 3)
        EXPECT_NE(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rcWindow.left + 40, rcWindow.top + y)), HTCAPTION) << y;
    dlg.DestroyWindow();
}

TEST(VelBaseDialogTest, TipKeyIsAnsweredOnlyToSendersOfThisProcess)
{
    CSampleDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    CString key;
    EXPECT_EQ(AfxSendInProcess(dlg.m_hWnd, CVelBaseDialog::OpenDataTipMessage(), 0, reinterpret_cast<LPARAM>(&key)),
              reinterpret_cast<LRESULT>(&key));
    EXPECT_STREQ(key, "skin_tests.exe-29601");
    // A plain send or post names no sender: an outside process could have made it.
    CString plain;
    EXPECT_EQ(dlg.SendMessage(CVelBaseDialog::OpenDataTipMessage(), 0, reinterpret_cast<LPARAM>(&plain)), 0);
    ::PostMessageA(dlg.m_hWnd, CVelBaseDialog::OpenDataTipMessage(), 0, reinterpret_cast<LPARAM>(&plain));
    MSG msg;
    while (::PeekMessageA(&msg, dlg.m_hWnd, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_TRUE(plain.IsEmpty());
    // From another thread the address means nothing here: no answer, nothing written.
    CString other;
    LRESULT answer = 1;
    HWND hDlg = dlg.m_hWnd;
    bool done = false;
    std::thread sender([&] {
        answer = ::SendMessageA(hDlg, CVelBaseDialog::OpenDataTipMessage(), 0, reinterpret_cast<LPARAM>(&other));
        done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    sender.join();
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(other.IsEmpty());
    // Nor for a sender of this process on another thread.
    done = false;
    answer = 1;
    std::thread registered([&] {
        answer = AfxSendInProcess(hDlg, CVelBaseDialog::OpenDataTipMessage(), 0, reinterpret_cast<LPARAM>(&other));
        done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    registered.join();
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(other.IsEmpty());
    dlg.DestroyWindow();
}

TEST(VelBaseDialogTest, HelpClickShowsTheHelpTextAndRecordsAMissingKey)
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    char folder[MAX_PATH];
    std::snprintf(folder, sizeof(folder), "%sskinhelp%lu\\", temp, ::GetCurrentProcessId());
    ::CreateDirectoryA(folder, NULL);
    const CString oldFolder = GetModuleFolder();
    SetModuleFolder(folder);
    const CString helpFile = GetFolderPath(kFolderSetting) + "HelpID.cfg";
    {
        FILE* f = std::fopen(helpFile, "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("[skin_tests.exe-29999]\r\n别的帮助\r\n", f);
        std::fclose(f);
    }
    CSampleDialog dlg(IDD_HELP);
    ASSERT_TRUE(dlg.Create(IDD_HELP));
    CRect rc;
    dlg.GetWindowRect(&rc);
    // 66 pixels left of the right edge lies in the help place.
    dlg.SendMessage(WM_NCLBUTTONDOWN, HTCLIENT, MAKELPARAM(rc.right - 66, rc.top + 100));
    CZqDataTip* pTip = GetDataTip();
    ASSERT_NE(pTip, nullptr);
    EXPECT_TRUE(pTip->IsWindowVisible());
    EXPECT_TRUE(pTip->IsPinned());
    EXPECT_STREQ(pTip->GetText(), "这是什么?");
    char content[256] = {};
    FILE* f = std::fopen(helpFile, "rb");
    ASSERT_NE(f, nullptr);
    content[std::fread(content, 1, sizeof(content) - 1, f)] = 0;
    std::fclose(f);
    EXPECT_NE(std::string(content).find("[skin_tests.exe-29603]"), std::string::npos);
    // The dialog's end closes the tip.
    dlg.DestroyWindow();
    EXPECT_FALSE(pTip->IsWindowVisible());
    SetModuleFolder(oldFolder);
    ::DeleteFileA(helpFile);
    ::RemoveDirectoryA(GetFolderPath(kFolderSetting));
}

}  // namespace

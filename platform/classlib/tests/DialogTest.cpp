// Dialogs from templates: the modal loop and how it ends, data exchange in both directions,
// the owner disabled during a modal run, and modeless dialogs that delete themselves.
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/Dialog.h"
#include "platform/classlib/Edit.h"
#include "PumpUntil.h"
#include "ThreadWindow.h"
#include <functional>

namespace {

constexpr UINT IDD_EXCHANGE = 29501;
constexpr UINT WM_RUN_STEP = WM_APP + 60;

class CExchangeDialog : public CDialog {
public:
    explicit CExchangeDialog(CWnd* pParent = NULL) : CDialog(IDD_EXCHANGE, pParent) {}

    CString m_text = "起始";
    int m_number = 42;
    double m_ratio = 1.5;
    int m_check = BST_CHECKED;
    int m_radio = 1;
    CEdit m_edit;

    // What the step saw when it ran inside the loop.
    std::string seenText, seenNumber, seenRatio;
    int seenCheck = -1, seenRadio1 = -1;
    BOOL seenVisible = FALSE;
    BOOL ownerEnabled = TRUE;
    int nSteps = 0;
    int stepAction = 0;   // 0 OK with new values, 1 cancel with new values, 2 quit, 3 end in init,
                          // 4 OK on a number that is none, then cancel
    std::function<void()> beforeOk;
    bool endInInit = false;
    HWND hOwner = NULL;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (endInInit) {
            EndDialog(77);
            return TRUE;
        }
        return TRUE;
    }

    // The loop's idle calls: the first asks for more, the second starts the step, by which
    // time the window has been shown.
    LRESULT OnKickIdle(WPARAM, LPARAM lCount)
    {
        if (lCount >= 1 && nSteps == 0)
            PostMessage(WM_RUN_STEP);
        return lCount < 1;
    }

    LRESULT OnRunStep(WPARAM, LPARAM)
    {
        ++nSteps;
        seenText = Text(1001);
        seenNumber = Text(1002);
        seenRatio = Text(1003);
        seenCheck = static_cast<int>(IsDlgButtonChecked(1004));
        seenRadio1 = static_cast<int>(IsDlgButtonChecked(1006));
        seenVisible = IsWindowVisible();
        ownerEnabled = hOwner != NULL && ::IsWindowEnabled(hOwner);
        SetDlgItemText(1001, "改过");
        SetDlgItemText(1002, " -17 ");
        SetDlgItemText(1003, "2.25");
        CheckDlgButton(1004, BST_UNCHECKED);
        CheckDlgButton(1006, BST_UNCHECKED);
        CheckDlgButton(1007, BST_CHECKED);
        if (stepAction == 4) {
            SetDlgItemText(1002, "abc");
            if (beforeOk)
                beforeOk();
            SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);  // refused: the dialog stays
            SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        } else if (stepAction == 0)
            SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        else if (stepAction == 1)
            SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        else
            ::PostQuitMessage(5);
        return 0;
    }

    std::string Text(int id)
    {
        CString s;
        GetDlgItemText(id, s);
        return std::string(static_cast<LPCSTR>(s));
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 1001, m_edit);
        DDX_Text(pDX, 1001, m_text);
        DDX_Text(pDX, 1002, m_number);
        DDX_Text(pDX, 1003, m_ratio);
        DDX_Check(pDX, 1004, m_check);
        DDX_Radio(pDX, 1005, m_radio);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CExchangeDialog, CDialog)
    ON_MESSAGE(WM_RUN_STEP, OnRunStep)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.CreateEx(0, NULL, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL, NULL);
        ASSERT_NE(owner.m_hWnd, (HWND)NULL);
    }
    void TearDown() override { owner.DestroyWindow(); }
    CWnd owner;
};

TEST_F(DialogTest, ModalLoadsControlsAndSavesThemOnOk)
{
    CExchangeDialog dlg(&owner);
    dlg.hOwner = owner.m_hWnd;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.nSteps, 1);
    // Into the controls when the dialog started.
    EXPECT_EQ(dlg.seenText, "起始");
    EXPECT_EQ(dlg.seenNumber, "42");
    EXPECT_EQ(dlg.seenRatio, "1.5");
    EXPECT_EQ(dlg.seenCheck, BST_CHECKED);
    EXPECT_EQ(dlg.seenRadio1, BST_CHECKED);
    // Shown on idle, owner disabled during the run and enabled again afterwards.
    EXPECT_TRUE(dlg.seenVisible);
    EXPECT_FALSE(dlg.ownerEnabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    // Out of them on OK.
    EXPECT_STREQ(dlg.m_text, "改过");
    EXPECT_EQ(dlg.m_number, -17);
    EXPECT_DOUBLE_EQ(dlg.m_ratio, 2.25);
    EXPECT_EQ(dlg.m_check, BST_UNCHECKED);
    EXPECT_EQ(dlg.m_radio, 2);
    // The window is gone and the bound control let go of it.
    EXPECT_EQ(dlg.m_hWnd, (HWND)NULL);
    EXPECT_EQ(dlg.m_edit.m_hWnd, (HWND)NULL);
}

TEST_F(DialogTest, CancelKeepsTheMembers)
{
    CExchangeDialog dlg(&owner);
    dlg.stepAction = 1;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(dlg.m_text, "起始");
    EXPECT_EQ(dlg.m_number, 42);
    EXPECT_EQ(dlg.m_radio, 1);
}

TEST_F(DialogTest, EndDialogDuringInitSkipsTheLoop)
{
    CExchangeDialog dlg(&owner);
    dlg.endInInit = true;
    EXPECT_EQ(dlg.DoModal(), 77);
    EXPECT_EQ(dlg.nSteps, 0);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DialogTest, QuitEndsTheLoopAndIsPostedAgain)
{
    CExchangeDialog dlg(&owner);
    dlg.stepAction = 2;
    EXPECT_EQ(dlg.DoModal(), -1);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DialogTest, MissingTemplateGivesMinusOne)
{
    CDialog dlg(29999, &owner);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DialogTest, SecondExchangeLeavesTheBoundControl)
{
    CExchangeDialog dlg(&owner);
    ASSERT_TRUE(dlg.Create(IDD_EXCHANGE, &owner));
    HWND hEdit = ::GetDlgItem(dlg.m_hWnd, 1001);
    EXPECT_EQ(dlg.m_edit.m_hWnd, hEdit);
    EXPECT_EQ(CWnd::FromHandlePermanent(hEdit), &dlg.m_edit);
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_edit.m_hWnd, hEdit);
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_edit.m_hWnd, (HWND)NULL);
    PumpPending();
}

// What the refusal's box looked like while it was up; answered with OK.
struct RefusalBox {
    static RefusalBox*& Current()
    {
        static RefusalBox* current = nullptr;
        return current;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        RefusalBox* self = Current();
        // Until the step names the dialog, the dialog itself would pass for the box (the step
        // comes late when activations of other programs keep the loop from going idle).
        if (self == nullptr || self->seen || self->dialog == NULL)
            return;
        const HWND box = FindThreadWindowIf([self](HWND window) {
            char name[16] = {};
            ::GetClassNameA(window, name, sizeof name);
            return window != self->dialog && std::string(name) == "#32770" && ::IsWindowVisible(window);
        });
        if (box == NULL)
            return;
        self->seen = true;
        self->owner = ::GetWindow(box, GW_OWNER);
        self->dialogEnabled = ::IsWindowEnabled(self->dialog) != FALSE;
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    HWND dialog = NULL;
    bool seen = false;
    HWND owner = NULL;
    bool dialogEnabled = true;
};

TEST_F(DialogTest, ARefusalIsOwnedByTheDialogWhileAnotherProgramHoldsTheActivation)
{
    // Another program's window takes the activation, as on a shared display or a loaded
    // machine: this thread then has no active window at all.
    std::atomic<HWND> other{NULL};
    std::atomic<bool> stop{false};
    std::thread holder([&] {
        HWND window = ::CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 400, 0, 100, 100, NULL, NULL, NULL, NULL);
        other = window;
        while (!stop) {
            MSG msg;
            while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
            ::Sleep(5);
        }
        ::DestroyWindow(window);
    });
    ASSERT_TRUE(PumpUntil([&] { return other.load() != NULL; }));
    CExchangeDialog dlg(&owner);
    dlg.stepAction = 4;
    RefusalBox box;
    bool activeElsewhere = false;
    dlg.beforeOk = [&] {
        box.dialog = dlg.m_hWnd;
        // Only the foreground thread loses its active window when another one takes the
        // foreground: a test program beside this one may hold it already, so this thread takes
        // it back first, and tries again when that program took it in between.
        for (int attempt = 0; attempt < 5 && ::GetActiveWindow() != NULL; ++attempt) {
            ::SetForegroundWindow(dlg.m_hWnd);
            ::SetForegroundWindow(other);
            PumpUntil([] { return ::GetActiveWindow() == NULL; }, 2000);
        }
        activeElsewhere = ::GetActiveWindow() == NULL;
    };
    RefusalBox::Current() = &box;
    const UINT_PTR timer = ::SetTimer(NULL, 0, 20, &RefusalBox::Tick);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ::KillTimer(NULL, timer);
    RefusalBox::Current() = nullptr;
    stop = true;
    holder.join();
    ASSERT_TRUE(activeElsewhere) << "the other window did not take the activation";
    ASSERT_TRUE(box.seen) << "the number was refused with a box";
    EXPECT_EQ(box.owner, box.dialog) << "the box belongs to the dialog it speaks for";
    EXPECT_FALSE(box.dialogEnabled) << "the dialog waits behind its box";
    EXPECT_EQ(dlg.m_number, 42);
}

class CSelfDeletingDialog : public CDialog {
public:
    CSelfDeletingDialog(bool* pDeleted, CSelfDeletingDialog** ppHolder) : m_pDeleted(pDeleted), m_ppHolder(ppHolder) {}
    ~CSelfDeletingDialog() override { *m_pDeleted = true; }
    void OnOK() override { DestroyWindow(); }
    void OnCancel() override { DestroyWindow(); }
    void PostNcDestroy() override
    {
        *m_ppHolder = nullptr;
        delete this;
    }
    int nInit = 0;
    BOOL OnInitDialog() override
    {
        ++nInit;
        return CDialog::OnInitDialog();
    }

private:
    bool* m_pDeleted;
    CSelfDeletingDialog** m_ppHolder;
};

TEST_F(DialogTest, ModelessDialogDeletesItselfOnOk)
{
    bool deleted = false;
    CSelfDeletingDialog* pDlg = nullptr;
    pDlg = new CSelfDeletingDialog(&deleted, &pDlg);
    ASSERT_TRUE(pDlg->Create(IDD_EXCHANGE, &owner));
    EXPECT_EQ(pDlg->nInit, 1);
    EXPECT_TRUE(owner.IsWindowEnabled());  // a modeless dialog leaves its owner alone
    HWND hDlg = pDlg->m_hWnd;
    ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(PumpUntil([&] { return deleted; }));
    EXPECT_EQ(pDlg, nullptr);
    EXPECT_FALSE(::IsWindow(hDlg));
}

TEST_F(DialogTest, EscapeInAModelessDialogReachesOnCancel)
{
    bool deleted = false;
    CSelfDeletingDialog* pDlg = nullptr;
    pDlg = new CSelfDeletingDialog(&deleted, &pDlg);
    ASSERT_TRUE(pDlg->Create(IDD_EXCHANGE, &owner));
    // The dialog's keyboard translation turns Escape into IDCANCEL.
    MSG msg = {};
    msg.hwnd = ::GetDlgItem(pDlg->m_hWnd, 1001);
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(NULL, &msg));
    EXPECT_TRUE(PumpUntil([&] { return deleted; }));
}

}  // namespace

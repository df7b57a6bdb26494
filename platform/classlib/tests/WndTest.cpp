// Windows and message maps as real windows: dispatch through the map and its bases,
// virtual slots, the default procedure, timers, commands, notifications, the handle map.
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>
#include "platform/classlib/ExceptionLog.h"
#include "platform/classlib/Wnd.h"
#include "PumpUntil.h"

namespace {

// Private message numbers, each for one route through the map: a plain entry, a posted one, a
// virtual handler, a throwing handler, and an entry that only the base map has. WM_TEST_UNHANDLED
// must stay without an entry, since it tests the way to the default procedure.
constexpr UINT WM_TEST_SENT = WM_APP + 1;
constexpr UINT WM_TEST_POSTED = WM_APP + 2;
constexpr UINT WM_TEST_UNHANDLED = WM_APP + 3;
constexpr UINT WM_TEST_VIRTUAL = WM_APP + 4;
constexpr UINT WM_TEST_THROW = WM_APP + 6;
constexpr UINT WM_TEST_BASE_ONLY = WM_APP + 7;
constexpr UINT ID_TEST_COMMAND = 40001;
// Both ends belong to the range; ID_TEST_RANGE_LAST + 1 is used as the first command without an
// entry.
constexpr UINT ID_TEST_RANGE_FIRST = 40010;
constexpr UINT ID_TEST_RANGE_LAST = 40019;
constexpr UINT ID_TEST_EDIT = 1001;

// Windows hands out registered message numbers at run time, so this cannot be a compile-time
// constant like those above.
const UINT g_uRegisteredVar = ::RegisterWindowMessageA("ClasslibTest Registered Var");

// One handler call. The label says which handler ran, which a result alone could not show when two
// maps have an entry for the same message.
struct Call {
    std::string entry;
    WPARAM wParam;
    LPARAM lParam;
};

// The handlers leave their traces in public fields, and each returns its own value. A test can
// thus check both which entry was chosen and that its result travelled back to the sender.
class CRecordWnd : public CWnd {
public:
    std::vector<Call> calls;
    std::vector<UINT> defaultMessages;  // messages that reached DefWindowProc
    int nTimer = 0;
    UINT_PTR nLastTimer = 0;
    int nCreate = 0;
    int nDestroy = 0;
    // -1 means that no WM_SIZE has arrived yet, because 0 is a real size.
    int nSizeCx = -1;
    int nSizeCy = -1;
    // What OnCreate returns. Set it to -1 before creating the window to make the creation fail.
    int nCreateResult = 0;

    bool Has(const std::string& entry) const
    {
        for (const Call& c : calls)
            if (c.entry == entry)
                return true;
        return false;
    }
    int Count(const std::string& entry) const
    {
        int n = 0;
        for (const Call& c : calls)
            n += c.entry == entry;
        return n;
    }

    // Reached through the map entry of WM_TEST_VIRTUAL: subclasses override it.
    virtual LRESULT OnVirtualSlot(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back({"base virtual", wParam, lParam});
        return 1;
    }

    // Notes the message and then lets the base do the real work. A message handled by a map entry
    // turns up here only if its handler calls the default procedure itself.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        defaultMessages.push_back(message);
        return CWnd::DefWindowProc(message, wParam, lParam);
    }

    bool ReachedDefault(UINT message) const
    {
        for (UINT m : defaultMessages)
            if (m == message)
                return true;
        return false;
    }

protected:
    afx_msg LRESULT OnSent(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back({"sent", wParam, lParam});
        // The result depends on the argument, so 21 giving 42 proves that lParam came in and the
        // result went out.
        return lParam * 2;
    }
    afx_msg LRESULT OnPosted(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back({"posted", wParam, lParam});
        return 0;
    }
    afx_msg LRESULT OnBaseOnly(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back({"base only", wParam, lParam});
        return 5;
    }
    afx_msg LRESULT OnRegisteredVar(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back({"registered var", wParam, lParam});
        return 11;
    }
    afx_msg LRESULT OnRegisteredName(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back({"registered name", wParam, lParam});
        return 12;
    }
    afx_msg LRESULT OnThrow(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        ++nTimer;
        nLastTimer = nIDEvent;
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        ++nCreate;
        // The base goes first, and its refusal wins over nCreateResult.
        if (CWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        return nCreateResult;
    }
    afx_msg void OnDestroy()
    {
        ++nDestroy;
        CWnd::OnDestroy();
    }
    afx_msg void OnSize(UINT, int cx, int cy)
    {
        nSizeCx = cx;
        nSizeCy = cy;
    }
    afx_msg void OnTestCommand() { calls.push_back({"command", 0, 0}); }
    // The command id is kept in the wParam field, so a test can see which command of the range
    // arrived.
    afx_msg void OnTestRange(UINT nID) { calls.push_back({"range", nID, 0}); }
    afx_msg void OnEditChange() { calls.push_back({"edit change", 0, 0}); }
    afx_msg void OnEditClick(NMHDR* pNMHDR, LRESULT* pResult)
    {
        calls.push_back({"notify", pNMHDR->idFrom, 0});
        *pResult = 42;
    }

    DECLARE_MESSAGE_MAP()
};

// Entries for messages, registered messages, commands and notifications share one map. CDerivedWnd
// names this class as its base, so a message without an entry there is looked up here.
BEGIN_MESSAGE_MAP(CRecordWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_MESSAGE(WM_TEST_SENT, OnSent)
    ON_MESSAGE(WM_TEST_POSTED, OnPosted)
    ON_MESSAGE(WM_TEST_VIRTUAL, OnVirtualSlot)
    ON_MESSAGE(WM_TEST_THROW, OnThrow)
    ON_MESSAGE(WM_TEST_BASE_ONLY, OnBaseOnly)
    ON_REGISTERED_MESSAGE(g_uRegisteredVar, OnRegisteredVar)
    ON_REGISTERED_MESSAGE_NAME("ClasslibTest Registered Name", OnRegisteredName)
    ON_COMMAND(ID_TEST_COMMAND, OnTestCommand)
    ON_COMMAND_RANGE(ID_TEST_RANGE_FIRST, ID_TEST_RANGE_LAST, OnTestRange)
    ON_EN_CHANGE(ID_TEST_EDIT, OnEditChange)
    ON_NOTIFY(NM_CLICK, ID_TEST_EDIT, OnEditClick)
END_MESSAGE_MAP()

// Overrides the virtual slot without an entry, and replaces the base's WM_TEST_SENT entry
// with one of its own.
class CDerivedWnd : public CRecordWnd {
public:
    // There is no map entry for this. The base entry holds a pointer to a virtual member function,
    // and a call through such a pointer picks the override of the actual object.
    LRESULT OnVirtualSlot(WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back({"derived virtual", wParam, lParam});
        return 2;
    }

protected:
    afx_msg LRESULT OnDerivedSent(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back({"derived sent", wParam, lParam});
        // The opposite sign sets this result apart from the base handler's lParam * 2.
        return -lParam;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CRecordWnd)
    ON_MESSAGE(WM_TEST_SENT, OnDerivedSent)
END_MESSAGE_MAP()

class CSelfDeletingWnd : public CWnd {
public:
    // The flag belongs to the caller and must outlive the window object, since the destructor
    // writes to it.
    explicit CSelfDeletingWnd(bool* pDeleted) : m_pDeleted(pDeleted) {}
    ~CSelfDeletingWnd() override { *m_pDeleted = true; }
    // The object ends itself as the last step of its window's destruction. It must therefore come
    // from new, and nobody may touch or delete it afterwards.
    void PostNcDestroy() override { delete this; }

private:
    bool* m_pDeleted;
};

std::vector<std::string> g_logLines;
void RecordLogLine(LPCSTR, int, LPCSTR lpszDescription) { g_logLines.push_back(lpszDescription); }

// Every test gets a fresh message-only window, which takes messages like others but is not shown
// on the desktop.
class WndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(wnd.CreateMessageOnly("record")); }
    // A test may already have destroyed the window; the second call then just returns FALSE. The
    // queue is emptied because all tests share one thread, and leftovers would reach the next
    // test's loop.
    void TearDown() override
    {
        wnd.DestroyWindow();
        PumpPending();
    }
    CRecordWnd wnd;
};

TEST_F(WndTest, SentAndPostedMessagesReachTheirEntries)
{
    // WM_CREATE was handled during SetUp, before the test body started.
    EXPECT_EQ(1, wnd.nCreate);
    // SendMessage runs the handler inside the call, so the record can be checked straight away,
    // unlike the posted message below.
    EXPECT_EQ(42, wnd.SendMessage(WM_TEST_SENT, 3, 21));
    ASSERT_EQ(1u, wnd.calls.size());
    EXPECT_EQ("sent", wnd.calls[0].entry);
    EXPECT_EQ(3u, wnd.calls[0].wParam);
    EXPECT_EQ(21, wnd.calls[0].lParam);

    ASSERT_TRUE(wnd.PostMessage(WM_TEST_POSTED, 4, 5));
    EXPECT_FALSE(wnd.Has("posted"));  // not before the loop delivers it
    ASSERT_TRUE(PumpUntil([&] { return wnd.Has("posted"); }));
    EXPECT_EQ(1, wnd.Count("posted"));
    EXPECT_EQ(1, wnd.Count("sent"));
    EXPECT_EQ(5, wnd.calls.back().lParam);
}

TEST_F(WndTest, MessageOnlyWindowIsFoundAmongMessageWindows)
{
    // Message-only windows are left out of the ordinary top-level search, so HWND_MESSAGE has to
    // be given as the parent.
    EXPECT_EQ(wnd.m_hWnd, ::FindWindowExA(HWND_MESSAGE, NULL, AFX_WND_CLASS_NAME, "record"));
    EXPECT_FALSE(wnd.IsWindowVisible());
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ("record", text);
}

TEST_F(WndTest, RegisteredMessagesByVariableAndByName)
{
    EXPECT_EQ(11, wnd.SendMessage(g_uRegisteredVar, 1, 2));
    // Windows returns the same number for the same text, so registering the name again gives the
    // one that the map entry stands for.
    const UINT uNamed = ::RegisterWindowMessageA("ClasslibTest Registered Name");
    ASSERT_NE(0u, uNamed);
    EXPECT_EQ(uNamed, AfxRegisterWindowMessage("ClasslibTest Registered Name"));
    EXPECT_EQ(12, wnd.SendMessage(uNamed, 3, 4));
    ASSERT_EQ(2u, wnd.calls.size());
    EXPECT_EQ("registered var", wnd.calls[0].entry);
    EXPECT_EQ("registered name", wnd.calls[1].entry);
    // 0 is never a registered message, so it can report that an empty or null name was refused.
    EXPECT_EQ(0u, AfxRegisterWindowMessage(""));
    EXPECT_EQ(0u, AfxRegisterWindowMessage(nullptr));
}

TEST_F(WndTest, UnhandledMessagesReachTheDefaultProcedure)
{
    // The system's default procedure answers 0 to a private message that it does not know.
    EXPECT_EQ(0, wnd.SendMessage(WM_TEST_UNHANDLED, 1, 2));
    EXPECT_TRUE(wnd.ReachedDefault(WM_TEST_UNHANDLED));
    EXPECT_TRUE(wnd.calls.empty());
    // Handled messages do not.
    wnd.SendMessage(WM_TEST_SENT, 0, 1);
    // An entry ends the search: the default procedure does not see the message as well.
    EXPECT_FALSE(wnd.ReachedDefault(WM_TEST_SENT));
    // The default procedure does its work: it keeps the window text.
    wnd.SetWindowText("新的标题");
    // The window has no entry for WM_SETTEXT, so the new title is stored only because the message
    // was passed on.
    EXPECT_TRUE(wnd.ReachedDefault(WM_SETTEXT));
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ("新的标题", text);
    EXPECT_EQ(text.GetLength(), wnd.GetWindowTextLength());
}

TEST(WndOverride, SubclassEntryAndVirtualSlotWinOverTheBase)
{
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    // Both maps have an entry for this message. The derived map is searched first and gives -7;
    // the base handler would have given 14.
    EXPECT_EQ(-7, wnd.SendMessage(WM_TEST_SENT, 0, 7));   // the derived map's entry
    EXPECT_EQ(2, wnd.SendMessage(WM_TEST_VIRTUAL, 0, 8));  // the base entry, the derived slot
    EXPECT_EQ(5, wnd.SendMessage(WM_TEST_BASE_ONLY, 0, 9)); // found in the base map
    ASSERT_EQ(3u, wnd.calls.size());
    EXPECT_EQ("derived sent", wnd.calls[0].entry);
    EXPECT_EQ("derived virtual", wnd.calls[1].entry);
    EXPECT_EQ("base only", wnd.calls[2].entry);
    EXPECT_FALSE(wnd.Has("sent"));
    EXPECT_FALSE(wnd.Has("base virtual"));

    // The same entry on a plain base object runs the base function, so the 2 above came from the
    // object's type and not from the map.
    CRecordWnd base;
    ASSERT_TRUE(base.CreateMessageOnly());
    EXPECT_EQ(1, base.SendMessage(WM_TEST_VIRTUAL, 0, 8));
    EXPECT_TRUE(base.Has("base virtual"));
    base.DestroyWindow();
    wnd.DestroyWindow();
}

TEST_F(WndTest, TimerFiresAndStops)
{
    // For a window timer with a non-zero id, SetTimer returns that id.
    ASSERT_EQ(7u, wnd.SetTimer(7, 20));
    ASSERT_TRUE(PumpUntil([&] { return wnd.nTimer >= 3; }));
    EXPECT_EQ(7u, wnd.nLastTimer);
    EXPECT_TRUE(wnd.KillTimer(7));
    // KillTimer does not take back a WM_TIMER that is already in the queue. It has to be delivered
    // before the count is read, or it would look like a timer still running.
    PumpPending();  // a tick queued before the kill
    const int nAfterKill = wnd.nTimer;
    // The condition never holds, so this call only lets time pass in which a live timer with its
    // 20 ms period would tick.
    PumpUntil([] { return false; }, 150);
    EXPECT_EQ(nAfterKill, wnd.nTimer);
    EXPECT_FALSE(wnd.KillTimer(7));
}

TEST_F(WndTest, HandlerExceptionIsLoggedAndTheWindowGoesOn)
{
    g_logLines.clear();
    AFX_EXCEPTION_LOG_HOOK old = AfxSetExceptionLogHook(RecordLogLine);
    // The exception must not travel through the system's message code to the sender. It is caught
    // on the way, and the sender gets 0.
    EXPECT_EQ(0, wnd.SendMessage(WM_TEST_THROW));
    // Restored before the first ASSERT, which would otherwise leave the test with the hook still
    // set.
    AfxSetExceptionLogHook(old);
    ASSERT_EQ(1u, g_logLines.size());
    EXPECT_NE(std::string::npos, g_logLines[0].find("handler failed")) << g_logLines[0];
    // The same window must still answer properly after the failure.
    EXPECT_EQ(42, wnd.SendMessage(WM_TEST_SENT, 0, 21));
}

TEST_F(WndTest, HandleMapTiesAndUntiesWindows)
{
    // Kept in a variable because m_hWnd is null once the window is destroyed, and the old handle
    // is looked up again at the end.
    HWND hWnd = wnd.m_hWnd;
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(&wnd, CWnd::FromHandle(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandle(NULL));

    // Created straight through the system, so at first no CWnd object belongs to it.
    HWND hRaw = ::CreateWindowExA(0, "STATIC", "raw", 0, 0, 0, 10, 10, HWND_MESSAGE, NULL, NULL, NULL);
    ASSERT_NE(nullptr, hRaw);
    // FromHandlePermanent only looks up and gives null for an untied window, whereas FromHandle
    // makes a temporary wrapper.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hRaw));
    CWnd* pTemp = CWnd::FromHandle(hRaw);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(hRaw, pTemp->m_hWnd);
    EXPECT_EQ(pTemp, CWnd::FromHandle(hRaw));  // one wrapper per window until idle time
    // This ends the wrapper, so pTemp must not be used from here on.
    CWnd::DeleteTempMap();

    CWnd attached;
    ASSERT_TRUE(attached.Attach(hRaw));
    EXPECT_EQ(&attached, CWnd::FromHandlePermanent(hRaw));
    CWnd second;
    // Two objects for one handle would leave FromHandlePermanent without a clear answer, so the
    // second is turned away.
    EXPECT_FALSE(second.Attach(hRaw));  // one permanent object per window
    CString text;
    attached.GetWindowText(text);
    EXPECT_STREQ("raw", text);
    // Detach hands the handle back to the caller, who is again responsible for the window.
    EXPECT_EQ(hRaw, attached.Detach());
    EXPECT_EQ(nullptr, attached.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hRaw));
    EXPECT_TRUE(::IsWindow(hRaw));  // detaching leaves the window alone

    ASSERT_TRUE(attached.Attach(hRaw));
    // An attached object can destroy a window that it did not create; the handle and the map entry
    // go with it.
    EXPECT_TRUE(attached.DestroyWindow());
    EXPECT_FALSE(::IsWindow(hRaw));
    EXPECT_EQ(nullptr, attached.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hRaw));

    EXPECT_EQ(0, wnd.nDestroy);
    EXPECT_TRUE(wnd.DestroyWindow());
    // One destruction means exactly one WM_DESTROY at the handler. The repeated call below finds
    // no window and returns FALSE.
    EXPECT_EQ(1, wnd.nDestroy);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_FALSE(wnd.DestroyWindow());
}

TEST(WndLifetime, MessageOnlyWindowOfASystemClassIsSubclassed)
{
    CRecordWnd wnd;
    // STATIC brings its own window procedure, so the object has to be put in front of it early in
    // the creation. Tied only after CreateEx had its handle, it would miss WM_CREATE.
    ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "static", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL));
    EXPECT_EQ(1, wnd.nCreate);  // WM_CREATE reached the map
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));
    // The system class knows nothing of this message, so 42 can only come from our map.
    EXPECT_EQ(42, wnd.SendMessage(WM_TEST_SENT, 0, 21));
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ("static", text);
    wnd.DestroyWindow();
    EXPECT_EQ(1, wnd.nDestroy);
}

TEST(WndLifetime, PostNcDestroyMayDeleteTheObject)
{
    bool bDeleted = false;
    // There is no matching delete in the test, because PostNcDestroy does it.
    CSelfDeletingWnd* pWnd = new CSelfDeletingWnd(&bDeleted);
    ASSERT_TRUE(pWnd->CreateMessageOnly());
    // The handle must be read now: after the destruction pWnd points to a deleted object.
    HWND hWnd = pWnd->m_hWnd;
    ::DestroyWindow(hWnd);
    EXPECT_TRUE(bDeleted);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST(WndLifetime, FailedCreateLeavesNoWindow)
{
    CRecordWnd wnd;
    // Answering WM_CREATE with -1 makes Windows cancel the creation, so the handler runs once and
    // yet no window remains.
    wnd.nCreateResult = -1;
    EXPECT_FALSE(wnd.CreateMessageOnly());
    EXPECT_EQ(1, wnd.nCreate);
    EXPECT_EQ(nullptr, wnd.m_hWnd);

    CWnd unknownClass;
    // Here the creation fails earlier, at the class name, before there is a window to receive
    // messages.
    EXPECT_FALSE(unknownClass.CreateEx(0, "NoSuchClassAnywhere", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL));
    EXPECT_EQ(nullptr, unknownClass.m_hWnd);
}

TEST(WndLifetime, DestructorDestroysTheWindow)
{
    HWND hWnd = NULL;
    {
        // The inner block ends the object's life while the test goes on. The handle is copied out
        // so that it can be checked afterwards.
        CRecordWnd wnd;
        ASSERT_TRUE(wnd.CreateMessageOnly());
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

// A visible top-level window with child windows of our class and of a system class.
class WndChildTest : public ::testing::Test {
protected:
    // Frame and edit are both CRecordWnd, each with its own records, so a test can tell what the
    // control handled from what it reported to its parent.
    void SetUp() override
    {
        // Kept hidden: showing a top-level window costs seconds under the test display.
        ASSERT_TRUE(frame.CreateEx(0, NULL, "框架", WS_OVERLAPPEDWINDOW, 50, 50, 400, 300, NULL, NULL));
        ASSERT_TRUE(edit.Create("EDIT", "hello", WS_VISIBLE | ES_AUTOHSCROLL, CRect(5, 5, 205, 30), &frame,
                                ID_TEST_EDIT));
    }
    // Destroying the parent takes the child windows with it, so the edit needs no call of its own.
    void TearDown() override { frame.DestroyWindow(); }
    CRecordWnd frame;
    CRecordWnd edit;  // a system EDIT routed through our map
};

TEST_F(WndChildTest, SystemClassChildIsSubclassedAndKeepsItsBehaviour)
{
    // The edit already has a permanent object, so the lookup by id must return that one and not a
    // temporary wrapper.
    EXPECT_EQ(&edit, frame.GetDlgItem(ID_TEST_EDIT));
    EXPECT_EQ(&frame, edit.GetParent());
    EXPECT_EQ(static_cast<int>(ID_TEST_EDIT), edit.GetDlgCtrlID());
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ("hello", text);
    // The edit's own procedure still works behind our map, and tells its parent.
    edit.SetWindowText("世界");
    edit.GetWindowText(text);
    EXPECT_STREQ("世界", text);
    // A changed edit sends EN_CHANGE to its parent inside WM_COMMAND, so the entry runs on the
    // frame and not on the edit.
    EXPECT_TRUE(frame.Has("edit change"));
    // For a subclassed control the default route leads to the control's own procedure. Without it
    // the edit would not take the new text.
    EXPECT_TRUE(edit.ReachedDefault(WM_SETTEXT));
    EXPECT_EQ(1, edit.nCreate);
    CString item;
    // The length counts bytes: two characters of two GBK bytes each make 4.
    EXPECT_EQ(4, frame.GetDlgItemText(ID_TEST_EDIT, item));
    EXPECT_STREQ("世界", item);
}

TEST_F(WndChildTest, CommandsAndNotificationsReachTheParentsEntries)
{
    // The result 1 says that an entry took the command, 0 that none did. The high word of wParam
    // is 0 for a menu and 1 for an accelerator, and lParam is 0 as no control is involved.
    EXPECT_EQ(1, frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_COMMAND, 0), 0));
    EXPECT_EQ(1, frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_RANGE_FIRST + 3, 1), 0));  // accelerator
    EXPECT_EQ(0, frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_RANGE_LAST + 1, 0), 0));   // no entry
    // Exactly two calls: the command past the range left no record, and neither did creating the
    // edit in SetUp.
    ASSERT_EQ(2u, frame.calls.size());
    EXPECT_EQ("command", frame.calls[0].entry);
    EXPECT_EQ("range", frame.calls[1].entry);
    EXPECT_EQ(ID_TEST_RANGE_FIRST + 3, frame.calls[1].wParam);

    // The header is filled in by hand, so the test needs no real mouse click.
    NMHDR hdr = {};
    hdr.hwndFrom = edit.m_hWnd;
    hdr.idFrom = ID_TEST_EDIT;
    hdr.code = NM_CLICK;
    // 42 is the value that the handler stored through pResult, which becomes the result of the
    // message.
    EXPECT_EQ(42, frame.SendMessage(WM_NOTIFY, ID_TEST_EDIT, reinterpret_cast<LPARAM>(&hdr)));
    // An entry is chosen by id and code together, so the right id with another code finds nothing.
    hdr.code = NM_DBLCLK;  // no entry for this code
    EXPECT_EQ(0, frame.SendMessage(WM_NOTIFY, ID_TEST_EDIT, reinterpret_cast<LPARAM>(&hdr)));
    EXPECT_EQ(1, frame.Count("notify"));
}

TEST_F(WndChildTest, PlacementAndState)
{
    CRecordWnd child;
    ASSERT_TRUE(child.Create(NULL, "child", WS_VISIBLE, CRect(0, 0, 10, 10), &frame, 1002));
    child.MoveWindow(10, 20, 120, 40);
    // MoveWindow sends WM_SIZE before it returns, so no message loop is needed here. The child has
    // no border, so its client area has the full 120 by 40.
    EXPECT_EQ(120, child.nSizeCx);
    EXPECT_EQ(40, child.nSizeCy);
    CRect rcClient;
    child.GetClientRect(&rcClient);
    EXPECT_EQ(CRect(0, 0, 120, 40), rcClient);
    CRect rcWindow;
    child.GetWindowRect(&rcWindow);
    // GetWindowRect gives screen coordinates, which depend on where the frame stands. In the
    // frame's client coordinates the result is fixed: 10 + 120 = 130 and 20 + 40 = 60.
    frame.ScreenToClient(&rcWindow);
    EXPECT_EQ(CRect(10, 20, 130, 60), rcWindow);
    // SWP_NOSIZE makes the two zeros for the size count for nothing. The child keeps 120 by 40, so
    // its corner moves to 150, 80.
    child.SetWindowPos(NULL, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    child.GetWindowRect(&rcWindow);
    frame.ScreenToClient(&rcWindow);
    EXPECT_EQ(CRect(30, 40, 150, 80), rcWindow);

    EXPECT_FALSE(frame.IsWindowVisible());
    // IsWindowVisible is also false when a parent is hidden, as the frame is here. The child's own
    // state can only be read from its style bit.
    EXPECT_TRUE(child.GetStyle() & WS_VISIBLE);
    child.ShowWindow(SW_HIDE);
    EXPECT_FALSE(child.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(child.IsWindowEnabled());
    child.EnableWindow(FALSE);
    EXPECT_FALSE(child.IsWindowEnabled());
    EXPECT_TRUE(child.IsWindow());
    EXPECT_EQ(child.m_hWnd, child.GetSafeHwnd());
    // Nothing is checked for these two calls beyond that they return.
    child.Invalidate();
    child.UpdateWindow();
    // The test passed only WS_VISIBLE, so Create added WS_CHILD itself.
    EXPECT_TRUE(child.GetStyle() & WS_CHILD);
    EXPECT_EQ(&frame, child.GetTopLevelParent());
    child.DestroyWindow();
    EXPECT_FALSE(child.IsWindow());
}

// Every window-message entry unpacks its message's arguments into the handler's.
class CUnpackWnd : public CWnd {
public:
    std::vector<std::string> seen;
    // Writes each call in one form, a name and three numbers, with 0 for those not given. One
    // string comparison then checks the handler and all its arguments.
    void Note(const char* name, long a = 0, long b = 0, long c = 0)
    {
        seen.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                       std::to_string(c));
    }

protected:
    afx_msg void OnClose() { Note("close"); }  // handled: the window stays
    afx_msg void OnMove(int x, int y) { Note("move", x, y); }
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus) { Note("show", bShow, static_cast<long>(nStatus)); }
    afx_msg void OnMouseMove(UINT nFlags, CPoint pt) { Note("mousemove", static_cast<long>(nFlags), pt.x, pt.y); }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint pt) { Note("lbuttondown", static_cast<long>(nFlags), pt.x, pt.y); }
    afx_msg void OnLButtonUp(UINT, CPoint pt) { Note("lbuttonup", pt.x, pt.y); }
    afx_msg void OnLButtonDblClk(UINT, CPoint pt) { Note("lbuttondblclk", pt.x, pt.y); }
    afx_msg void OnRButtonDown(UINT, CPoint pt) { Note("rbuttondown", pt.x, pt.y); }
    afx_msg void OnRButtonUp(UINT, CPoint pt) { Note("rbuttonup", pt.x, pt.y); }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        Note("keydown", static_cast<long>(nChar), static_cast<long>(nRepCnt), static_cast<long>(nFlags));
    }
    afx_msg void OnKeyUp(UINT nChar, UINT, UINT) { Note("keyup", static_cast<long>(nChar)); }
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT) { Note("char", static_cast<long>(nChar), static_cast<long>(nRepCnt)); }
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
    {
        // There is room for three numbers only, so the y position is left out.
        Note("wheel", static_cast<long>(nFlags), zDelta, pt.x);
        return TRUE;
    }
    // The first number is 1 when the handle in wParam was turned into this very object.
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos) { Note("contextmenu", pWnd == this, pos.x, pos.y); }
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam) { Note("syscommand", static_cast<long>(nID), static_cast<long>(lParam)); }
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCds)
    {
        // The sender is checked as in OnContextMenu, followed by the caller's tag and the byte
        // count.
        Note("copydata", pWnd == this, static_cast<long>(pCds->dwData), static_cast<long>(pCds->cbData));
        return TRUE;
    }
    afx_msg BOOL OnSetCursor(CWnd*, UINT nHitTest, UINT message)
    {
        Note("setcursor", static_cast<long>(nHitTest), static_cast<long>(message));
        return TRUE;
    }
    afx_msg void OnEnable(BOOL bEnable) { Note("enable", bEnable); }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo) { Note("minmax", pInfo != nullptr); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUnpackWnd, CWnd)
    ON_WM_CLOSE()
    ON_WM_MOVE()
    ON_WM_SHOWWINDOW()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_WM_SYSCOMMAND()
    ON_WM_COPYDATA()
    ON_WM_SETCURSOR()
    ON_WM_ENABLE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

TEST(WndEntries, WindowMessageArgumentsAreUnpacked)
{
    CUnpackWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    // Creating the window can already send messages that have entries here, so the record starts
    // afresh.
    wnd.seen.clear();
    const WPARAM self = reinterpret_cast<WPARAM>(wnd.m_hWnd);
    // The 3 counts the letters without the closing zero, and the same number must reach the
    // handler.
    COPYDATASTRUCT cds = {9, 3, const_cast<char*>("abc")};
    // Negative coordinates check the sign: MAKELPARAM(-5, 6) holds 0xFFFB in its low word, which
    // must come out as -5 and not 65531. The wheel's -120 sits in the high word of wParam in the
    // same way. In the expected texts, 61536 is SC_CLOSE, 512 is WM_MOUSEMOVE and 116 is VK_F5.
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        const char* expected;
    } cases[] = {
        {WM_CLOSE, 0, 0, 0, "close 0 0 0"},
        {WM_MOVE, 0, MAKELPARAM(-5, 6), 0, "move -5 6 0"},
        {WM_SHOWWINDOW, TRUE, SW_PARENTOPENING, 0, "show 1 3 0"},
        {WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(-3, 7), 0, "mousemove 4 -3 7"},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, -20), 0, "lbuttondown 1 10 -20"},
        {WM_LBUTTONUP, 0, MAKELPARAM(1, 2), 0, "lbuttonup 1 2 0"},
        {WM_LBUTTONDBLCLK, 0, MAKELPARAM(3, 4), 0, "lbuttondblclk 3 4 0"},
        {WM_RBUTTONDOWN, 0, MAKELPARAM(5, 6), 0, "rbuttondown 5 6 0"},
        {WM_RBUTTONUP, 0, MAKELPARAM(7, 8), 0, "rbuttonup 7 8 0"},
        {WM_KEYDOWN, 'A', MAKELPARAM(2, 0x1E), 0, "keydown 65 2 30"},
        {WM_KEYUP, VK_F5, 0, 0, "keyup 116 0 0"},
        {WM_CHAR, 'x', MAKELPARAM(3, 0), 0, "char 120 3 0"},
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)), MAKELPARAM(11, 12), 1, "wheel 8 -120 11"},
        {WM_CONTEXTMENU, self, MAKELPARAM(-1, -1), 0, "contextmenu 1 -1 -1"},
        {WM_SYSCOMMAND, SC_CLOSE, 77, 0, "syscommand 61536 77 0"},
        {WM_COPYDATA, self, reinterpret_cast<LPARAM>(&cds), 1, "copydata 1 9 3"},
        {WM_SETCURSOR, self, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), 1, "setcursor 1 512 0"},
        {WM_ENABLE, FALSE, 0, 0, "enable 0 0 0"},
    };
    for (const Case& c : cases) {
        wnd.seen.clear();
        // Handlers that return nothing give 0, while those returning TRUE give 1. The result
        // column thus checks that a handler's answer is passed back.
        EXPECT_EQ(c.result, wnd.SendMessage(c.message, c.wParam, c.lParam)) << c.expected;
        // Exactly one record: the message reached a single entry and set off no further one.
        ASSERT_EQ(1u, wnd.seen.size()) << c.expected;
        EXPECT_EQ(c.expected, wnd.seen[0]);
    }
    EXPECT_TRUE(wnd.IsWindow());  // the handled WM_CLOSE did not destroy it
    wnd.DestroyWindow();
}

}  // namespace

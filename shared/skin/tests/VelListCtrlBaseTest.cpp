// The skinned list on real list controls: what each kind tells its parent and grandparent,
// ticking with the mouse and keys, owner drawing cut with "...", the collected ticks, the
// gate on "Compile Drag Data", and the joint-analysis list.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/skin/JointAnalysisList.h"
#include "shared/skin/ListBackground.h"
#include "shared/skin/VelListCtrlBase.h"
#include "../../../platform/classlib/tests/PumpUntil.h"

namespace {

constexpr UINT kPick = WM_USER + 10;

struct Got {
    HWND to;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool inProcess;    // entered by a sender of this process: lParam is an address
    std::string text;  // what a text address pointed to
    int image = -1;    // an item record's image and data
    LPARAM data = 0;
};

// A window that keeps the picks, ticks and double clicks it hears, reading addresses only from
// senders of this process, as the dialogs do.
class Listener : public CWnd {
public:
    std::vector<Got>* log = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kPick || message == CVelListCtrlBase::DragDataMessage() || message == WM_LBUTTONDBLCLK ||
            message == WM_KEYDOWN || message == WM_RBUTTONUP) {
            Got got{m_hWnd, message, wParam, lParam, false, {}};
            if (message == CVelListCtrlBase::DragDataMessage()) {
                LVITEMA item = {};
                got.inProcess = CVelListCtrlBase::ReadTickedItem(m_hWnd, wParam, lParam, &item) != FALSE;
                if (got.inProcess) {
                    got.image = item.iImage;
                    got.data = item.lParam;
                }
            } else if (message == kPick && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
                got.inProcess = true;
                got.text = reinterpret_cast<const char*>(lParam);
            }
            log->push_back(got);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grand.log = parent.log = &log;
        ASSERT_TRUE(grand.CreateEx(0, nullptr, "grand", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, grand.m_hWnd,
                                    reinterpret_cast<HMENU>(1)));
    }
    void TearDown() override { grand.DestroyWindow(); }

    void Make(CVelListCtrlBase& list, BYTE kind, DWORD extra = 0)
    {
        ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | extra, CRect(0, 0, 300, 200), &parent,
                                9));
        list.InsertColumn(0, "名称", LVCFMT_LEFT, 120);
        list.InsertColumn(1, "代码", LVCFMT_LEFT, 80);
        const char* names[] = {"甲股", "乙股", "丙股"};
        for (int i = 0; i < 3; ++i) {
            list.InsertItem(i, names[i], 0);
            list.SetItemData(i, 101 + i);
        }
        list.SetListType(kind);
        log.clear();
    }
    CPoint Centre(CVelListCtrlBase& list, int item, UINT code)
    {
        CRect rc;
        list.GetItemRect(item, &rc, code);
        return rc.CenterPoint();
    }
    // A press as the control sees it: the release waits in the queue for its drag check.
    void Click(CWnd& list, CPoint at)
    {
        list.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        PumpPending();
    }
    void Key(CWnd& list, UINT key, BYTE modifier = 0)
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        BYTE saved[256];
        memcpy(saved, keys, sizeof(saved));
        if (modifier != 0)
            keys[modifier] = 0x80;
        ::SetKeyboardState(keys);
        list.SendMessage(WM_KEYDOWN, key, 1);
        ::SetKeyboardState(saved);
    }

    Listener grand, parent;
    std::vector<Got> log;
};

struct Expect {
    bool any;
    bool toGrand;
    UINT message;  // 0: "Compile Drag Data"
    WPARAM wParam;
    LPARAM lParam;  // for text addresses: ignored, text checked instead
    bool text;
};

struct KindCase {
    BYTE kind;
    Expect select;
    Expect doubleClick;
};

void Check(const std::vector<Got>& log, const Expect& e, HWND parent, HWND grand, BYTE kind, const char* what)
{
    SCOPED_TRACE(std::string(what) + " kind " + std::to_string(kind));
    if (!e.any) {
        for (const Got& g : log)
            EXPECT_TRUE(g.message != kPick && g.message != CVelListCtrlBase::DragDataMessage())
                << std::hex << g.message << " " << g.wParam;
        return;
    }
    ASSERT_FALSE(log.empty());
    const Got& g = log.front();
    EXPECT_EQ(e.toGrand ? grand : parent, g.to);
    EXPECT_EQ(e.message != 0 ? e.message : CVelListCtrlBase::DragDataMessage(), g.message);
    EXPECT_EQ(e.wParam, g.wParam);
    if (e.text) {
        EXPECT_TRUE(g.inProcess);
        EXPECT_EQ("乙股", g.text);
    } else if (e.message == 0) {
        EXPECT_TRUE(g.inProcess);
        EXPECT_EQ(0, g.image);
        EXPECT_EQ(102, g.data);
    } else {
        EXPECT_EQ(e.lParam, g.lParam);
    }
}

TEST_F(ListTest, EachKindTellsItsPickToItsReceiver)
{
    const Expect none = {false};
    auto pick = [](WPARAM w, LPARAM l) { return Expect{true, false, kPick, w, l, false}; };
    auto text = [](WPARAM w) { return Expect{true, false, kPick, w, 0, true}; };
    const KindCase cases[] = {
        {1, text(1), pick(515, 10)},
        {2, none, pick(2, 102)},
        {4, text((102 << 16) | 4), text(515)},
        {8, text((102 << 16) | 8), pick(515, 10)},
        {16, text(16), text(515)},
        {17, {true, true, kPick, 17, 102, false}, {true, true, kPick, 515, 102, false}},
        {18, text(18), {true, false, 0, 515, 0, false}},
        {19, text(19), {true, false, 0, 515, 0, false}},
        {20, text(20), none},
        {21, pick(21, 102), pick(515, 102)},
        {22, none, pick(22, 102)},
        {23, text(23), pick(23, 0)},
    };
    for (const KindCase& c : cases) {
        CVelListCtrlBase list;
        Make(list, c.kind);
        list.SetSelectionMark(1);
        list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        Check(log, c.select, parent.m_hWnd, grand.m_hWnd, c.kind, "selection");

        log.clear();
        const CPoint at = Centre(list, 1, LVIR_LABEL);
        list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        Check(log, c.doubleClick, parent.m_hWnd, grand.m_hWnd, c.kind, "double click");
        if (c.kind == 21) {
            ASSERT_EQ(2u, log.size());
            EXPECT_EQ(static_cast<UINT>(WM_LBUTTONDBLCLK), log[1].message);
            EXPECT_EQ(MAKELPARAM(at.x, at.y), log[1].lParam);
        }

        log.clear();
        Click(list, CPoint(200, 180));  // below the items: no item, no tick
        ASSERT_FALSE(log.empty()) << int(c.kind);
        EXPECT_EQ(parent.m_hWnd, log[0].to);
        EXPECT_EQ(kPick, log[0].message);
        EXPECT_EQ(24u, log[0].wParam);
        EXPECT_EQ(0, log[0].lParam);
        EXPECT_EQ(1u, log.size()) << int(c.kind);
        list.DestroyWindow();
    }
}

TEST_F(ListTest, DoubleClickWithoutSelectionMarkSendsNothing)
{
    CVelListCtrlBase list;
    Make(list, 2);
    ASSERT_EQ(-1, list.GetSelectionMark());
    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 180));
    for (const Got& g : log)
        EXPECT_NE(kPick, g.message);
    list.DestroyWindow();
}

TEST_F(ListTest, KindNineteenTicksOnlyFromThePicture)
{
    CVelListCtrlBase list;
    Make(list, 19);
    Click(list, Centre(list, 0, LVIR_LABEL));
    EXPECT_EQ(0, list.GetItemImage(0));
    EXPECT_TRUE(list.GetItemState(0, LVIS_SELECTED) & LVIS_SELECTED);
    for (const Got& g : log)
        EXPECT_NE(CVelListCtrlBase::DragDataMessage(), g.message);

    log.clear();
    Click(list, Centre(list, 2, LVIR_ICON));
    EXPECT_EQ(1, list.GetItemImage(2));
    int ticks = 0;
    for (const Got& g : log)
        if (g.message == CVelListCtrlBase::DragDataMessage()) {
            ++ticks;
            EXPECT_EQ(reinterpret_cast<WPARAM>(&parent), g.wParam);  // the parent's window object
            EXPECT_EQ(1, g.image);
            EXPECT_EQ(103, g.data);
        }
    EXPECT_EQ(1, ticks);
    Click(list, Centre(list, 2, LVIR_ICON));
    EXPECT_EQ(0, list.GetItemImage(2));
    list.DestroyWindow();
}

TEST_F(ListTest, SpaceCtrlAAndShiftATick)
{
    CVelListCtrlBase list;
    Make(list, 18);
    LVITEMA ticked = {};
    ticked.mask = LVIF_IMAGE;
    ticked.iItem = 1;
    ticked.iImage = 1;  // one already ticked
    list.SetItem(&ticked);
    auto ticks = [&] {
        int n = 0;
        for (const Got& g : log)
            n += g.message == CVelListCtrlBase::DragDataMessage();
        return n;
    };
    Key(list, 'A', VK_CONTROL);
    EXPECT_EQ(3, ticks());  // one notice per item
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(1, list.GetItemImage(i));
    CPtrArray checked;
    EXPECT_EQ(3, list.CollectCheckedItems(checked));
    ASSERT_EQ(3, checked.GetSize());
    EXPECT_STREQ("丙股", static_cast<VelListRecord*>(checked[2])->text);
    EXPECT_EQ(103, static_cast<VelListRecord*>(checked[2])->value);
    CVelListCtrlBase::FreeRecords(checked);

    log.clear();
    Key(list, 'A', VK_SHIFT);
    EXPECT_EQ(3, ticks());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, list.GetItemImage(i));
    EXPECT_EQ(0, list.CollectCheckedItems(checked));

    log.clear();
    Key(list, VK_SPACE);  // no selection mark: nothing
    EXPECT_EQ(0, ticks());
    list.SetSelectionMark(1);
    Key(list, VK_SPACE);
    EXPECT_EQ(1, ticks());
    EXPECT_EQ(1, list.GetItemImage(1));
    EXPECT_EQ(1, list.CollectCheckedItems(checked));
    EXPECT_STREQ("乙股", static_cast<VelListRecord*>(checked[0])->text);
    CVelListCtrlBase::FreeRecords(checked);
    list.DestroyWindow();
}

TEST_F(ListTest, KindTwentyPassesKeysToTheGrandparentAndSwallowsThem)
{
    CVelListCtrlBase list;
    Make(list, 20);
    list.SetSelectionMark(0);
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    log.clear();
    Key(list, VK_DOWN);
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(grand.m_hWnd, log[0].to);
    EXPECT_EQ(static_cast<UINT>(WM_KEYDOWN), log[0].message);
    EXPECT_EQ(static_cast<WPARAM>(VK_DOWN), log[0].wParam);
    EXPECT_TRUE(list.GetItemState(0, LVIS_FOCUSED) & LVIS_FOCUSED);  // the list did not move
    log.clear();
    list.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(static_cast<UINT>(WM_RBUTTONUP), log[0].message);
    EXPECT_EQ(grand.m_hWnd, log[0].to);
    list.DestroyWindow();
}

TEST_F(ListTest, BeforeItsWindowOnlyTheKindIsKept)
{
    CVelListCtrlBase list;
    list.SetListType(19);
    EXPECT_EQ(19, list.GetListType());
    EXPECT_EQ(nullptr, list.m_hWnd);
}

// Kind 8 dragged out of the list: "Compile Drag Data" while moving outside (wParam 0) and on
// release (1), each with the cursor point; a drag that ends inside says nothing.
TEST_F(ListTest, KindEightTellsADragOutsideTheList)
{
    grand.ShowWindow(SW_SHOWNA);
    CVelListCtrlBase list;
    Make(list, 8);
    CRect window;
    list.GetWindowRect(&window);
    auto drag = [&](CPoint screenEnd) {
        log.clear();
        ::SetCursorPos(screenEnd.x, screenEnd.y);
        CPoint client = screenEnd;
        list.ScreenToClient(&client);
        list.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        list.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
        EXPECT_EQ(0, list.TrackDrag(CPoint(10, 10)));
        EXPECT_NE(list.m_hWnd, ::GetCapture());
    };
    drag(CPoint(window.right + 40, window.top + 20));
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ(0u, log[0].wParam);
    EXPECT_EQ(1u, log[1].wParam);
    for (const Got& g : log) {
        EXPECT_EQ(CVelListCtrlBase::DragDataMessage(), g.message);
        EXPECT_EQ(parent.m_hWnd, g.to);
    }
    drag(CPoint(window.left + 30, window.top + 30));
    EXPECT_TRUE(log.empty());
    list.DestroyWindow();
}

// "Compile Drag Data" that no sender of this process entered: the receiver reads nothing.
TEST_F(ListTest, DragDataFromAnotherProcessChangesNothing)
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string exe = path;
    exe = exe.substr(0, exe.find_last_of('\\') + 1) + "skin_drag_sender.exe";
    const std::string command = "\"" + exe + "\" " + std::to_string(reinterpret_cast<INT_PTR>(parent.m_hWnd));
    STARTUPINFOA si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    std::string line = command;
    ASSERT_TRUE(::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_TRUE(PumpUntil([&] { return ::WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, 10000));
    DWORD code = 1;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    EXPECT_EQ(0u, code);
    PumpUntil([&] { return log.size() >= 2; }, 2000);
    ASSERT_EQ(2u, log.size());  // one sent, one posted
    for (const Got& g : log) {
        EXPECT_EQ(CVelListCtrlBase::DragDataMessage(), g.message);
        EXPECT_FALSE(g.inProcess);
        EXPECT_EQ(-1, g.image);
    }
}

// The owner-drawn list: a text wider than its column is cut with "..." and stays in it.
class DrawProbe : public CVelListCtrlBase {
public:
    using CVelListCtrlBase::DrawItem;
};

TEST_F(ListTest, OwnerDrawnTextIsCutAndStaysInItsColumn)
{
    DrawProbe list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 300, 200), &parent, 9));
    list.InsertColumn(0, "名称", LVCFMT_LEFT, 60);
    list.InsertColumn(1, "代码", LVCFMT_LEFT, 80);
    const std::string longText(40, 'M');
    list.InsertItem(0, longText.c_str());
    list.SetBkColor(RGB(255, 255, 255));

    CDC probe;
    probe.Attach(::CreateCompatibleDC(nullptr));
    const CString fitted = CVelListCtrlBase::FitText(&probe, longText.c_str(), 56);
    EXPECT_EQ("...", std::string(static_cast<LPCSTR>(fitted)).substr(fitted.GetLength() - 3));
    EXPECT_LT(fitted.GetLength(), 40);
    SIZE whole = {};
    ::GetTextExtentPoint32A(probe.m_hDC, fitted, fitted.GetLength() - 3, &whole);
    EXPECT_LE(whole.cx, 56);
    EXPECT_STREQ("MM", CVelListCtrlBase::FitText(&probe, "MM", 56));
    EXPECT_STREQ("M...", CVelListCtrlBase::FitText(&probe, "MMMM", 1));
    // A double-byte text is never cut inside a character.
    const CString chinese = CVelListCtrlBase::FitText(&probe, "中文中文中文中文中文中文中文中文中文中文", 56);
    const std::string head(static_cast<LPCSTR>(chinese), chinese.GetLength() - 3);
    EXPECT_EQ(0u, head.size() % 2);
    ::DeleteDC(probe.Detach());

    // Drawn into a white 32-bit DC: ink in the first column, the second left as it was.
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 140, -20, 1, 32};
    void* bits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(hdc, hBitmap);
    RECT all = {0, 0, 140, 20};
    ::FillRect(hdc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTVIEW;
    dis.itemID = 0;
    dis.hwndItem = list.m_hWnd;
    dis.hDC = hdc;
    dis.rcItem = {0, 0, 140, 18};
    list.DrawItem(&dis);
    int ink = 0, spilled = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 140; ++x) {
            const bool dark = ::GetPixel(hdc, x, y) != RGB(255, 255, 255);
            (x < 60 ? ink : spilled) += dark;
        }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(0, spilled);
    ::SelectObject(hdc, old);
    ::DeleteDC(hdc);
    ::DeleteObject(hBitmap);
    list.DestroyWindow();
}

TEST_F(ListTest, JointListTakesTheViewsBackgroundAndItsHeader)
{
    SetListBackgroundColor(RGB(10, 20, 30));
    CJointAnalysisList list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), &parent, 11));
    EXPECT_EQ(RGB(10, 20, 30), list.GetBkColor());
    EXPECT_EQ(static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP),
              list.GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP));
    list.InsertColumn(0, "股票", LVCFMT_LEFT, 80);
    ASSERT_TRUE(list.SubclassHeader(1));
    ASSERT_NE(nullptr, list.GetJointHeader());
    EXPECT_EQ(1, list.GetJointHeader()->GetValue());
    EXPECT_EQ(list.GetHeaderHandle(), list.GetJointHeader()->m_hWnd);
    EXPECT_EQ(1, list.GetJointHeader()->GetItemCount());
    EXPECT_FALSE(list.SubclassHeader(2));
    list.DestroyWindow();
    EXPECT_EQ(nullptr, list.GetJointHeader());
    SetListBackgroundColor(RGB(0, 0, 0));
}

}  // namespace

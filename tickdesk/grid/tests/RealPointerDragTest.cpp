// A report row dragged out of the table with the real pointer: the X server's own button and
// motion events (xdotool) drive the OLE drag, so the drag loop runs as a user's does. These
// checks move the display's one pointer, so they run alone (tickdesk_grid_real_pointer).
#include <gtest/gtest.h>
#include <ole2.h>
#include <windows.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "GridTableFixtures.h"

namespace {

constexpr char kXdotool[] = "Z:\\usr\\bin\\xdotool";
constexpr DWORD kStepWaitMs = 30000;  // a bound for a dead drag, not a timing check

// Starts xdotool with the arguments; Wine runs the Unix program itself and hands back no
// process, so every step is confirmed by what the windows see, never by its end.
std::atomic<int> g_steps{0};  // the driver's steps begun, for the failure message

bool RunXdotool(const std::string& arguments)
{
    ++g_steps;
    std::string line = std::string("xdotool ") + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(kXdotool, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "xdotool did not start (%lu)\n", ::GetLastError());
        return false;
    }
    if (process.hThread != NULL)
        ::CloseHandle(process.hThread);
    if (process.hProcess != NULL)
        ::CloseHandle(process.hProcess);
    return true;
}

struct Event {
    Event() : handle(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Event() { ::CloseHandle(handle); }
    void Set() { ::SetEvent(handle); }
    void Reset() { ::ResetEvent(handle); }
    bool Wait() const { return ::WaitForSingleObject(handle, kStepWaitMs) == WAIT_OBJECT_0; }
    HANDLE handle;
};

// The report table, telling the driver when the pointer reached it and when the drag began.
class DragTable : public ListTable {
public:
    void OnMouseMove(UINT flags, CPoint point) override
    {
        if ((flags & MK_LBUTTON) == 0)
            hovered.Set();
        ListTable::OnMouseMove(flags, point);
    }
    void* CreateClipboardSource() override
    {
        void* source = ListTable::CreateClipboardSource();
        if (source != nullptr)
            dragBegan.Set();
        return source;
    }
    Event hovered;
    Event dragBegan;
};

// A window of another program would do the same: takes text, keeps what was dropped.
class TextDropTarget : public IDropTarget {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
            *object = static_cast<IDropTarget*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        FORMATETC format = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        hasText = data != nullptr && data->QueryGetData(&format) == S_OK;
        *effect = hasText ? (*effect & DROPEFFECT_COPY) : DROPEFFECT_NONE;
        entered.Set();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override
    {
        *effect = hasText ? (*effect & DROPEFFECT_COPY) : DROPEFFECT_NONE;
        entered.Set();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        FORMATETC format = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium = {};
        if (data != nullptr && data->GetData(&format, &medium) == S_OK) {
            const size_t size = ::GlobalSize(medium.hGlobal);
            if (const auto* bytes = static_cast<const uint8_t*>(::GlobalLock(medium.hGlobal))) {
                dropped.assign(bytes, bytes + size);
                ::GlobalUnlock(medium.hGlobal);
            }
            ::ReleaseStgMedium(&medium);
        }
        ++drops;
        *effect = DROPEFFECT_COPY;
        droppedEvent.Set();
        return S_OK;
    }
    bool hasText = false;
    int drops = 0;
    std::vector<uint8_t> dropped;
    Event entered;
    Event droppedEvent;
};

class RealPointerDragTest : public GridTableTest {
protected:
    void SetUp() override
    {
        GridTableTest::SetUp();
        if (::GetFileAttributesA(kXdotool) == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "xdotool is not installed";
        ::OleInitialize(nullptr);
        page.CreateEx(0, nullptr, "report page", WS_POPUP | WS_VISIBLE, 40, 40, 520, 320, NULL, NULL);
        report.SetAutoDelete(false);
        ASSERT_NE(report.Create(CRect(0, 0, 500, 300), &page, 7), 0);
        const auto list = MakeStocks(4);
        ReportTabSetting setting;
        setting.flags = kInitColumns;
        setting.rows = 1;
        setting.fixedRows = 1;
        setting.columnList = "10058,10047,10048,10049";
        ASSERT_EQ(report.InitTable(&setting), 0);
        report.SetRowStocksFromList(list, static_cast<int>(list.size()));
        setting.flags = kInitRows;
        ASSERT_EQ(report.InitTable(&setting), 0);
        stock = list[2];
        row = report.GetFixedRowCount() + 2;
        // A data cell: the fixed ones (code and name) drag the row inside the table instead.
        col = report.GetFixedColumnCount();
        ASSERT_LT(col, report.GetColumnCount());
        report.SetFocusCell(row, col);
        target.CreateEx(0, nullptr, "drop target", WS_POPUP | WS_VISIBLE, 640, 60, 200, 200, NULL, NULL);
        ASSERT_EQ(::RegisterDragDrop(target.m_hWnd, &dropTarget), S_OK);
        registered = true;
        page.UpdateWindow();
        target.UpdateWindow();
    }
    void TearDown() override
    {
        if (registered)
            ::RevokeDragDrop(target.m_hWnd);
        if (report.m_hWnd != NULL)
            report.DestroyWindow();
        if (target.m_hWnd != NULL)
            target.DestroyWindow();
        if (page.m_hWnd != NULL)
            page.DestroyWindow();
        ::OleUninitialize();
        GridTableTest::TearDown();
    }

    // The centre of the row's first data cell on the screen.
    POINT RowPoint()
    {
        RECT cell = {};
        EXPECT_TRUE(report.GetCellRect(row, col, &cell));
        POINT at = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        report.ClientToScreen(&at);
        return at;
    }

    // Runs the driver's steps on a thread of their own while this thread serves the windows
    // (and, inside the grid's drag, the OLE loop).
    template <typename Steps>
    void Drive(Steps steps)
    {
        struct Context {
            Steps* steps;
            std::atomic<bool> ok{false};
        } context{&steps};
        g_steps = 0;
        HANDLE thread = ::CreateThread(
            nullptr, 0,
            [](void* p) -> DWORD {
                auto* c = static_cast<Context*>(p);
                c->ok = (*c->steps)();
                return 0;
            },
            &context, 0, nullptr);
        ASSERT_NE(thread, (HANDLE)NULL);
        for (;;) {
            const DWORD woke = ::MsgWaitForMultipleObjects(1, &thread, FALSE, 2 * kStepWaitMs, QS_ALLINPUT);
            if (woke != WAIT_OBJECT_0 + 1)
                break;
            MSG msg;
            while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        ::WaitForSingleObject(thread, INFINITE);
        ::CloseHandle(thread);
        EXPECT_TRUE(context.ok) << "step " << g_steps << " of the drag was not seen";
    }

    static std::string At(LONG x, LONG y) { return std::to_string(x) + " " + std::to_string(y); }

    CWnd page;
    DragTable report;
    CWnd target;
    TextDropTarget dropTarget;
    bool registered = false;
    const StockEntry* stock = nullptr;
    int row = 0;
    int col = 0;
};

TEST_F(RealPointerDragTest, AReportRowDraggedWithTheButtonHeldDropsItsStockKeyAsText)
{
    const POINT from = RowPoint();
    RECT into;
    target.GetWindowRect(&into);
    const POINT to = {(into.left + into.right) / 2, (into.top + into.bottom) / 2};
    Drive([&] {
        // The pointer reaches the row, the button goes down on the focus row and the pointer
        // moves: the grid starts the OLE drag; over the target the drag offers its text.
        if (!RunXdotool("mousemove --sync " + At(from.x - 3, from.y) + " mousemove --sync " + At(from.x, from.y)) ||
            !report.hovered.Wait())
            return false;
        if (!RunXdotool("mousedown 1 mousemove --sync " + At(from.x + 8, from.y)) || !report.dragBegan.Wait())
            return false;
        if (!RunXdotool("mousemove --sync " + At(to.x, to.y) + " mousemove --sync " + At(to.x + 4, to.y + 4)) ||
            !dropTarget.entered.Wait())
            return false;
        return RunXdotool("mouseup 1") && dropTarget.droppedEvent.Wait();
    });
    ASSERT_EQ(dropTarget.drops, 1);
    EXPECT_TRUE(dropTarget.hasText);
    // The block: the row's 8-byte StockKey (market word, then the code) and the zero byte.
    ASSERT_GE(dropTarget.dropped.size(), sizeof(StockKey) + 1);
    EXPECT_EQ(std::memcmp(dropTarget.dropped.data(), &stock->key, sizeof(StockKey)), 0);
    EXPECT_EQ(dropTarget.dropped[sizeof(StockKey)], 0);
    // The drag is over: the grid is out of its drag mode and holds no capture.
    EXPECT_NE(report.GetMouseMode(), static_cast<int>(kMouseDragging));
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
}

TEST_F(RealPointerDragTest, ARowLetGoWhereNoWindowTakesItDropsNothingAndEndsTheDrag)
{
    const POINT from = RowPoint();
    // Below the table, on the page that registered no drop target.
    RECT pageRect;
    page.GetWindowRect(&pageRect);
    const POINT to = {pageRect.left + 10, pageRect.bottom - 5};
    Drive([&] {
        if (!RunXdotool("mousemove --sync " + At(from.x - 3, from.y) + " mousemove --sync " + At(from.x, from.y)) ||
            !report.hovered.Wait())
            return false;
        if (!RunXdotool("mousedown 1 mousemove --sync " + At(from.x + 8, from.y)) || !report.dragBegan.Wait())
            return false;
        // Through the target and out again, then let go outside it.
        if (!RunXdotool("mousemove --sync 700 120 mousemove --sync 704 124") || !dropTarget.entered.Wait())
            return false;
        report.hovered.Reset();
        return RunXdotool("mousemove --sync " + At(to.x, to.y) + " mouseup 1 mousemove --sync " + At(from.x, from.y) +
                          " mousemove --sync " + At(from.x + 2, from.y)) &&
               report.hovered.Wait();
    });
    EXPECT_EQ(dropTarget.drops, 0);
    EXPECT_NE(report.GetMouseMode(), static_cast<int>(kMouseDragging));
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
}

}  // namespace

// A grid of 1 fixed row, 1 fixed column, 30 data rows and 6 columns in an owner window that
// records what the grid tells it, driven by real window messages at computed cell points.
#pragma once
#include <windows.h>
#include <functional>
#include <memory>
#include <vector>
#include "platform/classlib/Wnd.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ZqGridCtrl.h"

constexpr UINT kInputGridId = 4321;

// A window that keeps the commands, notifications and drops it receives.
class RecordingWnd : public CWnd {
public:
    // The grid's end-of-edit notice has the edit's code; the sender's id tells them apart.
    struct Notice {
        int code;
        int row;
        int col;
        CString text;
        LPARAM key;
    };
    struct Drop {
        HWND from;
        GridDropRecord record;
    };
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back({LOWORD(wParam), lParam});
        if (message == WM_NOTIFY && lParam != 0) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            Notice notice{static_cast<int>(header->code), -1, -1, "", 0};
            if (header->code == LVN_ENDLABELEDITA && header->idFrom == kInPlaceEditId) {
                const auto* info = reinterpret_cast<const NMLVDISPINFOA*>(lParam);
                notice = {static_cast<int>(header->code), info->item.iItem, info->item.iSubItem,
                          info->item.pszText != nullptr ? info->item.pszText : "", info->item.lParam};
            } else {
                const auto* grid = reinterpret_cast<const GridNotify*>(lParam);
                notice.row = grid->row;
                notice.col = grid->col;
            }
            notices.push_back(notice);
        }
        if (message == kGridDropMessage && lParam != 0)
            drops.push_back({reinterpret_cast<HWND>(wParam), *reinterpret_cast<const GridDropRecord*>(lParam)});
        if (message == WM_APP && onApp)
            onApp();
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<UINT, LPARAM>> commands;
    std::vector<Notice> notices;
    std::vector<Drop> drops;
    std::function<void()> onApp;
};

// The grid of the tests: column 0 is the name column, every data row has a stock.
class InputGrid : public CZqGridCtrl {
public:
    InputGrid(int rows, int cols) : CZqGridCtrl(rows, cols, 1, 1)
    {
        static const int ids[] = {10047, 10058, 10048, 10049, 10050, 10051, 10052, 10053};
        for (int col = 0; col < cols; ++col)
            columns.push_back(std::make_unique<ColumnDescriptor>(static_cast<uint16_t>(ids[col % 8])));
    }
    ColumnDescriptor* GetColumnObject(int col) override
    {
        return col >= 0 && col < static_cast<int>(columns.size()) ? columns[static_cast<size_t>(col)].get() : nullptr;
    }
    const StockEntry* GetSelectedStock() override
    {
        if (noStock)
            return nullptr;
        stock.key.type = market;
        stock.key.SetCode("600000");
        return &stock;
    }
    CWnd* GetOwnerFrame() override { return frame; }
    CString GetDisplayMode() override { return displayMode; }
    void SetDisplayMode(LPCSTR mode) override { displayMode = mode; }
    void OnVisibleRowsChanged(int, int) override { ++visibleRowRequests; }
    BOOL CanDragOut() override { return TRUE; }
    BOOL MoveRow(int from, int to) override
    {
        rowMoves.push_back({from, to});
        return TRUE;
    }

    std::vector<std::unique_ptr<ColumnDescriptor>> columns;
    StockEntry stock;
    MarketType market = 0x1101;
    bool noStock = false;
    CWnd* frame = nullptr;
    CString displayMode = "股票";
    int visibleRowRequests = 0;
    std::vector<std::pair<int, int>> rowMoves;
};

// Runs what was posted until the queue is empty.
inline void PumpPosted()
{
    MSG msg;
    for (int round = 0; round < 3; ++round) {
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(1);
    }
}

// Holds Shift and Ctrl down (or up) for the keys that the grid reads from the key state.
inline void SetModifierKeys(bool shift, bool control)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = control ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

// Whether the desktop's active window is one of this process's (other test programs share the desktop).
inline bool ForegroundIsOurs()
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(::GetForegroundWindow(), &process);
    return process == ::GetCurrentProcessId();
}

struct InputGridFixture {
    explicit InputGridFixture(int rows = 31, int cols = 6, uint32_t extraStyle = 0, int rowHeight = 20)
    {
        owner.CreateEx(0, nullptr, "grid owner", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, NULL, NULL);
        grid = new InputGrid(rows, cols);
        grid->SetGridStyle(grid->GetGridStyle() | extraStyle);
        grid->frame = &owner;
        grid->Create(RECT{0, 0, 600, 440}, &owner, kInputGridId);
        grid->SetRowHeights(rowHeight, 1, rows - 1);
        grid->SetRowHeight(0, 25);
        for (int col = 0; col < cols; ++col)
            grid->SetColumnWidth(col, 80);
        char text[32];
        for (int row = 1; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                wsprintfA(text, "r%dc%d", row, col);
                grid->SetCellText(row, col, text);
            }
        grid->ResetScrollBars();
        ::SetForegroundWindow(owner.m_hWnd);
        grid->SetFocus();
        SetModifierKeys(false, false);
    }
    ~InputGridFixture()
    {
        SetModifierKeys(false, false);
        if (owner.m_hWnd != NULL)
            owner.DestroyWindow();  // the grid deletes itself with its window
    }

    // The centre of a cell, in the grid's client coordinates.
    POINT CellPoint(int row, int col) const
    {
        RECT rect = {};
        grid->GetCellRect(row, col, &rect);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    RECT CellRect(int row, int col) const
    {
        RECT rect = {};
        grid->GetCellRect(row, col, &rect);
        return rect;
    }
    void Send(UINT message, WPARAM flags, POINT point) const
    {
        grid->SendMessage(message, flags, MAKELPARAM(point.x, point.y));
    }
    void Post(UINT message, WPARAM flags, POINT point) const
    {
        grid->PostMessage(message, flags, MAKELPARAM(point.x, point.y));
    }
    void Click(int row, int col, WPARAM flags = 0) const
    {
        const POINT point = CellPoint(row, col);
        Send(WM_LBUTTONDOWN, flags | MK_LBUTTON, point);
        Send(WM_LBUTTONUP, flags, point);
    }
    // Presses the left button at from, moves to to and lets go there.
    void Drag(POINT from, POINT to) const
    {
        Send(WM_MOUSEMOVE, 0, from);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, from);
        Send(WM_MOUSEMOVE, MK_LBUTTON, to);
        Send(WM_LBUTTONUP, 0, to);
    }
    void Key(UINT key) const { grid->SendMessage(WM_KEYDOWN, key, 1); }
    HWND Edit() const { return ::GetDlgItem(grid->m_hWnd, kInPlaceEditId); }

    RecordingWnd owner;
    InputGrid* grid = nullptr;
};

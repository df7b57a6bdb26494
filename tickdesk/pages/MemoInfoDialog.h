// The single memo window beside the pages, shown for a stock. The information pages make the
// window (they set the maker); until one is set no window is shown.
#pragma once
#include <cstdint>
#include <functional>

class CWnd;
struct StockKey;

struct MemoWindowMaker {
    // Makes the window once, with the parent, the address of the global that holds it (it
    // clears it when it is destroyed), the stock and the value; null on failure.
    std::function<CWnd*(CWnd* pParent, CWnd** ppHolder, const StockKey* key, int32_t value)> create;
    // Gives the window a stock and value.
    std::function<void(CWnd* pWnd, const StockKey* key, int32_t value)> setStock;
    // Takes a text as a new memo of the window's stock.
    std::function<void(CWnd* pWnd, const char* text)> addMemo;
};
MemoWindowMaker SetMemoWindowMaker(MemoWindowMaker maker);

// Shows the memo window for the stock: hidden when the low byte of hide is non-zero, else
// restored when minimised or shown. The window, or null when none can be made.
CWnd* ShowMemoInfoDialog(CWnd* pParent, const StockKey* key, int32_t value, int hide);
// Hands the text to the shown window as a new memo; false without a window, a text or a
// maker that takes memos.
bool AddMemoToInfoDialog(const char* text);
// The window while it exists.
CWnd* GetMemoInfoDialog();

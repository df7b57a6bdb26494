// The record a page takes with its stock-drop message (WM_USER + 101): the kind (13: overlay
// the security on the page's chart), the table or page it comes from, the security. It
// carries addresses, so it goes only with an in-process send.
#pragma once
#include <cstdint>

class CWnd;
class StockEntry;

struct PageStockDrop {
    int32_t kind;
    CWnd* table;
    const StockEntry* stock;
};

// The title strip of a page view as the views see it: the shell makes the strip (its class
// lives above the views) through the factory it sets here.
#pragma once
#include <windows.h>
#include <memory>

class CWnd;
struct StockKey;

class PageTitleStrip {
public:
    virtual ~PageTitleStrip() = default;
    virtual CWnd* GetStripWindow() = 0;
    // "%s[%s]-%s" with the security's name and code; the text alone without one.
    virtual void SetTitle(LPCSTR lpszText, const StockKey* pStock) = 0;
    virtual void SetItemText(UINT nID, LPCSTR lpszText) = 0;
};

// Makes the strip from the dialog template as a child of the owner; null without a factory.
using PageTitleStripFactory = std::unique_ptr<PageTitleStrip> (*)(CWnd* pOwner, UINT nTemplate, WORD wStyle);
void SetPageTitleStripFactory(PageTitleStripFactory factory);
std::unique_ptr<PageTitleStrip> CreatePageTitleStrip(CWnd* pOwner, UINT nTemplate, WORD wStyle);
// The strip across the top of a page and the table filling the rest (the whole page without a
// strip).
void LayOutUnderTitleStrip(PageTitleStrip* pStrip, CWnd* pTable, int cx, int cy);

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

// A page with a caption bar over its table window: the table window puts the captions of the
// grids it makes there. Null while the page has no bar.
class PageTitleBarOwner {
public:
    virtual PageTitleStrip* GetTitleBar() = 0;

protected:
    ~PageTitleBarOwner() = default;
};
// The owner of a table window's caption bar: the window's parent page, when it has one.
PageTitleBarOwner* TitleBarOwnerOf(CWnd* pTableWindow);

// Makes the strip from the dialog template as a child of the owner; null without a factory.
using PageTitleStripFactory = std::unique_ptr<PageTitleStrip> (*)(CWnd* pOwner, UINT nTemplate, WORD wStyle);
void SetPageTitleStripFactory(PageTitleStripFactory factory);
std::unique_ptr<PageTitleStrip> CreatePageTitleStrip(CWnd* pOwner, UINT nTemplate, WORD wStyle);
// Puts the strip across the top of the page's rectangle; the rest of it, for the table window
// (the whole rectangle without a strip).
RECT PlaceTitleStripOnTop(PageTitleStrip* pStrip, const RECT& page);

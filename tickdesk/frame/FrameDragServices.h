// What the frame's drag and keyboard codes ask of the pages, the shell and the subsystems
// above the frame. Each has a default that works on the landed pages; tests put stand-ins in
// place. The information side's operations are seams until that side comes.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include "platform/classlib/String.h"

class CWnd;
class CViewCutPage;
class CZqChildFrame;
class StockEntry;
struct ChartOpenRequest;

class FrameDragServices {
public:
    virtual ~FrameDragServices() = default;
    // The shell's default action on an address (only http: and https: reach it).
    virtual void OpenLinkInShell(LPCSTR lpszUrl);
    // An information view opens the address (with or without its address bar).
    virtual void OpenUrlInView(CWnd* pView, LPCSTR lpszUrl, BOOL bAddressBar);
    // The information mode of a page that opens as an information page (1) or as the online
    // stock-profile page (2); pages other than the information view have none.
    virtual void SetInfoMode(CViewCutPage* pPage, int nMode);
    // The security's chart page; the frame that shows it, null when none took it.
    virtual CZqChildFrame* OpenStockAnalysisPage(const StockEntry* pStock);
    // The page frame of a page type, opened when none is open; null when it cannot be.
    virtual CZqChildFrame* FindPageFrame(int nPageType);
    // The page frame of a page definition's id (a named page), opened anew.
    virtual CZqChildFrame* OpenPageOfId(int nPageId);
    // The pane host operations of a page: the report opening (open type 130), the dragged
    // item's page and the multi-chart page, the chart kind.
    virtual void OpenReport(CViewCutPage* pPage, const ChartOpenRequest& request);
    virtual void OpenItem(CViewCutPage* pPage, const void* pItem, int nCommand);
    virtual void OpenMultiChart(CViewCutPage* pPage, const void* pItem);
    virtual int GetChartKind(CViewCutPage* pPage);
    // The page's technical analysis of its security (the pages' pane-host operation), and
    // the formula manager of the formula library for the frame.
    virtual void OpenTechAnalysis(CViewCutPage* pPage);
    virtual void OpenFormulaManager(CZqChildFrame* pFrame);
    // The broker-seat list and the named lists of the tools and the information side.
    virtual int ShowBrokerSeat(CZqChildFrame* pFrame, LPCSTR lpszText);
    virtual void ShowMessageText(LPCSTR lpszText);
};

FrameDragServices& GetFrameDragServices();
// Puts other services in place; the previous ones come back (null: the defaults).
std::unique_ptr<FrameDragServices> ReplaceFrameDragServices(std::unique_ptr<FrameDragServices> services);

// The information page opens on the stock (open type 80, sub-type 96) in an information mode
// (FrameDragServices::SetInfoMode); without a stock only the mode is set.
void ShowStockOnInfoPage(CViewCutPage* pPage, const StockEntry* pStock, int nMode);

// The multi-period switch of command 30062: while it is off the command does not ask for
// the period.
void SetMultiPeriodDialogOff(bool bOff);
bool IsMultiPeriodDialogOff();

// Only web addresses go to the shell: "http:" or "https:" (any case).
bool IsWebAddress(LPCSTR lpszUrl);

// A drag record's text, read within its 256 bytes whatever the sender wrote.
struct DragStockInfo;
CString DragRecordText(const DragStockInfo* pRecord);
// By class name, so that classes of other folders (and those still to come) can be told.
class CObject;
bool IsViewOfClass(const CObject* pObject, LPCSTR lpszName);

// The page frame of a page type through the page templates' opener (null without one).
CZqChildFrame* OpenPageFrameOfType(int nPageType);

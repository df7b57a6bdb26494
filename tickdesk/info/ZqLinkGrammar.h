// The command links of the system's own HTML pages: the command word and values of a link
// address, the ampersand command links that open charts, reports, page files and addresses,
// and which documents may run them at all.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

struct ChartOpenRequest;
struct StockKey;

// The first piece's query without its last character ("VelAddUsrCommand=" for the add-account
// form); empty unless a non-empty second "&" piece follows.
CString GetLinkCommandWord(LPCSTR lpszAddress);
// The text after the last separator ('-': the last "?", else the last "/") when it begins
// with the key (any case), without the key; the whole tail for an empty key.
CString GetLinkValue(LPCSTR lpszAddress, LPCSTR lpszKey, char separator);

// What an ampersand command link asks of the program.
class LinkCommandHost {
public:
    virtual ~LinkCommandHost() = default;
    virtual bool HasActiveFrame() = 0;
    // The active page of the default page frame opens the request; FALSE without one.
    virtual BOOL OpenOnDefaultPage(const ChartOpenRequest& request) = 0;
    // The report page (26201) opens the request; FALSE without one.
    virtual BOOL OpenOnReportPage(const ChartOpenRequest& request) = 0;
    virtual void OpenPageFile(LPCSTR lpszName) = 0;
    // "Compile Drag Data" 4115 to the active page frame with a record of that kind and text.
    virtual void SendLinkToFrame(int nKind, LPCSTR lpszAddress) = 0;
    virtual CString GetProgramFolder() = 0;
    // The select-stock dialog in that mode (0x0800 a stock, 0x1000 a category) fills the
    // request; false unless it ended with OK.
    virtual bool PickStock(WORD nMode, ChartOpenRequest& request) = 0;
    // The outer page of the multi-chart page's (30066) active page opens the request; FALSE
    // without one.
    virtual BOOL OpenOnMultiChartPage(const ChartOpenRequest& request) = 0;
    // The stock a code text names; false when none does.
    virtual bool FindStockByText(LPCSTR lpszText, StockKey& key) { return false; }
};

// Runs an ampersand command link (three pieces or more); TRUE when it was one and was carried
// out. The cancel flag is set once the link has three pieces.
BOOL ExecLinkCommand(LinkCommandHost& host, LPCSTR lpszAddress, BOOL* pbCancel);

// Runs a menu page's chart link "type;argument"; TRUE when a page opened it, and the request
// it opened goes to *pOpened.
BOOL OpenPageLink(LinkCommandHost& host, LPCSTR lpszLink, ChartOpenRequest* pOpened);

// Whether links of the document at that address may run program commands: a navigation the
// program asks for (empty origin), a page of SelfMenu\, a skin folder Face\<n>\,
// Setting\default.htm, or an HTML resource of the program file.
bool IsOwnPageOrigin(LPCSTR lpszOrigin, LPCSTR lpszProgramFolder);
// Whether the address holds anything the link filter would act on rather than navigate.
bool IsCommandLink(LPCSTR lpszAddress);

// What a report table asks of the page frames and pages around it. Those live in folders
// above the grid, which put their own services in place; without them a table opens no
// page and finds no frame.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/String.h"

class CStringArray;
class CWnd;
class CZqGridTable;
class StockEntry;

// Flags of a double click that came from a key.
constexpr int kDoubleClickFromEnter = 13;
constexpr int kDoubleClickFromF5 = 116;

class GridPageServices {
public:
    virtual ~GridPageServices() = default;
    // The page frame of a page type (-1: the current page's), activated when asked; null
    // when there is none.
    virtual CWnd* FindPageFrame(int pageType, BOOL activate);
    // The active view of a page frame; null when it has none.
    virtual CWnd* GetFrameActiveView(CWnd* frame);
    // An operation of a page's pane host with its argument; 0 when the page has none.
    virtual int PaneHostOperation(CWnd* page, int operation, int argument);
    // The stock a page shows; null when it shows none.
    virtual const StockEntry* GetPageStock(CWnd* page);
    // The split view owning a host page switches its unit zoom.
    virtual void ToggleUnitZoom(CWnd* page);
    // Opens (or activates) the chart page of the stock with the table's stocks to step
    // through; 1 when a page took the stock.
    virtual int OpenStockAnalysisPage(const StockEntry* stock, CZqGridTable* table, CWnd* ownerPage, int flags);
    // --- block pages: the table's owner page, when it is a block page, takes the table's
    // current stock with the flag; 1 when it was one.
    virtual int NotifyBlockPage(CWnd* ownerPage, const StockEntry* stock, int flag);
};

GridPageServices& GetGridPageServices();
// Puts other services in place; the previous ones come back (null: the neutral ones).
std::unique_ptr<GridPageServices> ReplaceGridPageServices(std::unique_ptr<GridPageServices> services);

// The column templates of the report tabs (the template files' loader sets them).
class GridTemplateSource {
public:
    virtual ~GridTemplateSource() = default;
    // The template names; their number.
    virtual int LoadTemplateNames(CStringArray& names);
    // The column-id list text of a template; its number of columns (< 1: no such template).
    virtual int LoadTemplateByName(LPCSTR name, CString* columns);
};

GridTemplateSource& GetGridTemplateSource();
std::unique_ptr<GridTemplateSource> ReplaceGridTemplateSource(std::unique_ptr<GridTemplateSource> source);

// A table column as the column-format dialog lists it (in-process; the dialog keeps none).
struct GridColumnEntry {
    CString name;
    uint16_t id = 0;
};

// The settings dialogs the table's field (27442) and column-format (27443) commands open,
// put in place by the settings dialogs. Without them the commands change nothing.
struct GridSettingsDialogs {
    // The display-fields dialog for the page frame (may be null) with the table's field
    // group (group) chosen; IDOK when confirmed, with the field group it saved in group
    // (empty when it saved none).
    INT_PTR (*runFields)(CWnd* frame, CString& group) = nullptr;
    // The column-format dialog over the table's columns with the named one selected.
    INT_PTR (*runColumnFormat)(CWnd* parent, const std::vector<GridColumnEntry>& columns, LPCSTR field) = nullptr;
};
const GridSettingsDialogs& GetGridSettingsDialogs();
void SetGridSettingsDialogs(const GridSettingsDialogs& dialogs);

// The dialogs the page's report and export commands show, put in place by their owners (a
// dialog built above this folder, or a test's double). Without one the command ends as if the
// dialog was cancelled.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"

class CCutTechAnalysis;
class CWnd;
class CZqMinuteFigure;
class CZqView;
class StockEntry;
struct StockKey;

// "大单...": the one big-order window, made or shown again, with the page's stock as its list's
// hint; null when none could be made.
constexpr UINT kMassDataCommand = 28408;
using MassDataDialog = CWnd* (*)(CWnd* pParent, const StockKey* stock);
void SetMassDataDialog(MassDataDialog dialog);
CWnd* RunMassDataDialog(CWnd* pParent, const StockKey* stock);

// The add-to-block dialog in mode 8 (user blocks) or 4 (system blocks): its result, 2 when a
// block was chosen.
using AddToBlockDialog = int (*)(CWnd* pParent, int nMode);
void SetAddToBlockDialog(AddToBlockDialog dialog);
int RunAddToBlockDialog(CWnd* pParent, int nMode);

// The export dialog with its option word: IDOK with the path and the export kind chosen.
using DataOutputDialog = int (*)(CWnd* pParent, int nOption, CString& path, int& kind);
void SetDataOutputDialog(DataOutputDialog dialog);
int RunDataOutputDialog(CWnd* pParent, int nOption, CString& path, int& kind);

// The report-tab manager of a tab strip: table mode edits the table's own lines, group mode
// the group of the category's display name; IDOK with the edited lines back in table mode.
using ReportTabManagerDialog = int (*)(CWnd* pParent, bool bTableMode, CStringArray& lines, const CString& group);
void SetReportTabManagerDialog(ReportTabManagerDialog dialog);
int RunReportTabManagerDialog(CWnd* pParent, bool bTableMode, CStringArray& lines, const CString& group);

// The drawn-line property sheet "属性" of a page view on the line's property items (ended by a
// null pointer): the pen and levels edited and handed back to the line. The host's answer, 0.
using LinePropertiesDialog = int (*)(CWnd* pParent, CZqView* pHost, void* items);
void SetLinePropertiesDialog(LinePropertiesDialog dialog);
int RunLinePropertiesDialog(CWnd* pParent, CZqView* pHost, void* items);

// The K-line data maintenance window "数据维护" for a pane, made modeless; the window keeps
// itself in *ppOwner while it lives. Null when it could not be made.
using DataMaintainDialog = CWnd* (*)(CCutTechAnalysis* pPane, CWnd* pParent, CWnd** ppOwner);
void SetDataMaintainDialog(DataMaintainDialog dialog);
CWnd* RunDataMaintainDialog(CCutTechAnalysis* pPane, CWnd* pParent, CWnd** ppOwner);

// The ex-rights and finance data manager "财务/除权数据" for a stock: with nMode's low byte 1
// modal in mode 1, else the one modeless "高级复权" in that mode. Its result (IDCANCEL without
// one).
using ExRightManagerDialog = int (*)(CWnd* pParent, int nMode, const StockEntry* pStock);
void SetExRightManagerDialog(ExRightManagerDialog dialog);
int RunExRightManagerDialog(CWnd* pParent, int nMode, const StockEntry* pStock);

// The drawn-lines list "画线列表" of a figure, modal over the page view; its result (IDCANCEL
// without one).
using DrawLineListDialog = int (*)(CWnd* pParent, CZqView* pHost, CZqMinuteFigure* pFigure);
void SetDrawLineListDialog(DrawLineListDialog dialog);
int RunDrawLineListDialog(CWnd* pParent, CZqView* pHost, CZqMinuteFigure* pFigure);

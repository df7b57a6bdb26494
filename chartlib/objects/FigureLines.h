// CFigureLines: the lines the user draws on a figure, kept in the figure's list: the tool
// factory, hit tests and selection, the line commands and keys, and the ".dawline" file of
// the K-line pane's main figure.
#pragma once
#include <windows.h>
#include "chartlib/objects/ZqMinuteFigure.h"

class CArchive;
class CCutBase;
class CDrawLineBase;
class StockEntry;

// The handle code that tells the page view that a line takes the next mouse moves.
constexpr int kLineDragCode = -32000;
// The id of the K-line pane's main figure, whose lines are kept per security.
constexpr int32_t kMainKLineFigureId = 0x20000;
constexpr int kLineListCommand = 30311;

class CFigureLines {
public:
    explicit CFigureLines(CZqMinuteFigure& figure) : m_figure(figure) {}

    // A new line of the tool's class (its type id and name set), or null for a command that
    // is no tool of this figure.
    static CDrawLineBase* CreateLine(int command, const RECT& rect, CZqMinuteFigure* figure);
    // The tool's name, initial rectangle at a click and first handle dragged; false for a
    // command that is no tool.
    static bool ToolOf(int command, LPCSTR* name, RECT* rect, int x, int y, int* handle);

    CZqDrawObj* HitTestLines(POINT point, CZqView* pHost);
    int HitTestHandles(int x, int y, CZqView* pHost, int click, int extra);
    int SelectLine(CZqDrawObj* line, CZqView* pHost, int code, int force);
    int DuplicateLine(CZqDrawObj* line, CZqView* pHost);
    int LineCommand(CZqView* pHost, int code, int force);
    int OnKeyDown(UINT key, UINT b, UINT c, CZqView* pHost);
    HCURSOR GetHandleCursor(int code) const;
    int MoveHandleTo(int code, int x, int y, CZqView* pHost);
    int AfterHitTest(int code, CZqView* pHost);
    int IsSelectedLine(const CZqDrawObj* line) const;
    void DeselectIfOutside(int x, int y);
    int IsOnSelectedLine(int x, int y) const;
    // The lines only: count, then type id and record of each. Loading stops with an archive
    // exception at a type that no tool has, keeping the lines read before it.
    void Serialize(CArchive& ar);
    // Saves or loads the lines of the main figure for the security; 0 for another figure, no
    // security or a code that is not a plain file name.
    int SaveLoadDrawLines(const StockEntry* stock, BOOL save);
    static CString DrawLineFilePath(const StockEntry* stock);
    // Deletes every line and empties the selection.
    void DeleteAll();
    int Count() const { return static_cast<int>(m_figure.lines.GetCount()); }

private:
    void Redraw(CZqView* pHost);
    void Append(CDrawLineBase* line, CZqView* pHost);

    CZqMinuteFigure& m_figure;
};

// The pane's share of the line commands: offered to its visible figures; delete-all (code 3)
// goes to every one, the others stop at the first that takes them.
int OfferLineCommand(CCutBase* pane, int code, int force);
// 30316 saves the lines of the K-line pane's main figure for the current stock; with
// reload (30317) they are deleted and read again from the file.
int SaveOrReloadMainFigureLines(CZqView* pHost, bool reload);

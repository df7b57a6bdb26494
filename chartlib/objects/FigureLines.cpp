/*
 * Handles everything done to the lines a user draws on a figure. A click either selects an
 * existing line or creates one from the active tool; both store the line and its handle in the
 * figure and return kLineDragCode, which later cursor, move and release calls must pass back. The
 * helper object holds no state beyond the figure reference, so it can be made for a single call.
 * Lines sit in the figure's list in drawing order, and the same records serve both the file and
 * duplication.
 */
#include "chartlib/objects/FigureLines.h"
#include <algorithm>
#include <memory>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DrawGannLines.h"
#include "chartlib/objects/DrawLevelLines.h"
#include "chartlib/objects/DrawLineBase.h"
#include "chartlib/objects/DrawParallelLines.h"
#include "chartlib/objects/DrawRegressionLine.h"
#include "chartlib/objects/DrawShapeTools.h"
#include "chartlib/objects/DrawTextBox.h"
#include "chartlib/objects/DrawTimeLines.h"
#include "chartlib/objects/DrawTrendLine.h"
#include "chartlib/objects/ObjectFile.h"
#include "chartlib/objects/ZqView.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/MemFile.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int kMouseStateHolding = 512;

// Ties a menu command to a name, the size of the first rectangle and the handle that follows the
// mouse right after the click. The text tool clicked at 50,60 starts as 50,60,150,80.
struct ToolEntry {
    int command;
    const char* name;
    int width, height;
    int handle;
};

// The tools of the drawing-tool menu in command order.
constexpr ToolEntry kTools[] = {
    {30292, "阻速线", 100, 100, 2},   {30293, "上下甘线", 100, 100, 2}, {30294, "线段", 100, 100, 2},
    {30295, "直线", 100, 100, 2},     {30296, "平行线", 100, 100, 2},   {30297, "黄金分割线", 100, 100, 2},
    {30298, "波段线", 100, 100, 2},   {30299, "百分比线", 100, 100, 2}, {30300, "线性回归", 100, 100, 2},
    {30301, "线性回归带", 100, 100, 2}, {30302, "回归通道", 100, 100, 2}, {30303, "周期线", 100, 100, 2},
    {30304, "费波拉契线", 100, 100, 2}, {30305, "矩形", 100, 100, 5},   {30306, "圆弧", 100, 100, 2},
    {30307, "圆弧", 100, 100, 2},     {30308, "文本", 100, 20, 5},      {30309, "向上箭头", 12, 18, 5},
    {30310, "向下箭头", 12, 18, 5},
};

// Must cover the same commands as kTools, since CreateLine looks there first. Both arrow commands
// share one class, which is told the command to tell them apart.
CDrawLineBase* NewTool(int command, const RECT& rect, CZqMinuteFigure* figure)
{
    switch (command) {
    case 30292: return new CDrawSpeedLines(rect, figure);
    case 30293: return new CDrawGannLines(rect, figure);
    case 30294: return new CDrawTrendLine(rect, figure);
    case 30295: return new CDrawStraightLine(rect, figure);
    case 30296: return new CDrawParallelLines(rect, figure);
    case 30297: return new CDrawGoldenLines(rect, figure);
    case 30298: return new CDrawBandLines(rect, figure);
    case 30299: return new CDrawPercentLines(rect, figure);
    case 30300: return new CDrawRegressionLine(rect, figure);
    case 30301: return new CDrawRegressionBand(rect, figure);
    case 30302: return new CDrawRegressionChannel(rect, figure);
    case 30303: return new CDrawCycleLines(rect, figure);
    case 30304: return new CDrawFibonacciLines(rect, figure);
    case 30305: return new CDrawRectangle(rect, figure);
    case 30306: return new CDrawArc(rect, figure);
    case 30307: return new CDrawHalfArcs(rect, figure);
    case 30308: return new CDrawTextBox(rect, figure);
    case 30309:
    case 30310: return new CDrawArrow(rect, figure, command);
    default: return nullptr;
    }
}

// Gives null for a null object or one of another class, so callers can use it as a filter.
CDrawLineBase* AsLine(CZqDrawObj* object) { return dynamic_cast<CDrawLineBase*>(object); }

void DeleteLine(CZqDrawObj* line)
{
    if (line != nullptr)
        line->Release();
}

// The point lies in the line's rectangle, edges included.
bool InLineRect(const CZqDrawObj& line, int x, int y)
{
    // A line dragged up or to the left can have its edges swapped, hence the min and max on each
    // axis.
    RECT r{};
    line.GetRect(&r);
    return x >= std::min(r.left, r.right) && x <= std::max(r.left, r.right) && y >= std::min(r.top, r.bottom) &&
           y <= std::max(r.top, r.bottom);
}

}  // namespace

// Each output is optional, and none is written when the command is unknown.
bool CFigureLines::ToolOf(int command, LPCSTR* name, RECT* rect, int x, int y, int* handle)
{
    for (const ToolEntry& tool : kTools) {
        if (tool.command != command)
            continue;
        if (name != nullptr)
            *name = tool.name;
        if (rect != nullptr)
            *rect = RECT{x, y, x + tool.width, y + tool.height};
        if (handle != nullptr)
            *handle = tool.handle;
        return true;
    }
    return false;
}

// The new line belongs to the caller and is in no list until Append puts it there.
CDrawLineBase* CFigureLines::CreateLine(int command, const RECT& rect, CZqMinuteFigure* figure)
{
    LPCSTR name = nullptr;
    if (!ToolOf(command, &name, nullptr, 0, 0, nullptr))
        return nullptr;
    CDrawLineBase* line = NewTool(command, rect, figure);
    if (line == nullptr)
        return nullptr;
    line->typeId = command;
    line->SetName(name);
    return line;
}

void CFigureLines::Redraw(CZqView* pHost)
{
    if (pHost == nullptr)
        return;
    m_figure.repaintRect = m_figure.bounds;
    pHost->RedrawObject(&m_figure);
}

// The tail is the top of the drawing order, so a new line covers the older ones.
void CFigureLines::Append(CDrawLineBase* line, CZqView* pHost)
{
    line->SetHost(pHost);
    line->SetFigure(&m_figure);
    m_figure.lines.AddTail(line);
}

CZqDrawObj* CFigureLines::HitTestLines(POINT point, CZqView* pHost)
{
    // Walks from the tail so that the topmost line wins. The handle hit is stored for the drag
    // that may follow; on a miss the old value stays.
    for (POSITION pos = m_figure.lines.GetTailPosition(); pos != NULL;) {
        auto* line = static_cast<CZqDrawObj*>(m_figure.lines.GetPrev(pos));
        const int hit = line->HitTestHandles(point.x, point.y, pHost, 1, 0);
        if (hit != 0) {
            m_figure.hitHandle = hit;
            return line;
        }
    }
    return nullptr;
}

// Returns kLineDragCode when a line takes the mouse, the bar number plus one for a click beside
// the lines, -1 for panning and 0 for nothing. With no tool active a click selects, while a plain
// mouse move only tests the line already selected.
int CFigureLines::HitTestHandles(int x, int y, CZqView* pHost, int click, int extra)
{
    if (pHost == nullptr)
        return 0;
    const int tool = pHost->drawTool;
    if (tool == kZqMouseNone) {
        if (click != 0) {
            // In the holding state the selection is left as it is: a selected line keeps the mouse
            // even if the point is not on it.
            if (pHost->mouseState != kMouseStateHolding) {
                if (m_figure.selectedLine != nullptr) {
                    m_figure.selectedLine = nullptr;
                    Redraw(pHost);
                }
                m_figure.selectedLine = HitTestLines(POINT{x, y}, pHost);
                if (m_figure.selectedLine != nullptr) {
                    Redraw(pHost);
                    return kLineDragCode;
                }
            } else if (m_figure.selectedLine != nullptr) {
                return kLineDragCode;
            }
            // The shift by one keeps bar 0 apart from the result 0, which means no hit.
            return m_figure.PointToBar(x, y, 1) + 1;
        }
        if (m_figure.selectedLine != nullptr) {
            // The handle under the mouse is stored even when it is 0, since GetHandleCursor picks
            // the cursor from it.
            m_figure.hitHandle = m_figure.selectedLine->HitTestHandles(x, y, pHost, 0, extra);
            if (m_figure.hitHandle != 0) {
                Redraw(pHost);
                return kLineDragCode;
            }
        }
        return 0;
    }
    if (click == 0)
        return 0;
    if (tool == kZqMousePan) {
        m_figure.TrackDrag(0, x, y, nullptr);
        return -1;
    }
    // Any other tool value is taken as a drawing command: the line is created at the point,
    // selected and at once put into a drag.
    RECT rect{};
    int handle = 0;
    CDrawLineBase* line = nullptr;
    if (ToolOf(tool, nullptr, &rect, x, y, &handle))
        line = CreateLine(tool, rect, &m_figure);
    if (line == nullptr) {
        m_figure.hitHandle = 0;
        return 0;
    }
    // The following MoveHandleTo calls drag this handle, so the user sizes or places the line in
    // the same gesture that created it.
    m_figure.hitHandle = handle;
    Append(line, pHost);
    if (m_figure.selectedLine != nullptr)
        Redraw(pHost);
    m_figure.selectedLine = line;
    // Replaces the tool command, so that the next click does not create a second line.
    pHost->drawTool = kZqDragState;
    return kLineDragCode;
}

// The line is taken as given, without a check that it is in this figure's list. The command then
// acts on it as the new selection.
int CFigureLines::SelectLine(CZqDrawObj* line, CZqView* pHost, int code, int force)
{
    if (line == nullptr)
        return 0;
    if (m_figure.selectedLine != nullptr)
        Redraw(pHost);
    m_figure.selectedLine = line;
    Redraw(pHost);
    return LineCommand(pHost, code, force);
}

int CFigureLines::DuplicateLine(CZqDrawObj* object, CZqView* pHost)
{
    CDrawLineBase* source = AsLine(object);
    if (source == nullptr)
        return 0;
    // Owned here until it is appended, so every early return frees it.
    std::unique_ptr<CDrawLineBase> copy(CreateLine(source->typeId, RECT{}, &m_figure));
    if (copy == nullptr)
        return 0;
    // A clone of the fields through the record: the copy owns its own strings and pen and
    // keeps its own id.
    const int32_t ownId = copy->id;
    // The class library throws exceptions as pointers, which the handler must free with Delete.
    try {
        CMemFile memory;
        {
            // Closing the archive flushes its buffer into the memory file. That must happen before
            // the file is rewound and read.
            CArchive out(&memory, CArchive::store);
            source->Serialize(out);
            out.Close();
        }
        memory.SeekToBegin();
        CArchive in(&memory, CArchive::load);
        copy->Serialize(in);
        in.Close();
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    // Loading the record has overwritten the id with that of the source, so the copy's own is put
    // back.
    copy->id = ownId;
    copy->typeId = source->typeId;
    copy->rawFree = 0;
    copy->SetName(source->GetName());
    CDrawLineBase* line = copy.release();
    Append(line, pHost);
    m_figure.selectedLine = line;
    Redraw(pHost);
    // Shifted by 10 pixels each way, so that the copy does not hide the source: 20,30,120,130
    // becomes 30,40,130,140.
    RECT moved = source->PixelRect();
    ::OffsetRect(&moved, 10, 10);
    line->SetBounds(&moved, pHost);
    return 1;
}

void CFigureLines::DeleteAll()
{
    // GetNext moves the position on before the line is released, and the list is emptied only
    // after the walk. The selection is cleared too, as it would point to a released line.
    for (POSITION pos = m_figure.lines.GetHeadPosition(); pos != NULL;)
        DeleteLine(static_cast<CZqDrawObj*>(m_figure.lines.GetNext(pos)));
    m_figure.lines.RemoveAll();
    m_figure.selectedLine = nullptr;
    m_figure.hitHandle = 0;
}

int CFigureLines::LineCommand(CZqView* pHost, int code, int force)
{
    // With force a command gets through without a selection, so the cases below have to cope with
    // a null line themselves. Duplicate and delete then return 0, and case 0 skips the call on the
    // line.
    if (pHost == nullptr || (force == 0 && m_figure.selectedLine == nullptr))
        return 0;
    switch (code) {
    case 0:
        m_figure.repaintRect = m_figure.bounds;
        if (m_figure.selectedLine != nullptr)
            m_figure.selectedLine->AfterHitTest(m_figure.hitHandle, pHost);
        return 1;
    case 1: return DuplicateLine(m_figure.selectedLine, pHost);
    case 2: return OnKeyDown(VK_DELETE, 0, 0, pHost);
    case 3:
        if (m_figure.lines.IsEmpty())
            return 0;
        DeleteAll();
        Redraw(pHost);
        return 1;
    case 4:
        if (m_figure.lines.IsEmpty())
            return 0;
        pHost->ChartCommand(kLineListCommand, reinterpret_cast<LPARAM>(&m_figure));
        return 1;
    // Changes nothing: the result 1 just tells that the checks above were passed.
    case 5: return 1;
    case 6: return Count();
    default: return 0;
    }
}

int CFigureLines::OnKeyDown(UINT key, UINT b, UINT c, CZqView* pHost)
{
    CZqDrawObj* line = m_figure.selectedLine;
    if (line == nullptr || pHost == nullptr)
        return 0;
    // Other keys belong to the selected line itself; a text box, for instance, opens its editor on
    // one.
    if (key != VK_DELETE)
        return line->OnKeyDown(key, b, c, pHost);
    // The line leaves the list and the selection before the repaint is requested and is released
    // last, so that the repaint cannot reach a released object.
    if (POSITION pos = m_figure.lines.Find(line))
        m_figure.lines.RemoveAt(pos);
    m_figure.selectedLine = nullptr;
    m_figure.hitHandle = 0;
    Redraw(pHost);
    DeleteLine(line);
    return 1;
}

// NULL means that no line is concerned and the choice of cursor is left to the caller.
HCURSOR CFigureLines::GetHandleCursor(int code) const
{
    if (code != kLineDragCode || m_figure.selectedLine == nullptr)
        return NULL;
    return m_figure.selectedLine->GetHandleCursor(m_figure.hitHandle);
}

int CFigureLines::MoveHandleTo(int code, int x, int y, CZqView* pHost)
{
    if (code != kLineDragCode || m_figure.selectedLine == nullptr)
        return 0;
    // Keeps the mouse inside the plot during the drag. ClipCursor expects screen coordinates, so
    // the plot rectangle goes from figure to device to screen. Without a host or window the handle
    // still moves, only unconfined.
    if (pHost != nullptr) {
        if (HWND window = pHost->GetHostWindow()) {
            RECT plot{};
            m_figure.GetPlotRect(&plot);
            CRect device(plot);
            pHost->RectToDevice(device);
            ::MapWindowPoints(window, NULL, reinterpret_cast<POINT*>(static_cast<RECT*>(&device)), 2);
            ::ClipCursor(&device);
        }
    }
    m_figure.selectedLine->MoveHandleTo(m_figure.hitHandle, x, y, pHost);
    return 1;
}

int CFigureLines::AfterHitTest(int code, CZqView* pHost)
{
    if (code != kLineDragCode || m_figure.selectedLine == nullptr)
        return 0;
    ::ClipCursor(nullptr);  // the drag is over: the cursor is free again
    // The whole figure is marked for repaint before the line finishes its own work with the handle
    // that was dragged.
    m_figure.repaintRect = m_figure.bounds;
    m_figure.selectedLine->AfterHitTest(m_figure.hitHandle, pHost);
    return 1;
}

int CFigureLines::IsSelectedLine(const CZqDrawObj* line) const
{
    return line != nullptr && m_figure.selectedLine == line ? 1 : 0;
}

// Only the selection is dropped: the line stays in the list, and no repaint is requested here.
void CFigureLines::DeselectIfOutside(int x, int y)
{
    if (m_figure.selectedLine == nullptr)
        return;
    if (!InLineRect(*m_figure.selectedLine, x, y))
        m_figure.selectedLine = nullptr;
}

int CFigureLines::IsOnSelectedLine(int x, int y) const
{
    if (m_figure.selectedLine == nullptr)
        return 0;
    return InLineRect(*m_figure.selectedLine, x, y) ? 1 : 0;
}

void CFigureLines::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Counts in a pass of its own, with the same filter as the writing pass. A skipped object
        // must not be counted, or the loader would look for a record that does not exist.
        LONG count = 0;
        for (POSITION pos = m_figure.lines.GetHeadPosition(); pos != NULL;)
            if (AsLine(static_cast<CZqDrawObj*>(m_figure.lines.GetNext(pos))) != nullptr)
                ++count;
        ar << count;
        for (POSITION pos = m_figure.lines.GetHeadPosition(); pos != NULL;) {
            CDrawLineBase* line = AsLine(static_cast<CZqDrawObj*>(m_figure.lines.GetNext(pos)));
            if (line == nullptr)
                continue;
            // The type goes ahead of the record because the loader has to create the right class
            // before it can read the fields.
            ar << static_cast<LONG>(line->typeId);
            line->Serialize(ar);
        }
        return;
    }
    LONG count = 0;
    ar >> count;
    CZqView* pHost = m_figure.GetHost();
    // Loaded lines are added to those already in the list; a caller that wants to replace them
    // must call DeleteAll first.
    for (LONG i = 0; i < count; ++i) {
        LONG type = 0;
        ar >> type;
        std::unique_ptr<CDrawLineBase> line(CreateLine(type, RECT{}, &m_figure));
        // A record has no length: past a type no tool knows nothing more can be read.
        if (line == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass);
        // If reading throws, the unfinished line is freed by its owner and never enters the list.
        line->Serialize(ar);
        // The type read ahead of the record is set again, so it prevails over anything the record
        // put there.
        line->typeId = type;
        CDrawLineBase* loaded = line.release();
        Append(loaded, pHost);
        // Pixels from the anchors only: the anchors stay exactly as they were stored.
        loaded->RefreshPixels();
        Redraw(pHost);
    }
}

CString CFigureLines::DrawLineFilePath(const StockEntry* stock)
{
    if (stock == nullptr)
        return CString();
    const CString code = stock->GetCode();
    // The code becomes part of a path, so one that is not a plain file name gives an empty path,
    // and nothing is saved or loaded. A code of 600000 gives a file named 600000.dawline.
    if (code.IsEmpty() || !IsPlainFileName(code))
        return CString();
    return GetFolderPath(kFolderSaveDrawInfo, 0) + code + ".dawline";
}

int CFigureLines::SaveLoadDrawLines(const StockEntry* stock, BOOL save)
{
    if (m_figure.id != kMainKLineFigureId)
        return 0;
    const CString path = DrawLineFilePath(stock);
    if (path.IsEmpty())
        return 0;
    // The last argument means loading, the opposite of save.
    return SaveLoadObjectFile(&m_figure, path, save ? FALSE : TRUE);
}

int OfferLineCommand(CCutBase* pane, int code, int force)
{
    if (pane == nullptr)
        return 0;
    int result = 0;
    // Entries that are not minute figures, or are hidden, are passed over.
    for (INT_PTR i = 0; i < pane->figures.GetSize(); ++i) {
        auto* figure = dynamic_cast<CZqMinuteFigure*>(static_cast<CZqBase*>(pane->figures.GetAt(i)));
        if (figure == nullptr || figure->IsVisible() == 0)
            continue;
        const int r = figure->OnPaneCommand(0, code, force);
        // Delete-all carries on through all figures and merges their results: 0 from one and 1
        // from the next give 1.
        if (r != 0 && code != 3)
            return r;
        result |= r;
    }
    return result;
}

int SaveOrReloadMainFigureLines(CZqView* pHost, bool reload)
{
    if (pHost == nullptr)
        return 0;
    CCutBase* pane = pHost->GetKLinePane(4);
    if (pane == nullptr)
        return 0;
    for (INT_PTR i = 0; i < pane->figures.GetSize(); ++i) {
        auto* figure = dynamic_cast<CZqMinuteFigure*>(static_cast<CZqBase*>(pane->figures.GetAt(i)));
        if (figure == nullptr || figure->id != kMainKLineFigureId)
            continue;
        // A short-lived helper is enough, because the lines and the selection live in the figure.
        CFigureLines lines(*figure);
        StockEntry* stock = pHost->GetCurrentStock();
        if (!reload)
            return lines.SaveLoadDrawLines(stock, TRUE);
        // Loading appends, so without this step a reload would show each stored line twice. Lines
        // not saved before are lost here.
        lines.DeleteAll();
        const int loaded = lines.SaveLoadDrawLines(stock, FALSE);
        // Repainted whatever the load returned, since the old lines are gone in either case.
        figure->repaintRect = figure->bounds;
        pHost->RedrawObject(figure);
        return loaded;
    }
    return 0;
}

// The K-line pane's own keys: the cross-hair cursor bar by bar or by quarter screens, Enter on
// the typed text or on a past day, Esc, Delete and the indicator keys; the cursor placement,
// the bar under the mouse and the time label's text.
#include <algorithm>
#include "platform/classlib/KeyState.h"
#include <cstdlib>
#include <ctime>
#include "chartlib/indicators/FormulaValueText.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqMinuteFigure.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/ChartDragRecord.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/ChartInputPorts.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/KLinePeriods.h"
#include "chartlib/panes/KeyboardText.h"
#include "chartlib/panes/RightPageNotice.h"
#include "chartlib/settings/DateHelpers.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/Expression.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr int kPastDayMinuteCommand = 40003;
constexpr UINT kInfoMinePageCommand = 30085;

// The value the cursor's labels and its tip's 数值 row show of a data-window text: a line's text
// as it is; the candles' text is the bar's whole data window (a line each for date, prices and
// volume), and for it the bar's close stands. The whole text, as one line, would widen the tip
// over the figure.
CString CursorValueText(const CString& windowText, const CDrawTechKLine* figure, int index)
{
    if (windowText.Find('\n') < 0 && windowText.Find('\r') < 0)
        return windowText;
    // The hover path can pass index -1 when no bar is under the mouse, so the range is checked
    // before the bar is read, and the value is then empty.
    if (figure == nullptr || figure->bars == nullptr || index < 0 || index >= figure->barCount)
        return CString();
    // Stored prices are scaled: a close of 1234 with divisor 100 shows as 12.34. A zero divisor
    // counts as 1, which avoids dividing by zero.
    const double divisor = figure->priceDivisor != 0 ? figure->priceDivisor : 1;
    return FormulaValueText(figure->bars[index].close / divisor, figure->priceDecimals);
}


// Local calendar time of a packed bar date: yyyymmdd, or the minute encoding of intraday bars.
bool PackedDateToTime(long long n, std::tm* out)
{
    std::tm t{};
    // The two encodings cannot overlap. Minute values for 2010 have no year part and end at
    // 12312359, below 19000101, while those for 2011 start above 100000000, past 29991231.
    if (n >= 19000101 && n <= 29991231) {
        t.tm_year = static_cast<int>(n / 10000) - 1900;
        t.tm_mon = static_cast<int>(n / 100 % 100) - 1;
        t.tm_mday = static_cast<int>(n % 100);
    } else if (n > 0) {
        // The minute form is years since 2010, then mmddhhmm. For example 1503021430 gives 15, so
        // 2025, and the rest 3021430 gives March 2, 14:30.
        t.tm_year = static_cast<int>(n / 100000000) + 2010 - 1900;
        const long long rest = n % 100000000;
        t.tm_mon = static_cast<int>(rest / 1000000) - 1;
        t.tm_mday = static_cast<int>(rest / 10000 % 100);
        t.tm_hour = static_cast<int>(rest / 100 % 100);
        t.tm_min = static_cast<int>(rest % 100);
    } else {
        return false;
    }
    if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59)
        return false;
    // Lets the library decide on daylight saving. mktime also fills in tm_wday, which
    // FormatBarTime needs for the weekday.
    t.tm_isdst = -1;
    std::tm normal = t;
    // mktime turns an impossible date into a real one, April 31 into May 1, so a changed day shows
    // that the input was no calendar date.
    if (std::mktime(&normal) == static_cast<std::time_t>(-1) || normal.tm_mday != t.tm_mday)
        return false;
    *out = normal;
    return true;
}
}  // namespace

// Text that is empty, not wholly a number, not a valid date or of a period without a format comes
// back unchanged, so the label still shows something.
CString CCutTechAnalysis::FormatBarTime(const CString& text) const
{
    if (text.IsEmpty())
        return text;
    char* end = nullptr;
    const long long n = std::strtoll(text, &end, 10);
    if (end == nullptr || *end != '\0')
        return text;
    CString out;
    // These values are mmddhhmmss without a year and are split directly, since PackedDateToTime
    // would take the month for a year. For example 302143005 becomes 03/02-14:30:05.
    if (periodType == kPeriodMultiple && multiPeriodKind == 2) {
        out.Format("%02d/%02d-%02d:%02d:%02d", static_cast<int>(n / 100000000 % 100),
                   static_cast<int>(n / 1000000 % 100), static_cast<int>(n / 10000 % 100),
                   static_cast<int>(n / 100 % 100), static_cast<int>(n % 100));
        return out;
    }
    std::tm t{};
    if (!PackedDateToTime(n, &t))
        return text;
    // tm_wday counts from 0 for Sunday, so the name is looked up with 1 for Sunday to 7 for
    // Saturday.
    const CString weekday = WeekdayName(t.tm_wday + 1);
    // Periods 6 to 9 show the day alone, since their bars carry no time; 1 to 5 and 10 add hour
    // and minute before the weekday.
    if (periodType == kPeriodMultiple && multiPeriodKind == 1)
        out.Format("%04d/%02d/%02d-%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
    else if (periodType >= 6 && periodType <= 9)
        out.Format("%04d/%02d/%02d,%s", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, static_cast<LPCSTR>(weekday));
    else if ((periodType >= 1 && periodType <= 5) || periodType == 10)
        out.Format("%04d/%02d/%02d/%02d:%02d,%s", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                   static_cast<LPCSTR>(weekday));
    else
        return text;
    return out;
}

// The one place that moves the cursor to a bar: it updates the pane, then the figures, then the
// lines, and last the labels and the edit window. A bar of -1 takes the cursor away.
void CCutTechAnalysis::SetCursor(int bar, int y, CZqView* pHost)
{
    CZqView* view = pHost != nullptr ? pHost : host;
    const bool option = IsCrossHairOption();
    if (option) {
        const int top = bounds.top + (topFigure != nullptr && topFigure->GetPainter() != nullptr
                                          ? topFigure->GetPainter()->m_margins.top
                                          : 0) + 1;
        const int bottom = bounds.bottom - (bottomFigure != nullptr && bottomFigure->GetPainter() != nullptr
                                                ? bottomFigure->GetPainter()->GetBottomMargin()
                                                : 0);
        // Keeps the horizontal line between the top figure's margin and the time axis. A caller
        // without a height passes -1, which lands on the top limit.
        y = std::max(top, std::min(y, bottom));
    }
    WindowClientDC client(view != nullptr ? view->GetHostWindow() : NULL);
    CDC* dc = client.Get();
    if (dc != nullptr && view != nullptr)
        view->PrepareDC(dc, nullptr);
    const bool intervalDrag = view != nullptr && view->TestActiveStyle(0x10000) != 0;
    // The lines are painted with the picture: the window repaints where they were and are.
    const CrossHairLines was = CurrentCrossHair();
    // On the same bar only the horizontal line can move, so the figures are not told again.
    // Nothing happens during an interval drag, with the option off or at the same height.
    if (bar == cursorBar) {
        if (!intervalDrag && option && y != crossHairY) {
            SetFloatBoxKind(nullptr, 0, floatBoxKind, nullptr, 0);
            crossHairY = y;
            CrossHairLines::Move(view, was, CurrentCrossHair(), CrossHairPenWidth());
            UpdateCursorInfo();
        }
        return;
    }
    // A new bar during an interval drag only ends that style; the cursor stays where it was until
    // the next call.
    if (intervalDrag) {
        view->ClearStyle(0x10000, 1);
        return;
    }
    if (bar >= 0 && crossHair == 0)
        crossHair = 1;
    cursorBar = bar;
    if (option)
        crossHairY = y;
    // The figures are told only of real bars. For -1 just the lines are repainted, and the labels
    // are not refreshed.
    if (bar >= 0)
        ForEachFigure([&](CDrawTechKLine* f) { f->SetCursor(bar, view, dc); });
    CrossHairLines::Move(view, was, CurrentCrossHair(), CrossHairPenWidth());
    if (bar >= 0) {
        UpdateCursorInfo();
        // The bar is checked against the data set's count because callers may pass a position
        // beyond the loaded bars.
        if (mainDataSet != nullptr && bar < mainDataSet->barCount)
            NotifyEditWindow(this);
    }
}

// Finds the figure under the point, lets it answer the hit, then moves the cursor and fills the
// hint texts. The focused figure found here is also the one that OnKeyDown offers keys to.
int CCutTechAnalysis::HitTestHandles(int x, int y, CZqView* pHost, int click, int extra)
{
    const POINT point{x, y};
    // The focused figure is kept while the point stays inside it and it is drawn inside the pane;
    // otherwise the first child figure that holds the point takes over.
    if (focusFigure == nullptr || !focusFigure->bounds.PtInRect(point) || focusFigure->outsideDraw != 0) {
        focusFigure = nullptr;
        for (INT_PTR i = 0; i < children.GetSize() && focusFigure == nullptr; ++i) {
            auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i)));
            if (figure != nullptr && figure->bounds.PtInRect(point) && figure->outsideDraw == 0)
                focusFigure = figure;
        }
    }
    if (focusFigure == nullptr)
        return 0;
    // A missing host or a nonzero view state is treated like a click, and on that path no hover
    // texts are built.
    const bool clickPath = click != 0 || pHost == nullptr || pHost->GetViewState() != 0;
    int r = 0, b = 0;
    if (clickPath) {
        r = focusFigure->HitTestHandles(x, y, pHost, click, extra);
        b = r;
    } else {
        r = focusFigure->HitTestHandles(x, y, pHost, 0, extra);
        // On hover the figure's answer may stand for something other than a bar, so the bar is
        // worked out separately. One is added to match the click answer, where 1 means bar 0.
        b = focusFigure->PointToBar(x, y, 1) + 1;
    }
    const int index = b - 1;
    if (clickPath && b >= 1) {
        if (IsCrossHairOption())
            SetCursor(index, y, pHost);
        hintTexts.title.Empty();
        hintTexts.formula.Empty();
        return r;
    }
    // A hover moves the cursor only while the cross-hair is on and no interval drag runs. The
    // index may be -1 here, which removes the cursor.
    if (IsCrossHairOption() && pHost != nullptr && pHost->TestActiveStyle(0x10000) == 0 && crossHair != 0)
        SetCursor(index, y, pHost);
    if (clickPath) {
        hintTexts.title.Empty();
        hintTexts.formula.Empty();
        return r;
    }
    if (pHost == nullptr)
        return r;
    DataWindowTexts texts;
    // A negative answer is passed on in place of the bar index, so the figure can give the text of
    // that hit.
    if (focusFigure->GetDataWindowText(&texts, r < 0 ? r : index, CDrawTechKLine::PackPoint(point)) != 0) {
        hintTexts.date = texts.date;
        hintTexts.value = CursorValueText(texts.second, focusFigure, index);
    } else {
        hintTexts.date.Empty();
        hintTexts.value.Empty();
    }
    hintTexts.date = FormatBarTime(hintTexts.date);
    // The mark's tip is looked up only while no formula hint is set, so an earlier one is not
    // overwritten.
    if (hintTexts.formula.IsEmpty()) {
        DataWindowTexts mark;
        if (focusFigure->GetMarkTip(&mark, index, point) != 0) {
            hintTexts.title = mark.first;
            hintTexts.formula = mark.second;
        }
    }
    return r;
}

// Places the cursor at the close price of the bar and then plays a mouse move there, so key and
// mouse movement update the pane through the same handler. A position outside the loaded bars does
// nothing.
void CCutTechAnalysis::MoveCursorByKey(int position, CZqView* pHost)
{
    CDrawTechKLine* main = GetFigure(kFigureMainKLine);
    if (main == nullptr || main->bars == nullptr || position < 0 || position >= main->barCount)
        return;
    const POINT at = main->AnchorToPoint(position, main->bars[position].close);
    SetCursor(position, at.y, pHost);
    int x = static_cast<int>(main->GetBarXByIndex(position));
    if ((GetPublicData()->m_displayFlags[0] & kValueAxisRightOption) == 0 && main->GetPainter() != nullptr)
        x -= main->GetPainter()->GetPlotRect().left - main->bounds.left;
    DataWindowTexts texts;
    if (main->GetDataWindowText(&texts, position, CDrawTechKLine::PackPoint(POINT{x, at.y})) != 0) {
        SetInfoMineSelection(texts.date, dataSets.GetSize() > 0 ? &dataSets.GetAt(0)->stockKey : nullptr);
        hintTexts.date = FormatBarTime(texts.date);
        hintTexts.value = CursorValueText(texts.second, main, position);
        hintTexts.formula.Empty();
        // Marks the move as the pane's own for just this call; left set, it would mark the user's
        // next real move as well.
        m_selfMove = true;
        OnMouseMove(0, x, at.y, 0);
        m_selfMove = false;
    } else {
        hintTexts.date.Empty();
        hintTexts.value.Empty();
    }
}

// Answers 0 only when there is no indicator figure with a series. If no neighbouring name or
// series is found, it still answers 1, so the key is used up.
int CCutTechAnalysis::StepIndicator(int forward, CZqView* pHost)
{
    CDrawTechKLine* figure = FindIndicatorFigure();
    if (figure == nullptr || figure->GetSeriesPort() == nullptr)
        return 0;
    const CString name = GetAdjacentIndicatorName(figure->GetSeriesPort()->GetName(), forward);
    if (name.IsEmpty())
        return 1;
    FigureServices* services = GetFigureServices();
    FigureSeriesPort* series = services != nullptr ? services->CreateSeries(name, false, nullptr) : nullptr;
    if (series == nullptr)
        return 1;
    series->BindFormula(name, 1);
    // An answer of 0 means the series was not taken over, so it still belongs to this method and
    // must be freed here.
    if (ApplySeriesToFigure(series, pHost, nullptr) == 0)
        delete series;
    return 1;
}

int CCutTechAnalysis::KeyLeftRight(UINT key, UINT repeat, UINT flags, CZqView* pHost, int noted, int* position)
{
    CDrawTechKLine* main = GetFigure(kFigureMainKLine);
    if (main == nullptr)
        return 0;
    // Repeat count and flags are joined into one signed number, and a negative one names a bar:
    // 0xFFF6 and 0xFFFF make -10, so a Right key starts from bar 10 and steps to 11. A real
    // key-down has the top bit clear. INT32_MIN is left out because it cannot be negated.
    const int32_t placed = static_cast<int32_t>((flags << 16) | (repeat & 0xFFFF));
    if (placed < 0 && placed != INT32_MIN && !(key == VK_LEFT && flags == 0xFFFF)) {
        SetCursor(-placed, -1, pHost);
        *position = cursorBar;
    }
    // Without a cursor the start lies just outside the visible bars, so one step enters them. With
    // bars 100 to 159 visible, Left starts at 160 and lands on 159, Right starts at 99 and lands
    // on 100.
    if (crossHair == 0 || cursorBar == -1) {
        SetCrossHairOption(true);
        *position = key == VK_LEFT ? GetVisibleEnd(main) : main->firstVisible - 1;
        cursorBar = -1;
        crossHair = 1;
        if ((key == VK_LEFT ? *position > 0 : *position >= 0) && modeByte != 1 && modeByte != 2)
            PlaceFloating(1, RECT{});
    }
    // With 120 visible bars Ctrl moves by 30. Below four visible bars the quarter is 0 and Ctrl
    // does not move the cursor.
    const int quarter = main->visibleCount / 4;
    const bool ctrl = KeyHeld(VK_CONTROL);
    if (key == VK_LEFT) {
        *position -= ctrl ? quarter : 1;
        // Stepping before bar 0 gives up with -1 if the view already began at the first bar;
        // otherwise the cursor stops at 0 and the key still counts.
        if (*position < 0) {
            if (noted < 1)
                return -1;
            *position = 0;
        }
    } else {
        *position += ctrl ? quarter : 1;
        const int count = mainDataSet != nullptr ? mainDataSet->GetBarCount() : 0;
        if (*position >= count)
            *position = count - 1;
        // With no bars, count - 1 is -1, and this lifts it to 0; OnKeyDown then checks the
        // position against the first data set before moving.
        if (*position < 0)
            *position = 0;
    }
    return 1;
}

// Tries in turn a typed formula of kind 8, a typed indicator, a past day's minute chart and a
// security. The typed text is cleared only when it was used, so a failed entry stays.
int CCutTechAnalysis::KeyEnter(UINT repeat, UINT flags, CZqView* pHost)
{
    MainDataObject* data = GetMainDataObject(pHost);
    if (data == nullptr)
        return 1;
    const CString typed = ReadKeyboardText();
    CExpression* formula = typed.IsEmpty() ? nullptr : FindExpressionByName(typed, 1);
    if (formula != nullptr && formula->m_kind == 8) {
        // The record carries the formula object that was found, as a formula drag does.
        ChartDragRecord record;
        record.kind = kDragFormula;
        record.source = pHost->GetHostWindow();
        record.object = formula;
        OnDropData(0, reinterpret_cast<LPARAM>(&record));
        ClearKeyboardText();
        return 1;
    }
    FigureServices* services = GetFigureServices();
    FigureSeriesPort* series = nullptr;
    CDrawTechKLine* target = nullptr;
    if (!typed.IsEmpty() && services != nullptr) {
        // A known name is bound to its formula, and flag 0x100 sends it to the main figure. Any
        // other text is offered to CreateSeries, and if that gives nothing, it is searched as a
        // security further down.
        if (formula != nullptr) {
            series = services->CreateSeries(typed, false, nullptr);
            if (series != nullptr)
                series->BindFormula(typed, 1);
            if (formula->TestFlags(0x100) != 0)
                target = GetFigure(kFigureMainKLine);
        } else {
            series = services->CreateSeries(typed, true, nullptr);
        }
    }
    // Both values being 13 marks an Enter that was sent by code. It works on the latest bar
    // instead of the cursor's and ends at once when there are no bars.
    const bool synthesized = repeat == 13 && flags == 13;
    KLineDataSet* first = dataSets.GetSize() > 0 ? dataSets.GetAt(0) : nullptr;
    const int barCount = first != nullptr ? first->GetBarCount() : 0;
    if (synthesized && barCount == 0) {
        // Until ApplySeriesToFigure takes it, the series belongs to this method, so each exit
        // before that deletes it; deleting null does nothing.
        delete series;
        return 1;
    }
    const int bar = synthesized ? barCount - 1 : cursorBar;
    if (periodType >= 6 && periodType <= 9 && barCount > 0 && (typed.IsEmpty() || synthesized)) {
        delete series;
        const MarketInfo* market = stock != nullptr ? GetMarketInfo(stock->key.type) : nullptr;
        // Only a past day qualifies: there must be a cursor, the bar must not be the last one, and
        // its date must differ from the market's trading date. Otherwise no command is sent, yet
        // the key still counts as handled.
        if (bar >= 0 && bar < barCount - 1 && stock != nullptr && market != nullptr &&
            market->block.tradingDate != first->GetBars()[bar].date) {
            const int32_t date = first->GetBars()[bar].date;
            ::SendMessageA(pHost->GetHostWindow(), WM_COMMAND, kPastDayMinuteCommand, 0);
            if (lastCursorDate != date)
                lastCursorDate = date;
            PageNotice notice;
            notice.action = kPastDayMinuteCommand;
            notice.value = lastCursorDate;
            // Hands out the address of cursorBar itself, so the receiver can change the pane's
            // cursor. The notice is a local and ends with this block.
            notice.lengthOut = &cursorBar;
            notice.stock = stock;
            pHost->ChartCommand(kPastDayMinuteCommand, reinterpret_cast<LPARAM>(&notice));
        }
        return kPastDayMinuteCommand;
    }
    if (series != nullptr) {
        if (ApplySeriesToFigure(series, pHost, target) == 0)
            delete series;
        ClearKeyboardText();
        return 1;
    }
    StockEntry* found = FindStockOrDefault(nullptr, false);
    if (found == nullptr && !typed.IsEmpty()) {
        // The typed text is tried as a code first and as pinyin only if no code matches.
        found = FindStockByCode(typed, 0, kSearchCode, false);
        if (found == nullptr)
            found = FindStockByCode(typed, 0, kSearchPinyin, false);
    }
    if (found == nullptr)
        return 0;
    // An index and an ordinary security do not replace each other here. The method leaves before
    // anything has changed, so the chart and the typed text stay.
    if (stock != nullptr && IsIndexMarketType(stock->key.type) != IsIndexMarketType(found->key.type))
        return 0;
    pHost->ReleaseAuxiliary();
    periodBlock.count = static_cast<int16_t>(SetStock(found));
    RequestData();
    ClearKeyboardText();
    return 1;
}

// Undoes one thing per key press: a running drag first, and the cross-hair option and a saved zoom
// only when no drag was on.
int CCutTechAnalysis::KeyEscape(CZqView* pHost)
{
    if (pHost != nullptr && pHost->TestActiveStyle(0x8000) != 0) {
        pHost->ClearStyle(0x20000, 1);
        ForEachFigure([&](CDrawTechKLine* f) { f->OnDrag(6, 0, 0, 0, 0, nullptr); });
        pHost->ClearStyle(0x8000, 1);
        if (HWND window = pHost->GetHostWindow()) {
            ::SetCursor(::LoadCursorA(NULL, IDC_ARROW));
            POINT at;
            // The pointer has not moved, so the hover state is worked out again for where it
            // stands now that the drag is over.
            if (::GetCursorPos(&at) && ::ScreenToClient(window, &at))
                HoverTest(0, at.x, at.y);
        }
        return 1;
    }
    SetCrossHairOption(false);
    if (zoomStack.GetSize() > 0) {
        ApplyZoom(-1, pHost, 0);
        return 1;
    }
    // Answers 1 while the cross-hair is up, and 0 lets OnKeyDown pass the key to the base class.
    return crossHair != 0 ? 1 : 0;
}

int CCutTechAnalysis::KeyDelete()
{
    compareStock = nullptr;
    if (mainDataSet == nullptr || dataSets.GetSize() > 1) {
        // In compare mode the key ends here, after the compare stock is dropped, and the formula
        // figures are kept.
        if (compareMode != 0)
            return 1;
        RemoveOverlayFigures();
    }
    // Ids are gathered first and deleted afterwards, so the list of children does not change while
    // ForEachFigure walks it. The main K-line is never among them.
    std::vector<int32_t> formulas;
    ForEachFigure([&](CDrawTechKLine* f) {
        const FigureSeriesPort* series = f->GetSeriesPort();
        if (f->id != kFigureMainKLine && series != nullptr && (series->GetFormulaType() & 0x0E) != 0)
            formulas.push_back(f->id);
    });
    for (int32_t figureId : formulas)
        DeleteFigure(figureId, 0);
    DeleteFigure(-2, 0);
    return 1;
}

// Offers the key to the page keys, then to the focused figure, then to the pane's own keys, and
// stops at the first that takes it. Keys nobody handled go to the base class.
int CCutTechAnalysis::OnKeyDown(UINT key, UINT repeat, UINT flags, CZqView* pHost)
{
    if (key == VK_PRIOR || key == VK_NEXT) {
        if (SelectedDayClearer clearer = GetSelectedDayClearer())
            clearer(pHost);
    }
    // The page keys of the pane come first (the page view hands every key to the pane once).
    if (pHost != nullptr && host == nullptr)
        host = pHost;
    if (const int page = OnKeyMessage(key, repeat, flags))
        return page;
    if (focusFigure != nullptr)
        if (const int answer = focusFigure->OnKeyDown(key, repeat, flags, pHost))
            return answer;
    if (GetFigure(-1) == nullptr)
        return 0;
    CDrawTechKLine* main = GetFigure(kFigureMainKLine);
    // The first visible bar before the key: a different value at the end means the view scrolled
    // and the whole pane must be repainted.
    const int noted = main != nullptr ? main->firstVisible : 0;
    int position = cursorBar;
    int handled = 1;
    const bool ctrl = KeyHeld(VK_CONTROL);
    switch (key) {
    case VK_RETURN:
        if (pHost == nullptr)
            return 1;
        if (KeyHeld(VK_SHIFT)) {
            if (GetMainDataObject(pHost) != nullptr)
                if (HWND window = GetCommandWindow(pHost))
                    ::SendMessageA(window, WM_COMMAND, kInfoMinePageCommand, 0);
            return 1;
        }
        return ctrl ? OpenBarInformation(pHost) : KeyEnter(repeat, flags, pHost);
    case VK_ESCAPE:
        handled = KeyEscape(pHost);
        break;
    case VK_END:
        if (crossHair == 0)
            return StepIndicator(1, pHost);
        // Ctrl goes to the last loaded bar, the plain key to the last visible one: a visible end
        // of 160 gives bar 159. Without data the position is -1 and no move follows.
        position = ctrl ? (mainDataSet != nullptr ? mainDataSet->GetBarCount() - 1 : -1)
                        : (main != nullptr ? GetVisibleEnd(main) - 1 : -1);
        break;
    case VK_HOME:
        if (crossHair == 0)
            return StepIndicator(0, pHost);
        position = ctrl ? 0 : (main != nullptr ? main->firstVisible : -1);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        handled = KeyLeftRight(key, repeat, flags, pHost, noted, &position);
        if (handled < 0)
            return 0;
        break;
    case VK_DELETE:
        return KeyDelete();
    case VK_MULTIPLY:
    case VK_OEM_PERIOD:
        return StepIndicator(1, pHost);
    case VK_DIVIDE:
    case VK_OEM_2:
        return StepIndicator(0, pHost);
    default:
        handled = 0;
        break;
    }
    // The virtual keys from End to Down are End, Home, Left, Up, Right and Down. Up and Down leave
    // the position at the cursor's bar, so after their zoom the cursor is placed again on the same
    // bar.
    if (key >= VK_END && key <= VK_DOWN && pHost != nullptr && dataSets.GetSize() > 0 && position >= 0 &&
        position < dataSets.GetAt(0)->GetBarCount())
        MoveCursorByKey(position, pHost);
    if (main != nullptr && main->firstVisible != noted && pHost != nullptr) {
        repaintRect = bounds;
        pHost->RedrawObject(this);
    }
    return handled != 0 ? 1 : CCutBase::OnKeyDown(key, repeat, flags, pHost);
}

// Answers 2 on every path, so Ctrl+Enter counts as handled even when there is nothing to show. The
// host must not be null, which OnKeyDown checks beforehand.
int CCutTechAnalysis::OpenBarInformation(CZqView* pHost)
{
    if (markers == nullptr || infoMines.empty())
        return 2;
    BarInfoBrowser browser = GetBarInfoBrowser();
    if (browser == nullptr)
        return 2;
    // The cursor bar's first information item, when it has one.
    const InfoMineRecord* item = nullptr;
    KLineDataSet* first = dataSets.GetSize() > 0 ? dataSets.GetAt(0) : nullptr;
    if (first != nullptr && cursorBar >= 0 && cursorBar < first->GetBarCount()) {
        const int32_t date = first->GetBars()[cursorBar].date;
        // Several records may share the bar's date, and the first in list order is taken. Without
        // a match the item stays null and the browser still gets the whole list.
        for (const InfoMineRecord& record : infoMines)
            if (record.date == date) {
                item = &record;
                break;
            }
    }
    browser(pHost->GetHostWindow(), item, stock, &infoMines, "infopath.ini", "%s盘后资讯路径", 2);
    return 2;
}

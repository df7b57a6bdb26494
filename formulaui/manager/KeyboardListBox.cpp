#include "formulaui/manager/KeyboardListBox.h"
#include <cstring>
#include "formula/engine/ExpValue.h"
#include "formula/engine/OpenExpressRequest.h"
#include "formulaui/manager/WndKeyboard.h"
#include "platform/classlib/Font.h"
#include "shared/market/DrawingResources.h"
#include "shared/market/KeyboardCategoryEntry.h"
#include "shared/market/RunLog.h"

namespace {

// The thread's notice that the rows of a search wait (wParam: the search's number).
constexpr UINT kRowsReady = WM_APP + 0x147;
constexpr DWORD kStopWait = 5000;
constexpr DWORD kIdlePoll = 100;
constexpr int kFontHeight = 14;

HANDLE StartWithCreateThread(LPTHREAD_START_ROUTINE routine, void* parameter)
{
    return ::CreateThread(nullptr, 0, routine, parameter, 0, nullptr);
}

KeyboardThreadStarter g_starter = &StartWithCreateThread;

COLORREF KindColour(const KeyboardItemData* record)
{
    if (record == nullptr)
        return RGB(0, 0, 0);
    switch (record->kind) {
    case kKeyboardRowCommand: return RGB(255, 0, 0);
    case kKeyboardRowSecurity: return RGB(0, 0, 255);
    case kKeyboardRowFormula: return RGB(64, 128, 128);
    default: return RGB(0, 0, 0);
    }
}

}  // namespace

KeyboardThreadStarter SetKeyboardThreadStarter(KeyboardThreadStarter starter)
{
    const KeyboardThreadStarter previous = g_starter;
    g_starter = starter != nullptr ? starter : &StartWithCreateThread;
    return previous;
}

CKeyboardListBox::CKeyboardListBox(CWndKeyboard* owner) : m_owner(owner)
{
    m_wake = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    LoadCommandTable();
}

CKeyboardListBox::~CKeyboardListBox()
{
    StopSearch();
    if (IsWindow())
        DestroyWindow();
    ClearCommands();
    delete m_font;
    if (m_wake != NULL)
        ::CloseHandle(m_wake);
}

BOOL CKeyboardListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CListBox::Create(style, rect, parent, id))
        return FALSE;
    ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    return TRUE;
}

int CKeyboardListBox::RowHeight()
{
    TEXTMETRICA metrics{};
    const HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = m_font != nullptr ? ::SelectObject(dc, m_font->GetSafeHandle()) : NULL;
    ::GetTextMetricsA(dc, &metrics);
    if (old != NULL)
        ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

CSize CKeyboardListBox::GetPreferredSize()
{
    TEXTMETRICA metrics{};
    const HDC dc = ::GetWindowDC(m_hWnd);
    const HGDIOBJ old = m_font != nullptr ? ::SelectObject(dc, m_font->GetSafeHandle()) : NULL;
    ::GetTextMetricsA(dc, &metrics);
    if (old != NULL)
        ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    const int width = ::GetSystemMetrics(SM_CXVSCROLL) + 4 * ::GetSystemMetrics(SM_CYEDGE) +
                      19 * metrics.tmAveCharWidth + 16;
    return CSize(width, 10 * metrics.tmHeight);
}

void CKeyboardListBox::UpdateFromRequest(int selector, const OpenExpressRequest* request)
{
    if (request == nullptr)
        return;
    if (selector == 0x500) {
        ReplaceRanges(static_cast<const KeyboardCategoryList*>(request->argument));
        return;
    }
    // Any other selector: one "$" command; the argument holds its two strings, the request's
    // first pointer the 32-bit remove flag.
    const auto* strings = static_cast<const char* const*>(request->argument);
    if (strings == nullptr || strings[0] == nullptr)
        return;
    int32_t remove = 0;
    if (request->text != nullptr)
        std::memcpy(&remove, request->text, sizeof remove);
    AddOrRemoveCommand(strings[0], CString("$") + (strings[1] != nullptr ? strings[1] : ""), remove != 0);
}

void CKeyboardListBox::ReplaceRanges(const KeyboardCategoryList* list)
{
    // The thread reads the ranges: it is stopped while they change.
    StopSearch();
    m_ranges.clear();
    if (list == nullptr || list->entries == nullptr)
        return;
    for (int i = 0; i < list->count; ++i) {
        const KeyboardCategoryEntry* entry = list->entries[i];
        if (entry == nullptr)
            continue;
        StockCodeRange range;
        range.first = entry->first;
        range.count = entry->count;
        range.value = entry->market;
        range.list = entry->list;
        m_ranges.push_back(range);
    }
}

bool CKeyboardListBox::SpaceSearch() const { return m_owner != nullptr && m_owner->IsSpaceSearch(); }

KeyboardSearchTables CKeyboardListBox::Tables()
{
    KeyboardSearchTables tables;
    tables.commands = &m_commands;
    tables.ranges = &m_ranges;
    tables.mode = m_mode;
    return tables;
}

int CKeyboardListBox::StartSearch(const CString& typed)
{
    CString text = typed;
    if (SpaceSearch())
        text = " ";
    else if (text.CompareNoCase(m_texts.GetSearch()) == 0)
        return 0;
    if (m_formulas == nullptr)
        m_formulas = GetSharedFormulaMap();
    m_hold = 1;
    m_texts.SetSearch(text, CollectKeyboardFormulas(m_formulas));
    m_hold = 0;
    if (m_state.load() == kThreadFinished)
        StopSearch();  // a thread that failed is replaced
    if (m_state.load() == kThreadNone) {
        m_state = kThreadStarting;
        m_thread = g_starter(&CKeyboardListBox::ThreadProc, this);
        if (m_thread == NULL) {
            // No thread: this text is searched here, and the next one tries again.
            m_state = kThreadNone;
            CompleteSearchNow();
            return 1;
        }
    }
    ::SetEvent(m_wake);
    return 1;
}

void CKeyboardListBox::StopSearch()
{
    const int state = m_state.load();
    if (state != kThreadNone && m_thread != NULL) {
        m_hold = 1;
        m_state = kThreadStopAsked;
        ::SetEvent(m_wake);
        // The thread never waits for this one: it ends within a row.
        if (::WaitForSingleObject(m_thread, kStopWait) != WAIT_OBJECT_0)
            WriteRunLog("FormulaManDll KeyboardListBox: the search thread did not stop");
    }
    if (m_thread != NULL) {
        ::CloseHandle(m_thread);
        m_thread = NULL;
    }
    m_state = kThreadNone;
    m_hold = 0;
}

DWORD WINAPI CKeyboardListBox::ThreadProc(void* parameter)
{
    auto* list = static_cast<CKeyboardListBox*>(parameter);
    try {
        list->ThreadBody();
    } catch (const std::exception& e) {
        WriteRunLog(CString("FormulaManDll KeyboardListBox: ") + e.what());
        list->m_state = kThreadFinished;
    } catch (...) {
        WriteRunLog("FormulaManDll KeyboardListBox: the search failed");
        list->m_state = kThreadFinished;
    }
    return 0;
}

bool CKeyboardListBox::Resolve(CString& text, const std::function<bool()>& abandon, std::vector<KeyboardRow>& rows)
{
    int number = 0;
    KeyboardFormulaList formulas;
    m_texts.GetSearch(number, formulas);
    KeyboardSearchTables tables = Tables();
    tables.formulas = formulas.get();
    for (int round = 0; round < 2; ++round) {
        if (!RunKeyboardSearch(tables, text, abandon, rows))
            return false;
        if (!rows.empty())
            return true;
        // Nothing for this text: the list keeps showing the rows of the last text that matched.
        const CString last = m_texts.GetLast();
        if (last.IsEmpty() || last.CompareNoCase(text) == 0 || !m_texts.FallBack(number, last))
            return true;
        text = last;
    }
    return true;
}

void CKeyboardListBox::ThreadBody()
{
    int expected = kThreadStarting;
    m_state.compare_exchange_strong(expected, kThreadRunning);
    while (m_state.load() != kThreadStopAsked) {
        const int number = m_texts.Number();
        if (m_hold.load() != 0 || m_done.load() == number) {
            ::WaitForSingleObject(m_wake, kIdlePoll);
            continue;
        }
        CString text = m_texts.GetSearch();
        if (text.IsEmpty()) {
            m_done = number;  // an empty text leaves the rows as they are
            continue;
        }
        auto abandon = [&] {
            return m_hold.load() != 0 || m_state.load() == kThreadStopAsked || m_texts.Number() != number ||
                   m_done.load() == number;
        };
        std::vector<KeyboardRow> rows;
        if (!Resolve(text, abandon, rows))
            continue;
        {
            std::lock_guard<std::mutex> guard(m_postLock);
            m_postedNumber = number;
            m_postedText = text;
            m_posted = std::move(rows);
        }
        m_done = number;
        ::PostMessageA(m_hWnd, kRowsReady, static_cast<WPARAM>(number), 0);
    }
    m_state = kThreadFinished;
}

bool CKeyboardListBox::IsSearchShown() const
{
    return m_shown == m_texts.Number() || m_texts.GetSearch().IsEmpty();
}

void CKeyboardListBox::CompleteSearchNow()
{
    if (IsSearchShown())
        return;
    const int number = m_texts.Number();
    CString text = m_texts.GetSearch();
    std::vector<KeyboardRow> rows;
    Resolve(text, [] { return false; }, rows);
    m_done = number;
    ShowRows(number, text, rows);
}

void CKeyboardListBox::TakePostedRows(int number)
{
    std::vector<KeyboardRow> rows;
    CString text;
    {
        std::lock_guard<std::mutex> guard(m_postLock);
        if (m_postedNumber != number)
            return;
        rows.swap(m_posted);
        text = m_postedText;
    }
    ShowRows(number, text, rows);
}

void CKeyboardListBox::ShowRows(int number, const CString& text, const std::vector<KeyboardRow>& rows)
{
    // Rows of an abandoned search, or of one already shown, are dropped.
    if (number != m_texts.Number() || number == m_shown || m_hWnd == NULL)
        return;
    m_shown = number;
    // The last successful text is the one whose rows are on show.
    if (!rows.empty())
        m_texts.SetLast(text);
    ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    ResetContent();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int index = AddString(rows[i].text);
        if (index < 0)
            break;
        SetItemDataPtr(index, GetItemDataRecord(index, rows[i].kind, rows[i].pointer));
        if (index == 0)
            SetCurSel(0);
    }
    ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
    Invalidate();
}

KeyboardItemData* CKeyboardListBox::GetItemDataRecord(int index, uint16_t kind, void* pointer)
{
    if (index < 0)
        return nullptr;
    while (m_records.size() <= static_cast<size_t>(index))
        m_records.emplace_back();
    KeyboardItemData& record = m_records[static_cast<size_t>(index)];
    record.kind = kind;
    record.pointer = pointer;
    return &record;
}

const KeyboardItemData* CKeyboardListBox::GetRowRecord(int index) const
{
    const LRESULT data = ::SendMessageA(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    if (data == LB_ERR || data == 0)
        return nullptr;
    // Only the pool's own record of that row is read (row i always has record i).
    if (index < 0 || static_cast<size_t>(index) >= m_records.size())
        return nullptr;
    const KeyboardItemData& record = m_records[static_cast<size_t>(index)];
    return reinterpret_cast<LRESULT>(&record) == data ? &record : nullptr;
}

void CKeyboardListBox::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    if (measure != nullptr && m_hWnd != NULL)
        measure->itemHeight = static_cast<UINT>(RowHeight());
}

void CKeyboardListBox::DrawItem(LPDRAWITEMSTRUCT draw)
{
    if (draw == nullptr || GetCount() <= 0 || draw->itemID == static_cast<UINT>(-1))
        return;
    const HDC dc = draw->hDC;
    RECT rect = draw->rcItem;
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    const bool wholeOrSelection = (draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0;
    COLORREF colour = KindColour(GetRowRecord(static_cast<int>(draw->itemID)));
    if (selected && wholeOrSelection) {
        ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        colour = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (!selected && (draw->itemAction & (ODA_SELECT | ODA_DRAWENTIRE)) != 0) {
        ::FillRect(dc, &rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
    CString text;
    GetText(static_cast<int>(draw->itemID), text);
    const HGDIOBJ old = m_font != nullptr ? ::SelectObject(dc, m_font->GetSafeHandle()) : NULL;
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, colour);
    rect.left += 1;
    ::DrawTextA(dc, text.GetString(), text.GetLength(), &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, mode);
    if (old != NULL)
        ::SelectObject(dc, old);
}

LRESULT CKeyboardListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        m_font = CreateFontByName("宋体", kFontHeight, 0);
        const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
        if (m_font != nullptr)
            ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font->GetSafeHandle()), FALSE);
        ::SendMessageA(m_hWnd, LB_SETITEMHEIGHT, 0, MAKELPARAM(RowHeight(), 0));
        return result;
    }
    case kRowsReady:
        TakePostedRows(static_cast<int>(wParam));
        return 0;
    case WM_DESTROY:
        StopSearch();
        break;
    case WM_KEYDOWN:
        if (m_owner == nullptr)
            break;
        if (wParam == VK_RETURN) {
            m_owner->ChooseFromList();
            return 0;
        }
        if (wParam == VK_ESCAPE || wParam == VK_LEFT || wParam == VK_RIGHT) {
            if (m_owner->SendMessage(kKeyboardRelay, wParam, reinterpret_cast<LPARAM>(this)) != 0)
                return 0;
        }
        break;
    case WM_CHAR:
        if (m_owner != nullptr && m_owner->SendMessage(kKeyboardRelay, wParam, reinterpret_cast<LPARAM>(this)) != 0)
            return 0;
        break;
    case WM_LBUTTONDBLCLK: {
        const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
        if (m_owner != nullptr)
            m_owner->ChooseFromList();
        return result;
    }
    default: break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

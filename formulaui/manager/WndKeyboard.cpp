#include "formulaui/manager/WndKeyboard.h"
#include <cstring>
#include <memory>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int kCaptionHeight = 15;
constexpr int kEditHeight = 21;
constexpr int kWizardWidth = 240;
constexpr int kListHeight = 196;
constexpr int kPinyinShown = 4;
// The placement record the frames hand over: the rectangle at +0, the target at +16.
constexpr size_t kPlacementTargetOffset = 16;

std::unique_ptr<CWndKeyboard>& WizardCell()
{
    static auto* cell = new std::unique_ptr<CWndKeyboard>;
    return *cell;
}

// The one record a choice travels with.
DragStockInfo& ChoiceRecord()
{
    static DragStockInfo record;
    return record;
}

bool RegisterWizardClass()
{
    static const bool registered = [] {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetModuleInstance();
        wc.hCursor = ::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kKeyboardWizardClass;
        return ::RegisterClassExA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

// Upper case of the single-byte letters; the bytes of double-byte characters stay.
CString UpperAscii(const char* text, size_t maxLength)
{
    CString out;
    for (size_t i = 0; i < maxLength && text[i] != '\0'; ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        out += c;
    }
    return out;
}

int Position(const CString& field, const CString& typed)
{
    return typed.IsEmpty() ? -1 : field.Find(typed);
}

CString WindowText(HWND hWnd)
{
    char buffer[64] = {};
    ::GetWindowTextA(hWnd, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

int MatchStockEntry(const StockEntry& entry, const CString& typed)
{
    const CString code = UpperAscii(entry.key.code, sizeof entry.key.code);
    if ((entry.key.type & 0xFFF0) == 0x1200 && (entry.key.type & 0xF) == 1 && typed.GetLength() >= 2 &&
        typed.Left(2) == "00") {
        const CString rest = typed.GetLength() == 2 ? typed : typed.Mid(2);
        if (code.Mid(2).Find(rest) >= 0)
            return 0;
    } else if (const int at = Position(code, typed); at >= 0) {
        return at;
    }
    CString name = UpperAscii(entry.name, sizeof entry.name);
    name.TrimLeft();
    if (const int at = Position(name, typed); at >= 0)
        return at;
    return Position(UpperAscii(entry.pinyin, sizeof entry.pinyin), typed);
}

CWndKeyboard::~CWndKeyboard()
{
    if (IsWindow())
        DestroyWindow();
}

BOOL CWndKeyboard::CreatePopup(HWND owner)
{
    if (!RegisterWizardClass())
        return FALSE;
    if (!CreateEx(WS_EX_TOOLWINDOW, kKeyboardWizardClass, "", WS_POPUP | WS_BORDER | WS_THICKFRAME, 0, 0, kWizardWidth,
                  kCaptionHeight + kListHeight + kEditHeight + 8, owner, NULL))
        return FALSE;
    CreateChildren();
    Layout();
    return TRUE;
}

void CWndKeyboard::CreateChildren()
{
    const HINSTANCE instance = AfxGetModuleInstance();
    m_hList = ::CreateWindowExA(0, "LISTBOX", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_USETABSTOPS | LBS_WANTKEYBOARDINPUT |
                                    LBS_NOINTEGRALHEIGHT,
                                0, 0, 10, 10, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kKeyboardListId)),
                                instance, nullptr);
    m_hEdit = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_UPPERCASE | ES_AUTOHSCROLL | ES_WANTRETURN,
                                0, 0, 10, 10, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kKeyboardEditId)),
                                instance, nullptr);
    const HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    ::SendMessageA(m_hList, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ::SendMessageA(m_hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ::SendMessageA(m_hEdit, EM_LIMITTEXT, kKeyboardInputLimit, 0);
    // The input field's keys come to the wizard first (Enter, Esc, the arrows).
    ::SetPropA(m_hEdit, "CWndKeyboard", reinterpret_cast<HANDLE>(this));
    m_editProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(m_hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWndKeyboard::EditProc)));
}

void CWndKeyboard::Layout()
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    ::MoveWindow(m_hList, client.left, client.top + kCaptionHeight, client.right - client.left,
                 client.bottom - client.top - kCaptionHeight - kEditHeight - 1, TRUE);
    ::MoveWindow(m_hEdit, client.left, client.bottom - kEditHeight, client.right - client.left, kEditHeight, TRUE);
}

void CWndKeyboard::Paint()
{
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    RECT strip{client.left, client.top, client.right, client.top + kCaptionHeight};
    ::FillRect(dc, &strip, ::GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 255));
    ::OffsetRect(&strip, 0, -1);
    ::DrawTextA(dc, "键盘精灵", -1, &strip, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
    ::EndPaint(m_hWnd, &ps);
}

void CWndKeyboard::ReplaceRanges(const KeyboardCategoryList* list)
{
    m_ranges.clear();
    if (list == nullptr || list->entries == nullptr)
        return;
    for (int i = 0; i < list->count; ++i) {
        const KeyboardCategoryEntry* entry = list->entries[i];
        if (entry != nullptr)
            m_ranges.push_back(Range{entry->first, entry->count, entry->market, entry->list});
    }
}

int CWndKeyboard::Search(const CString& text)
{
    CString typed = UpperAscii(text.GetString(), static_cast<size_t>(text.GetLength()));
    typed.Trim();
    if (typed.IsEmpty() || m_hList == NULL)
        return 0;
    ::SendMessageA(m_hList, LB_RESETCONTENT, 0, 0);
    std::vector<const StockEntry*> secondRank;
    auto add = [&](const StockEntry* entry) {
        CString row;
        const CString pinyin = UpperAscii(entry->pinyin, sizeof entry->pinyin).Left(kPinyinShown);
        row.Format("%6s %s %s", entry->key.GetCode().GetString(), entry->GetName().GetString(), pinyin.GetString());
        const LRESULT index = ::SendMessageA(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.GetString()));
        if (index >= 0)
            ::SendMessageA(m_hList, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry));
    };
    for (const Range& range : m_ranges) {
        if (range.list == nullptr || range.first < 0)
            continue;
        const INT_PTR size = range.list->GetSize();
        for (INT_PTR i = range.first; i < size && i < static_cast<INT_PTR>(range.first) + range.count; ++i) {
            const auto* entry = static_cast<const StockEntry*>(range.list->GetAt(i));
            if (entry == nullptr)
                continue;
            const int match = MatchStockEntry(*entry, typed);
            if (match == 0)
                add(entry);
            else if (match > 0)
                secondRank.push_back(entry);
        }
    }
    for (const StockEntry* entry : secondRank)
        add(entry);
    const int rows = static_cast<int>(::SendMessageA(m_hList, LB_GETCOUNT, 0, 0));
    if (rows > 0)
        ::SendMessageA(m_hList, LB_SETCURSEL, 0, 0);
    return rows;
}

HWND CWndKeyboard::ShowForRequest(const char* text, const void* placementRecord)
{
    if (m_hWnd == NULL)
        return NULL;
    RECT rect{};
    if (placementRecord != nullptr) {
        const auto* placement = static_cast<const uint8_t*>(placementRecord);
        std::memcpy(&rect, placement, sizeof rect);
        uint32_t target = 0;
        std::memcpy(&target, placement + kPlacementTargetOffset, sizeof target);
        // A handle that is no window of this desktop is not kept.
        const HWND hTarget = reinterpret_cast<HWND>(static_cast<uintptr_t>(target));
        m_hTarget = hTarget != NULL && ::IsWindow(hTarget) ? hTarget : NULL;
    }
    CString first;
    if (text != nullptr && text[0] != '\0')
        first = CString(text).Left(1);
    m_bFilling = true;
    ::SetWindowTextA(m_hEdit, "");
    m_bFilling = false;
    ::SendMessageA(m_hList, LB_RESETCONTENT, 0, 0);
    if (rect.left != 0 || rect.top != 0)
        PlaceBeside(rect);
    ShowWindow(SW_SHOW);
    ::SetFocus(m_hEdit);
    // The text arrives as typed: the change runs the search.
    ::SetWindowTextA(m_hEdit, first.GetString());
    ::SendMessageA(m_hEdit, EM_SETSEL, static_cast<WPARAM>(first.GetLength()), first.GetLength());
    return m_hWnd;
}

void CWndKeyboard::PlaceBeside(const RECT& rect)
{
    RECT own;
    ::GetWindowRect(m_hWnd, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // In the requested rectangle's lower right corner.
    int left = rect.right - width;
    int top = rect.bottom - height;
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (left != own.left || top != own.top)
        ::SetWindowPos(m_hWnd, NULL, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWndKeyboard::Hide()
{
    m_bFilling = true;
    ::SetWindowTextA(m_hEdit, "");
    m_bFilling = false;
    ShowWindow(SW_HIDE);
}

void CWndKeyboard::Choose()
{
    const int rows = static_cast<int>(::SendMessageA(m_hList, LB_GETCOUNT, 0, 0));
    char typed[sizeof(DragStockInfo::text)] = {};
    ::GetWindowTextA(m_hEdit, typed, sizeof typed);
    Hide();
    const StockEntry* entry = nullptr;
    if (rows > 0) {
        LRESULT row = ::SendMessageA(m_hList, LB_GETCURSEL, 0, 0);
        if (row < 0)
            row = 0;
        entry = reinterpret_cast<const StockEntry*>(::SendMessageA(m_hList, LB_GETITEMDATA, static_cast<WPARAM>(row), 0));
        if (entry == nullptr || reinterpret_cast<LRESULT>(entry) == LB_ERR)
            return;
    } else if (typed[0] == '\0') {
        return;
    }
    HWND target = m_hTarget != NULL && ::IsWindow(m_hTarget) ? m_hTarget : GetFormulaMainWindow();
    if (target == NULL)
        return;
    DragStockInfo& record = ChoiceRecord();
    record.Reset();
    record.firstWord = 0x1000;
    // No security matched: the typed text itself goes (a command number such as 61 or 03).
    if (entry != nullptr)
        record.SetCode(&entry->key);
    else
        record.SetText(typed);
    ::SetFocus(target);
    AfxSendInProcess(target, g_msgCompileDragData, 0x1000, reinterpret_cast<LPARAM>(&record));
}

void CWndKeyboard::Cancel()
{
    Hide();
    const HWND back = m_hTarget != NULL && ::IsWindow(m_hTarget) ? m_hTarget : GetFormulaMainWindow();
    if (back != NULL)
        ::SetFocus(back);
}

LRESULT CALLBACK CWndKeyboard::EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* wizard = reinterpret_cast<CWndKeyboard*>(::GetPropA(hWnd, "CWndKeyboard"));
    if (wizard == nullptr)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    if (message == WM_KEYDOWN) {
        switch (wParam) {
        case VK_RETURN: wizard->Choose(); return 0;
        case VK_ESCAPE: wizard->Cancel(); return 0;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            ::SendMessageA(wizard->m_hList, WM_KEYDOWN, wParam, lParam);
            return 0;
        case VK_BACK:
            if (::GetWindowTextLengthA(hWnd) == 0) {
                wizard->Cancel();
                return 0;
            }
            break;
        default: break;
        }
    } else if (message == WM_CHAR && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        return 0;  // taken with the key-down
    } else if (message == WM_NCDESTROY) {
        const WNDPROC previous = wizard->m_editProc;
        ::RemovePropA(hWnd, "CWndKeyboard");
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        return ::CallWindowProcA(previous, hWnd, message, wParam, lParam);
    }
    return ::CallWindowProcA(wizard->m_editProc, hWnd, message, wParam, lParam);
}

LRESULT CWndKeyboard::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_SIZE: Layout(); break;
    case WM_LBUTTONDOWN:
        // The caption strip drags the window.
        if (HIWORD(lParam) < kCaptionHeight) {
            ::PostMessageA(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
            return 0;
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == kKeyboardEditId && HIWORD(wParam) == EN_CHANGE) {
            if (!m_bFilling)
                Search(WindowText(m_hEdit));
            return 0;
        }
        if (LOWORD(wParam) == kKeyboardListId && HIWORD(wParam) == LBN_DBLCLK) {
            Choose();
            return 0;
        }
        break;
    case WM_VKEYTOITEM:
        if (reinterpret_cast<HWND>(lParam) == m_hList) {
            if (LOWORD(wParam) == VK_RETURN) {
                Choose();
                return -2;
            }
            if (LOWORD(wParam) == VK_ESCAPE) {
                Cancel();
                return -2;
            }
        }
        break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CWndKeyboard* GetKeyboardWizard()
{
    // A wizard whose window went with its owner is no wizard.
    auto& cell = WizardCell();
    return cell && cell->IsWindow() ? cell.get() : nullptr;
}

CWndKeyboard* EnsureKeyboardWizard(HWND owner)
{
    auto& cell = WizardCell();
    if (cell && cell->IsWindow())
        return cell.get();
    if (owner == NULL)
        return nullptr;
    auto wizard = std::make_unique<CWndKeyboard>();
    if (!wizard->CreatePopup(owner))
        return nullptr;
    cell = std::move(wizard);
    return cell.get();
}

void DestroyKeyboardWizard() { WizardCell().reset(); }

#include "formulaui/manager/WndKeyboard.h"
#include <cstring>
#include <memory>
#include <stdexcept>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/manager/KeyboardListBox.h"
#include "formulaui/manager/VelInPlaceEdit.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/VelButton.h"

namespace {

constexpr int kCaptionHeight = 15;
constexpr int kButtonWidth = 15;
constexpr int kPinSize = 14;
constexpr int kEditHeight = 21;
constexpr int kListBottomGap = 22;
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerPeriod = 800;
constexpr int kPinnedBitmap = 28594;
constexpr int kUnpinnedBitmap = 28595;
constexpr int kCloseBitmap = 140;
constexpr int kChoiceSecurity = 0x1000;
constexpr int kChoiceCommand = 0x1001;
constexpr int kChoiceFormula = 0x1002;
constexpr int kChoicePageName = 0x1008;
constexpr int kChoiceCommandBlock = 0x1011;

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

HBITMAP LoadModuleBitmap(int id)
{
    return static_cast<HBITMAP>(::LoadImageA(AfxGetModuleInstance(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                                             LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
}

void SetButtonBitmap(CVelButton* button, int id)
{
    if (button == nullptr)
        return;
    if (const HBITMAP bitmap = LoadModuleBitmap(id))
        button->SetBitmaps(bitmap, TRUE, NULL);
    button->Invalidate();
}

bool IsOwnWindow(HWND focus, std::initializer_list<HWND> windows)
{
    for (HWND window : windows)
        if (focus != NULL && focus == window)
            return true;
    return false;
}

}  // namespace

CWndKeyboard::CWndKeyboard()
{
    m_brush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    if (!::GetClassInfoExA(AfxGetModuleInstance(), kKeyboardWizardClass, &wc)) {
        wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetModuleInstance();
        wc.hCursor = ::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = m_brush;
        wc.lpszClassName = kKeyboardWizardClass;
        if (::RegisterClassExA(&wc) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            throw std::runtime_error("CWndKeyboard: the window class cannot be registered");
    }
}

CWndKeyboard::~CWndKeyboard()
{
    if (IsWindow())
        DestroyWindow();
    if (m_brush != NULL)
        ::DeleteObject(m_brush);
}

BOOL CWndKeyboard::CreatePopup(HWND owner)
{
    return CreateEx(WS_EX_TOOLWINDOW, kKeyboardWizardClass, "", WS_POPUP | WS_BORDER | WS_THICKFRAME, 0, 0, 0, 0,
                    owner, NULL);
}

HWND CWndKeyboard::GetEdit() const { return m_pEdit != nullptr ? m_pEdit->GetSafeHwnd() : NULL; }
HWND CWndKeyboard::GetList() const { return m_pList != nullptr ? m_pList->GetSafeHwnd() : NULL; }

int CWndKeyboard::GetRangeCount() const { return m_pList != nullptr ? m_pList->GetRangeCount() : 0; }

void CWndKeyboard::ReplaceRanges(const KeyboardCategoryList* list)
{
    if (m_pList != nullptr)
        m_pList->ReplaceRanges(list);
}

int CWndKeyboard::OnCreate()
{
    m_pPin = new CVelButton;
    m_pPin->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, kPinSize, kPinSize), this, kKeyboardPinId);
    SetButtonBitmap(m_pPin, kUnpinnedBitmap);
    m_pPin->SetTooltipText("总是显示");
    m_pClose = new CVelButton;
    m_pClose->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, kButtonWidth, kButtonWidth), this,
                     kKeyboardCloseId);
    SetButtonBitmap(m_pClose, kCloseBitmap);
    m_pClose->SetTooltipText("关闭");
    if ((m_flags & kWizardListMode) != 0) {
        m_pList = new CKeyboardListBox(this);
        m_pList->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                            LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT,
                        CRect(0, 0, 10, 10), this, kKeyboardListId);
        m_pEdit = new CVelInPlaceEdit;
        m_pEdit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_UPPERCASE | ES_AUTOHSCROLL | ES_WANTRETURN, 0, 0, 10,
                          10, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kKeyboardEditId)));
        ::SendMessageA(m_pEdit->GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)),
                       FALSE);
        ::SendMessageA(m_pEdit->GetSafeHwnd(), EM_LIMITTEXT, kKeyboardInputLimit, 0);
        const CSize size = m_pList->GetPreferredSize();
        ::SetWindowPos(m_hWnd, NULL, 0, 0, size.cx + 4, kCaptionHeight + size.cy + kListBottomGap,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::SetTimer(m_hWnd, kTimerId, kTimerPeriod, nullptr);
    Layout();
    return 0;
}

void CWndKeyboard::Layout()
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    if (m_pList != nullptr)
        ::MoveWindow(m_pList->GetSafeHwnd(), client.left, client.top + kCaptionHeight, client.right - client.left,
                     client.bottom - kListBottomGap - client.top - kCaptionHeight, TRUE);
    if (m_pEdit != nullptr)
        ::MoveWindow(m_pEdit->GetSafeHwnd(), client.left, client.bottom - kEditHeight, client.right - client.left,
                     kEditHeight, TRUE);
    if (m_pClose != nullptr)
        ::MoveWindow(m_pClose->GetSafeHwnd(), client.right - kButtonWidth, client.top, kButtonWidth, kButtonWidth,
                     TRUE);
}

void CWndKeyboard::Paint()
{
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    RECT strip{client.left + kButtonWidth, client.top, client.right - kButtonWidth, client.top + kCaptionHeight};
    ::FillRect(dc, &strip, m_brush);
    const HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 255));
    ::OffsetRect(&strip, 0, -1);
    ::DrawTextA(dc, "键盘精灵", -1, &strip, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
    ::EndPaint(m_hWnd, &ps);
}

HWND CWndKeyboard::MainWindow() const
{
    const HWND main = GetFormulaMainWindow();
    return main != NULL && ::IsWindow(main) ? main : NULL;
}

CString CWndKeyboard::GetInput() const
{
    char buffer[sizeof(DragStockInfo::text)] = {};
    if (m_pEdit != nullptr)
        ::GetWindowTextA(m_pEdit->GetSafeHwnd(), buffer, sizeof buffer);
    return buffer;
}

void CWndKeyboard::SetInput(const CString& text)
{
    if (m_pEdit != nullptr)
        ::SetWindowTextA(m_pEdit->GetSafeHwnd(), text.GetString());
}

void CWndKeyboard::Show(int command)
{
    if (command == SW_HIDE)
        SetInput("");
    const bool visible = ::IsWindowVisible(m_hWnd) != FALSE;
    if ((command == SW_HIDE) != visible)
        return;
    ShowWindow(command);
}

void CWndKeyboard::PlaceAt(const RECT& requested, uint32_t bits)
{
    RECT own;
    ::GetWindowRect(m_hWnd, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    RECT rect = requested;
    if ((bits & 1) != 0) {
        rect.left = std::max<LONG>(rect.left, 0);
        rect.right = rect.left + width;
    }
    if ((bits & 2) != 0)
        rect.bottom = rect.top + height;
    if ((bits & 4) != 0) {
        rect.left = rect.right - width;
        if (rect.left < 0) {
            rect.left = 0;
            rect.right = width;
        }
    }
    if ((bits & 8) != 0) {
        rect.top = rect.bottom - height;
        if (rect.top < 0) {
            rect.top = 0;
            rect.bottom = height;
        }
    }
    if (rect.left != own.left || rect.top != own.top)
        ::SetWindowPos(m_hWnd, NULL, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND CWndKeyboard::ShowForRequest(int command, const char* text, const void* placement)
{
    if (m_hWnd == NULL || m_pEdit == nullptr)
        return NULL;
    RECT requested{};
    uint32_t bits = 0;
    if (placement != nullptr) {
        std::memcpy(m_placement, placement, kWizardPlacementSize);
        std::memcpy(&requested, m_placement, sizeof requested);
        uint32_t target = 0;
        std::memcpy(&target, m_placement + 16, sizeof target);
        std::memcpy(&bits, m_placement + 20, sizeof bits);
        // A handle that is no window of this desktop is not kept.
        const HWND hTarget = reinterpret_cast<HWND>(static_cast<uintptr_t>(target));
        m_hTarget = hTarget != NULL && ::IsWindow(hTarget) ? hTarget : NULL;
        m_pEdit->SetReturnWindow(m_hTarget != NULL ? m_hTarget : MainWindow());
    }
    const bool hidden = !::IsWindowVisible(m_hWnd);
    UINT first = 0;
    if (text != nullptr && text[0] != '\0')
        first = static_cast<BYTE>(text[0]);
    if (command == SW_SHOW && hidden && first < 128) {
        SetInput("");
        m_pList->Texts().SetLast("");
    }
    if (first != 0)
        Relay(first, reinterpret_cast<LPARAM>(m_pList));
    if (!IsPinned() && (requested.left != 0 || requested.top != 0))
        PlaceAt(requested, bits & 0xF);
    Show(command);
    if (command != SW_HIDE) {
        ::SetFocus(m_pEdit->GetSafeHwnd());
        const int length = ::GetWindowTextLengthA(m_pEdit->GetSafeHwnd());
        ::SendMessageA(m_pEdit->GetSafeHwnd(), EM_SETSEL, static_cast<WPARAM>(length), length);
    }
    return m_hWnd;
}

void CWndKeyboard::OnInputChange()
{
    char pending[kPendingSize + 1] = {};
    std::memcpy(pending, m_placement + kPendingOffset, kPendingSize);
    if (pending[0] != '\0') {
        std::memset(m_placement + kPendingOffset, 0, kPendingSize);
        SetInput(pending);  // its own change searches
        return;
    }
    if (m_pList != nullptr)
        m_pList->StartSearch(GetInput());
}

void CWndKeyboard::TypeFromList(UINT code)
{
    CString text = GetInput();
    if (code > 127) {
        m_doubleByte[m_doubleByteCount++] = static_cast<uint8_t>(code);
        if (m_doubleByteCount < 2)
            return;
        m_doubleByteCount = 0;
        text += static_cast<char>(m_doubleByte[0]);
        text += static_cast<char>(m_doubleByte[1]);
    } else if (code == VK_BACK) {
        if (text.IsEmpty())
            return;
        // A double-byte character goes whole: half of one is no text.
        int cut = text.GetLength() - 1;
        for (int i = 0; i < text.GetLength(); ++i) {
            if (::IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.GetLength()) {
                if (i + 2 == text.GetLength())
                    cut = i;
                ++i;
            }
        }
        text = text.Left(cut);
    } else {
        text += static_cast<char>(code);
    }
    SetInput(text);
    const HWND edit = m_pEdit->GetSafeHwnd();
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(text.GetLength()), text.GetLength());
    ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}

LRESULT CWndKeyboard::RelayFromList(WPARAM key)
{
    switch (key) {
    case VK_RETURN:
        if (!IsPinned())
            SetInput("");
        return 1;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
    case 10:
    case 11:
        return 0;
    case VK_LEFT:
    case VK_RIGHT:
        if (m_pEdit != nullptr)
            ::SetFocus(m_pEdit->GetSafeHwnd());
        return 0;
    default:
        TypeFromList(static_cast<UINT>(key & 0xFF));
        return 1;
    }
}

LRESULT CWndKeyboard::Relay(WPARAM key, LPARAM source)
{
    if (m_pList == nullptr || m_pEdit == nullptr)
        return 0;
    if (key == VK_ESCAPE) {
        SetInput("");
        m_pList->Texts().SetLast("");
        if (const HWND main = MainWindow())
            ::SetFocus(main);
        if (IsPinned())
            ::SetFocus(m_pEdit->GetSafeHwnd());
        else
            Show(SW_HIDE);
        return 1;
    }
    // The source is only compared with the wizard's own controls, never followed.
    if (source == reinterpret_cast<LPARAM>(m_pEdit)) {
        switch (key) {
        case VK_RETURN: ChooseFromList(); return 1;
        case VK_PRIOR:
        case VK_NEXT:
        case VK_UP:
        case VK_DOWN:
            m_pList->CompleteSearchNow();
            if (m_pList->GetCount() <= 0)
                return 0;
            ::SetFocus(m_pList->GetSafeHwnd());
            ::SendMessageA(m_pList->GetSafeHwnd(), WM_KEYDOWN, key, 0);
            return 1;
        default: return 1;
        }
    }
    if (source == reinterpret_cast<LPARAM>(m_pList))
        return RelayFromList(key);
    return 0;
}

void CWndKeyboard::ChooseFromList()
{
    if (m_pList == nullptr)
        return;
    // Enter typed ahead of the search thread chooses among the rows of what was typed; rows the
    // user went through on the list stay as they were.
    if (::GetFocus() != m_pList->GetSafeHwnd())
        m_pList->CompleteSearchNow();
    const int rows = m_pList->GetCount();
    int row = rows > 0 ? m_pList->GetCurSel() : -1;
    if (rows > 0 && row < 0)
        row = 0;
    const KeyboardItemData* found = row >= 0 ? m_pList->GetRowRecord(row) : nullptr;
    const KeyboardItemData record = found != nullptr ? *found : KeyboardItemData{};
    CString rowText;
    if (found != nullptr)
        m_pList->GetText(row, rowText);
    if (!IsPinned()) {
        // The focus goes back before the wizard hides: hiding it while it is the active window
        // lets the system activate some other window first, and the focus may end on none.
        const HWND back = m_hTarget != NULL && ::IsWindow(m_hTarget) ? m_hTarget : MainWindow();
        if (back != NULL)
            ::SetFocus(back);
        Show(SW_HIDE);
    }
    if (found != nullptr)
        SendChoice(record, rowText);
}

void CWndKeyboard::SendChoice(const KeyboardItemData& record, const CString& rowText)
{
    const HWND target = m_hTarget != NULL && ::IsWindow(m_hTarget) ? m_hTarget : MainWindow();
    if (target == NULL)
        return;
    DragStockInfo& info = ChoiceRecord();
    info.Reset();
    WPARAM code = kChoiceSecurity;
    LPARAM argument = reinterpret_cast<LPARAM>(&info);
    switch (record.kind) {
    case kKeyboardRowSecurity: {
        const auto* entry = static_cast<const StockEntry*>(record.pointer);
        if (entry == nullptr)
            return;
        info.firstWord = kChoiceSecurity;
        info.SetCode(&entry->key);
        break;
    }
    case kKeyboardRowFormula:
        info.firstWord = kChoiceFormula;
        code = kChoiceFormula;
        argument = reinterpret_cast<LPARAM>(record.pointer);
        break;
    case kKeyboardRowCommandBlock: {
        const auto* entry = static_cast<const KeyboardCommandEntry*>(record.pointer);
        info.firstWord = kChoiceCommandBlock;
        if (entry != nullptr && entry->block != nullptr)
            info.SetExtra(entry->block);
        code = kChoiceCommandBlock;
        break;
    }
    default: {
        CString text = rowText;
        text.Trim();
        const int dollar = rowText.Find('$');
        if (rowText.Find(' ') >= 0 && dollar >= 0) {
            info.firstWord = kChoicePageName;
            info.SetText(rowText.Mid(dollar + 1).GetString());
            code = kChoicePageName;
        } else {
            const int space = text.Find(' ');
            info.firstWord = kChoiceCommand;
            info.SetText((space >= 0 ? text.Left(space) : text).GetString());
        }
        break;
    }
    }
    AfxSendInProcess(target, g_msgCompileDragData, code, argument);
    if (record.kind == kKeyboardRowFormula && !IsPinned())
        Show(SW_HIDE);
}

void CWndKeyboard::Cancel() { Relay(VK_ESCAPE, 0); }

void CWndKeyboard::TogglePin()
{
    if (IsPinned()) {
        m_flags &= ~kWizardPinned;
        SetButtonBitmap(m_pPin, kUnpinnedBitmap);
        Show(SW_HIDE);
    } else {
        m_flags |= kWizardPinned;
        SetButtonBitmap(m_pPin, kPinnedBitmap);
    }
    if (m_pEdit != nullptr)
        ::SetFocus(m_pEdit->GetSafeHwnd());
}

void CWndKeyboard::OnTimer()
{
    if (!::IsWindowVisible(m_hWnd))
        return;
    const HWND main = MainWindow();
    if (main != NULL && ::IsIconic(main)) {
        Show(SW_HIDE);
        ::SetFocus(main);
        return;
    }
    if (IsPinned() || (m_flags & kWizardHideOnFocusLoss) == 0)
        return;
    if (!IsOwnWindow(::GetFocus(), {m_hWnd, GetList(), GetEdit(), m_pPin != nullptr ? m_pPin->GetSafeHwnd() : NULL,
                                    m_pClose != nullptr ? m_pClose->GetSafeHwnd() : NULL}))
        Show(SW_HIDE);
}

LRESULT CWndKeyboard::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        OnCreate();
        return result;
    }
    case WM_PAINT: Paint(); return 0;
    case WM_SIZE: Layout(); break;
    case WM_TIMER:
        if (wParam == kTimerId) {
            OnTimer();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        // The caption strip drags the window.
        if (HIWORD(lParam) < kCaptionHeight) {
            ::PostMessageA(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            Relay(VK_ESCAPE, 0);
            return 0;
        }
        break;
    case WM_CHAR:
        return Relay(wParam, reinterpret_cast<LPARAM>(m_pList));
    case kKeyboardRelay: return Relay(wParam, lParam);
    case WM_COMMAND:
        if (LOWORD(wParam) == kKeyboardEditId && HIWORD(wParam) == EN_CHANGE) {
            OnInputChange();
            return 0;
        }
        if (LOWORD(wParam) == kKeyboardPinId && HIWORD(wParam) == BN_CLICKED) {
            TogglePin();
            return 0;
        }
        if (LOWORD(wParam) == kKeyboardCloseId && HIWORD(wParam) == BN_CLICKED) {
            Show(SW_HIDE);
            if (const HWND main = MainWindow())
                ::SetFocus(main);
            m_flags &= ~kWizardPinned;
            SetButtonBitmap(m_pPin, kUnpinnedBitmap);
            return 0;
        }
        break;
    case WM_DESTROY:
        ::KillTimer(m_hWnd, kTimerId);
        // The list stops its search thread before anything it reads goes.
        if (m_pList != nullptr)
            m_pList->StopSearch();
        break;
    case WM_NCDESTROY: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        delete m_pList;
        m_pList = nullptr;
        delete m_pEdit;
        m_pEdit = nullptr;
        delete m_pPin;
        m_pPin = nullptr;
        delete m_pClose;
        m_pClose = nullptr;
        return result;
    }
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
    wizard->SetFlags(wizard->GetFlags() | kWizardListMode | kWizardFixed);
    if (!wizard->CreatePopup(owner))
        return nullptr;
    cell = std::move(wizard);
    return cell.get();
}

void DestroyKeyboardWizard() { WizardCell().reset(); }

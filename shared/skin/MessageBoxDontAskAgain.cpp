#include "shared/skin/MessageBoxDontAskAgain.h"
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/ProgramFolders.h"
#include "shared/skin/DlgTemplateBuilder.h"

namespace {

constexpr UINT kAppTitleString = 57344;
constexpr int kButtonWidth = 75, kButtonHeight = 23, kButtonStep = 81;

struct ButtonDef {
    int id;
    const char* text;
};
constexpr ButtonDef kOk = {IDOK, "OK"}, kCancel = {IDCANCEL, "Cancel"}, kAbort = {IDABORT, "&Abort"},
                    kRetry = {IDRETRY, "&Retry"}, kIgnore = {IDIGNORE, "&Ignore"}, kYes = {IDYES, "&Yes"},
                    kNo = {IDNO, "&No"}, kContinue = {11, "&Continue"}, kHelp = {kMbHelpId, "&Help"};

std::vector<ButtonDef> ButtonsOf(UINT nType)
{
    switch (nType & 0xF) {
    case 1: return {kOk, kCancel};
    case 2: return {kAbort, kRetry, kIgnore};
    case 3: return {kYes, kNo, kCancel};
    case 4: return {kYes, kNo};
    case 5: return {kRetry, kCancel};
    case 8: return {kContinue, kAbort};
    default: return {kOk};  // set 0 and every unknown value
    }
}

bool HasCancel(UINT nType)
{
    const UINT set = nType & 0xF;
    return set == 1 || set == 3 || set == 5;
}

LPCSTR IconOf(UINT nType)
{
    switch (nType & 0xF0) {
    case 0x10: return IDI_HAND;
    case 0x20: return IDI_QUESTION;
    case 0x30: return IDI_EXCLAMATION;
    case 0x40: return IDI_ASTERISK;
    default: return nullptr;
    }
}

UINT ModeBit(UINT nType)
{
    if (nType & kMbDontAskAgain)
        return kMbDontAskAgain;
    return (nType & kMbDontShowAgain) ? kMbDontShowAgain : 0;
}

CString AgainIniPath() { return GetFolderPath(kFolderSetting) + "again.ini"; }

CString KeyOf(UINT nType)
{
    CString key;
    key.Format("%d", static_cast<int>(nType & 0xF000000));
    return key;
}

bool Remembered(const char* lpszSection, UINT nType)
{
    return ::GetPrivateProfileIntA(lpszSection, KeyOf(nType), 1, AgainIniPath()) == 0;
}

void Remember(const char* lpszSection, UINT nType)
{
    ::WritePrivateProfileStringA(lpszSection, KeyOf(nType), "0", AgainIniPath());
}

// What the dialog procedure needs; it lives as long as the box.
struct BoxState {
    UINT type = 0;
    UINT helpContext = 0;
    bool modeless = false;
    std::string section;  // empty: nothing remembered
    HFONT font = nullptr;
    HICON icon = nullptr;
    int defaultId = IDOK;
};

HFONT CreateBoxFont()
{
    LOGFONTA lf = {};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH;
    lstrcpynA(lf.lfFaceName, "宋体", LF_FACESIZE);
    return ::CreateFontIndirectA(&lf);
}

// The icon static draws the icon and nothing else.
LRESULT CALLBACK IconProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hWnd, &ps);
        if (HICON hIcon = reinterpret_cast<HICON>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA)))
            ::DrawIcon(hdc, 0, 0, hIcon);
        ::EndPaint(hWnd, &ps);
    }
    return 0;
}

void CloseBox(HWND hDlg, BoxState* pState, int result)
{
    if (pState->modeless) {
        if ((result & ModeBit(pState->type)) != 0 && !pState->section.empty())
            Remember(pState->section.c_str(), pState->type);
        ::DestroyWindow(hDlg);
    } else {
        ::EndDialog(hDlg, result);
    }
}

void OpenHelp(HWND hDlg, UINT nHelpContext)
{
    char path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    std::string help(path, n);
    const size_t dot = help.find_last_of('.');
    const size_t slash = help.find_last_of("\\/");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        help.resize(dot);
    help += ".hlp";
    if (nHelpContext != 0)
        ::WinHelpA(hDlg, help.c_str(), HELP_CONTEXT, nHelpContext);
    else
        ::WinHelpA(hDlg, help.c_str(), HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(""));
}

INT_PTR CALLBACK BoxProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    BoxState* pState = reinterpret_cast<BoxState*>(::GetWindowLongPtrA(hDlg, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        pState = reinterpret_cast<BoxState*>(lParam);
        ::SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
        const int fonted[] = {kMbTextId, kMbHelpId, kMbCheckId};
        for (int id : fonted)
            if (HWND h = ::GetDlgItem(hDlg, id))
                ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(pState->font), FALSE);
        for (int id = 1; id <= 10; ++id)
            if (HWND h = ::GetDlgItem(hDlg, id))
                ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(pState->font), FALSE);
        ::CheckDlgButton(hDlg, kMbCheckId, BST_UNCHECKED);
        if (!HasCancel(pState->type))
            ::EnableMenuItem(::GetSystemMenu(hDlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        if (HWND hIcon = ::GetDlgItem(hDlg, kMbIconId)) {
            ::SetWindowLongPtrA(hIcon, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pState->icon));
            ::SetWindowLongPtrA(hIcon, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&IconProc));
        }
        if (HWND hDefault = ::GetDlgItem(hDlg, pState->defaultId))
            ::SetFocus(hDefault);
        return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
        if (pState == nullptr)
            return FALSE;
        const int id = LOWORD(wParam);
        if ((id == IDCANCEL && !HasCancel(pState->type)) || id == 8 || id == kMbCheckId)
            return TRUE;
        if (id == kMbHelpId) {
            OpenHelp(hDlg, pState->helpContext);
            return TRUE;
        }
        const bool ticked = ::IsDlgButtonChecked(hDlg, kMbCheckId) == BST_CHECKED;
        CloseBox(hDlg, pState, id + (ticked ? static_cast<int>(ModeBit(pState->type)) : 0));
        return TRUE;
    }
    case WM_NCDESTROY:
        if (pState != nullptr && pState->modeless) {
            ::DeleteObject(pState->font);
            delete pState;
            ::SetWindowLongPtrA(hDlg, DWLP_USER, 0);
        }
        return FALSE;
    default:
        return FALSE;
    }
}

int PixelsToUnitsX(int x, int baseX) { return ::MulDiv(x, 4, baseX); }
int PixelsToUnitsY(int y, int baseY) { return ::MulDiv(y, 8, baseY); }

struct Layout {
    RECT text{}, icon{}, check{};
    int rowTop = 0, firstButton = 0, width = 0, height = 0;
};

Layout LayOut(const char* lpszText, HFONT hFont, bool hasIcon, int nButtons, bool hasCheck)
{
    Layout l;
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(hdc, hFont);
    const int square = ::GetSystemMetrics(SM_CXSCREEN) / 2 + 50;
    RECT measured = {0, 0, square, square};
    ::DrawTextA(hdc, lpszText, -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(hdc, old);
    ::ReleaseDC(nullptr, hdc);
    l.text = {16, 16, 16 + measured.right + 12, 16 + measured.bottom + 5};
    l.width = l.text.right;
    l.height = std::max<int>(l.text.bottom, 70);
    int lowest = l.text.bottom;
    if (hasIcon) {
        const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
        l.icon = {8, 8, cx + 10, cy + 10};
        ::OffsetRect(&l.text, cx + 8, 0);
        l.width = l.text.right + 8;
        lowest = std::max<int>(lowest, l.icon.bottom);
    }
    l.rowTop = lowest + 8;
    const int rowWidth = nButtons * kButtonStep - 6;
    l.height = l.rowTop + kButtonHeight + 10;
    l.width = std::max(l.width, rowWidth + 32);
    l.firstButton = (l.width - rowWidth) / 2;
    if (hasCheck) {
        l.check = {17, l.rowTop + 35, 137, l.rowTop + 51};
        l.height = l.rowTop + 59;
        l.width = std::max(l.width, 137);
    }
    l.width = std::max(l.width, l.firstButton + rowWidth + 16);
    return l;
}

CString CaptionOr(const char* lpszCaption)
{
    if (lpszCaption != nullptr && lpszCaption[0] != '\0')
        return lpszCaption;
    CString title;
    if (!title.LoadString(kAppTitleString) || title.IsEmpty())
        title = "Error";
    return title;
}

}  // namespace

int MessageBoxDontAskAgain(HWND hOwner, const char* lpszText, const char* lpszCaption, UINT nType,
                           UINT nHelpContext, BOOL bModeless, const char* lpszSection)
{
    const bool remembers = (nType & (kMbDontAskAgain | kMbDontShowAgain)) != 0 && lpszSection != nullptr &&
                           lpszSection[0] != '\0';
    if (remembers && Remembered(lpszSection, nType))
        return IDCANCEL;
    if (hOwner == nullptr)
        hOwner = ::GetDesktopWindow();
    const CString caption = CaptionOr(lpszCaption);
    if ((nType & MB_ICONHAND) && (nType & MB_SYSTEMMODAL))
        return ::MessageBoxA(hOwner, lpszText, caption, nType & ~(kMbDontAskAgain | kMbDontShowAgain));

    std::string text = lpszText != nullptr ? lpszText : "";
    if (text.size() > static_cast<size_t>(CDlgTemplateBuilder::kMaxText))
        text.resize(CDlgTemplateBuilder::kMaxText);
    std::vector<ButtonDef> buttons = ButtonsOf(nType);
    if (nType & kMbHelpButton)
        buttons.push_back(kHelp);
    const LPCSTR iconName = IconOf(nType);
    const UINT modeBit = ModeBit(nType);
    const size_t defaultIndex = (nType & 0xF00) >> 8;

    BoxState* pState = nullptr;
    int result = IDCANCEL;
    try {
        auto state = std::make_unique<BoxState>();
        state->type = nType;
        state->helpContext = nHelpContext;
        state->modeless = bModeless != FALSE;
        if (remembers)
            state->section = lpszSection;
        state->icon = iconName != nullptr ? ::LoadIconA(nullptr, iconName) : nullptr;
        state->defaultId = buttons[defaultIndex < buttons.size() ? defaultIndex : 0].id;
        state->font = CreateBoxFont();

        const Layout l = LayOut(text.c_str(), state->font, iconName != nullptr, static_cast<int>(buttons.size()),
                                modeBit != 0);
        const LONG units = ::GetDialogBaseUnits();
        const int bx = std::max<int>(LOWORD(units), 1), by = std::max<int>(HIWORD(units), 1);
        auto ux = [&](int x) { return PixelsToUnitsX(x, bx); };
        auto uy = [&](int y) { return PixelsToUnitsY(y, by); };
        DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        if (nType & MB_SYSTEMMODAL)
            style |= DS_SYSMODAL;
        CDlgTemplateBuilder builder(style, ux(l.width), uy(l.height), caption);
        if (iconName != nullptr)
            builder.AddItem(CDlgTemplateBuilder::kStatic, SS_LEFT, ux(l.icon.left), uy(l.icon.top),
                            ux(l.icon.right - l.icon.left), uy(l.icon.bottom - l.icon.top), kMbIconId, "");
        builder.AddItem(CDlgTemplateBuilder::kStatic, SS_LEFT | SS_NOPREFIX, ux(l.text.left), uy(l.text.top),
                        ux(l.text.right - l.text.left), uy(l.text.bottom - l.text.top), kMbTextId, text.c_str());
        int x = l.firstButton;
        for (const ButtonDef& b : buttons) {
            const DWORD kind = b.id == state->defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            builder.AddItem(CDlgTemplateBuilder::kButton, kind | WS_TABSTOP, ux(x), uy(l.rowTop), ux(kButtonWidth),
                            uy(kButtonHeight), static_cast<WORD>(b.id), b.text);
            x += kButtonStep;
        }
        if (modeBit != 0)
            builder.AddItem(CDlgTemplateBuilder::kButton, BS_AUTOCHECKBOX | WS_TABSTOP, ux(l.check.left),
                            uy(l.check.top), ux(l.check.right - l.check.left), uy(l.check.bottom - l.check.top),
                            kMbCheckId, modeBit == kMbDontAskAgain ? "下次不再询问!" : "下次不再提示!");

        HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
        if (bModeless) {
            pState = state.release();  // the box owns it from here and frees it when destroyed
            HWND hBox = ::CreateDialogIndirectParamA(hInstance, builder.GetTemplate(), hOwner, &BoxProc,
                                                     reinterpret_cast<LPARAM>(pState));
            if (hBox == nullptr) {
                ::DeleteObject(pState->font);
                delete pState;
            }
            return static_cast<int>(reinterpret_cast<INT_PTR>(hBox));  // window handles fit 32 bits
        }
        result = static_cast<int>(::DialogBoxIndirectParamA(hInstance, builder.GetTemplate(), hOwner, &BoxProc,
                                                            reinterpret_cast<LPARAM>(state.get())));
        ::DeleteObject(state->font);
    } catch (const std::bad_alloc&) {
        ::MessageBoxA(hOwner, "Memory allocation for dialog template failed.", "Allocation Failure",
                      MB_ICONWARNING);
        return IDCANCEL;
    }
    if (remembers && result > 0 && (result & modeBit) != 0)
        Remember(lpszSection, nType);
    return result;
}

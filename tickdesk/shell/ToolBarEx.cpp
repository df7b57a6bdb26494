/*
 * Adds text labels, two icon sizes, customisation by the user and saved state to a tool bar.
 * Loading copies the buttons into m_records, which later feed the customise dialog and the reset.
 * The text and icon options are shared by the bars of the process, but applying one re-forms only
 * the bar it is called on. Customize runs the control's dialog under a hook and then calls
 * SaveState, during which the control sends TBN_SAVE back through OnChildNotify to OnSave.
 * OnRestore expects the layout that OnSave produces.
 */
#include "tickdesk/shell/ToolBarEx.h"
#include <algorithm>
#include <cstring>
#include "platform/bars/DockLayout.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/ResourceHandle.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/LetterPairs.h"
#include "shared/skin/GlyphStrip.h"
#include "shared/skin/VelMenu.h"

IMPLEMENT_DYNAMIC(CToolBarEx, CToolBar)

int CToolBarEx::s_nTitleRowTop = 0;
int CToolBarEx::s_nTitleRowBottom = 0;
int CToolBarEx::s_nTitleRowWidth = 0;

namespace {

constexpr char kOptionSection[] = "工具条";
constexpr char kOptionKey[] = "工具条-DispText";
constexpr char kStateSection[] = "Toolbar Setting";
constexpr DWORD kMaxStateBytes = 260;
// Two DWORDs, the icon option and then the text option, placed ahead of the control's own data.
constexpr int kOptionBytes = 8;
constexpr int kGripperWidth = 7;
constexpr int kChevronZoneHorizontal = 24;
constexpr int kChevronZoneVertical = 50;
constexpr int kChevronGlyphHorizontal = 18;
constexpr int kChevronGlyphVertical = 19;

// Process-wide, not per bar: a change made through one bar is what the next bar's SaveState or
// OnToolBarChange uses.
int g_textOption = kTextNone;
int g_iconOption = kIconSmall;
HIMAGELIST g_chevrons = NULL;
int g_barCount = 0;
ToolBarCustomizeFactory g_customizeFactory = nullptr;

// The bar whose customisation runs (one at a time) and its hook.
CToolBarEx* g_pCustomizing = nullptr;
HHOOK g_hCustomizeHook = NULL;
// Created and deleted by Customize; the hook deletes it early when attaching throws.
CToolBarCustomizeExtension* g_pCustomizeExt = nullptr;

// Magenta pixels become the transparent mask. The image list keeps its own copy of the pixels, so
// the strip bitmap is deleted at once. When the resource is missing the result is NULL, and the
// next bar constructed tries again.
HIMAGELIST LoadChevrons()
{
    HBITMAP hStrip = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kGlyphStripResource),
                                                       IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (hStrip == NULL)
        return NULL;
    HIMAGELIST hList = ::ImageList_Create(kGlyphSize, kGlyphSize, ILC_COLOR24 | ILC_MASK, 20, 0);
    ::ImageList_AddMasked(hList, hStrip, RGB(255, 0, 255));
    ::DeleteObject(hStrip);
    return hList;
}

// Stored numbers pass through here, so an unknown value from the profile or the registry turns
// into no text.
int NormalisedTextOption(int option) { return option == kTextBelow || option == kTextRight ? option : kTextNone; }

CString StringResource(UINT id)
{
    CString s;
    if (id == 0 || !s.LoadString(id))
        return CString();
    return s;
}

}  // namespace

void SetToolBarCustomizeFactory(ToolBarCustomizeFactory factory) { g_customizeFactory = factory; }

// The caller owns the returned object; Customize deletes it when the dialog has closed.
CToolBarCustomizeExtension* MakeToolBarCustomizeDialog(CToolBarEx* pBar, int textOption, int iconOption)
{
    return pBar != nullptr ? new CCustomizeDialog(pBar, textOption, iconOption) : nullptr;
}

// This getter and the next two accept any index and answer a neutral value outside the range: an
// empty text, style 0 or image -1.
CString CToolBarEx::GetButtonText(int index) const
{
    return index >= 0 && index < GetButtonCount() ? m_records[static_cast<size_t>(index)].label : CString();
}

BYTE CToolBarEx::GetButtonStyle(int index) const
{
    return index >= 0 && index < GetButtonCount() ? m_records[static_cast<size_t>(index)].button.fsStyle : BYTE(0);
}

int CToolBarEx::GetButtonImage(int index) const
{
    return index >= 0 && index < GetButtonCount() ? m_records[static_cast<size_t>(index)].button.iBitmap : -1;
}

HFONT CToolBarEx::GetBarFont() const
{
    return m_hWnd != NULL ? reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)) : NULL;
}

// The text option is read again from the profile for each new bar, while the icon option goes back
// to small until OnRestore or SetIconOptions sets another.
CToolBarEx::CToolBarEx()
{
    m_clrHighlight = m_clrShadow = m_clrFace = ::GetSysColor(COLOR_BTNFACE);
    ReadTextOption();
    g_iconOption = kIconSmall;
    if (g_chevrons == NULL)
        g_chevrons = LoadChevrons();
    ++g_barCount;
}

CToolBarEx::~CToolBarEx()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->WriteProfileInt(kOptionSection, kOptionKey, g_textOption);
    // The window is destroyed while the object is still a CToolBarEx. In the base destructor its
    // members would be gone and its overrides no longer reached.
    if (m_hWnd != NULL)
        DestroyWindow();
    // Other bars still draw their chevrons from the shared list: the last one deletes it.
    if (--g_barCount == 0 && g_chevrons != NULL) {
        ::ImageList_Destroy(g_chevrons);
        g_chevrons = NULL;
    }
}

void CToolBarEx::ReadTextOption()
{
    CWinApp* pApp = AfxGetApp();
    const int stored = pApp != nullptr ? static_cast<int>(pApp->GetProfileInt(kOptionSection, kOptionKey, kTextNone))
                                       : kTextNone;
    g_textOption = NormalisedTextOption(stored);
}

int CToolBarEx::GetTextOption() { return g_textOption; }
int CToolBarEx::GetIconOption() { return g_iconOption; }
int CToolBarEx::GetBarCount() { return g_barCount; }
HIMAGELIST CToolBarEx::GetChevronImages() { return g_chevrons; }

// Takes the text after the last line break, the part that holds the short tip in a command string:
// "Open a file\nOpen" gives "Open". A string without a break is used whole.
CString CToolBarEx::LabelForCommand(UINT nCommand)
{
    const CString s = StringResource(nCommand);
    const int nl = s.ReverseFind('\n');
    return nl >= 0 ? s.Mid(nl + 1) : s;
}

BOOL CToolBarEx::HasButtonText(UINT) { return TRUE; }

BOOL CToolBarEx::LoadToolBar(UINT nIDResource)
{
    if (!CToolBar::LoadToolBar(nIDResource))
        return FALSE;
    // Runs only after the base class has loaded, because the records are read back from the
    // control's buttons.
    InitButtons();
    return TRUE;
}

BOOL CToolBarEx::LoadButtons(UINT nIDResource)
{
    m_nButtonsResource = nIDResource;
    const BOOL loaded = LoadToolBar(nIDResource);
    Relayout();
    return loaded;
}

// Rebuilds the records with the control's buttons first, in their order, and the extra ones after
// them. The extras are not put on the bar; they are only offered through OnGetButtonInfo.
// m_nInitialCount marks the border between the two groups.
void CToolBarEx::InitButtons(const std::vector<ToolBarButtonRecord>* pExtra)
{
    m_records.clear();
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        ToolBarButtonRecord r;
        GetButton(i, &r.button);
        if ((r.button.fsStyle & BTNS_SEP) == 0)
            r.label = LabelForCommand(static_cast<UINT>(r.button.idCommand));
        // The records keep no string index; ApplyTextOption assigns one to the live button when
        // text is shown.
        r.button.iString = -1;
        r.isDefault = 1;
        m_records.push_back(r);
    }
    m_nInitialCount = count;
    if (pExtra != nullptr)
        m_records.insert(m_records.end(), pExtra->begin(), pExtra->end());
    m_records.shrink_to_fit();
    ApplyTextOption(g_textOption);
    ModifyStyle(0, CCS_ADJUSTABLE);
}

// The control's string pool can only grow, so each label is added once and its index remembered.
// Without the map, every change of the text option would add all labels again. A failed add is not
// remembered and is tried again next time.
int CToolBarEx::LabelIndex(const CString& label)
{
    const std::string key(static_cast<LPCSTR>(label));
    auto it = m_labelIndex.find(key);
    if (it != m_labelIndex.end())
        return it->second;
    std::string pool = key;
    // TB_ADDSTRING expects a list of strings closed by an extra null, so "Open" is passed as
    // "Open\0\0".
    pool.push_back('\0');
    pool.push_back('\0');
    const int index = static_cast<int>(::SendMessageA(m_hWnd, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(pool.data())));
    if (index >= 0)
        m_labelIndex[key] = index;
    return index;
}

// Sets the option for the process and re-forms this bar's buttons. Text at the right needs the
// list style together with mixed buttons, where only buttons with BTNS_SHOWTEXT show their text.
// Text below needs neither, so there each button with a label shows it.
void CToolBarEx::ApplyTextOption(int nOption)
{
    nOption = NormalisedTextOption(nOption);
    g_textOption = nOption;
    if (nOption == kTextRight) {
        ModifyStyle(0, TBSTYLE_LIST);
        ::SendMessageA(m_hWnd, TB_SETEXTENDEDSTYLE, TBSTYLE_EX_MIXEDBUTTONS, TBSTYLE_EX_MIXEDBUTTONS);
    } else {
        ModifyStyle(TBSTYLE_LIST, 0);
        ::SendMessageA(m_hWnd, TB_SETEXTENDEDSTYLE, TBSTYLE_EX_MIXEDBUTTONS, 0);
    }
    ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    // The count stays valid throughout the loop, because each button is deleted and inserted again
    // at the same index.
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON b;
        if (!GetButton(i, &b) || (b.fsStyle & BTNS_SEP))
            continue;
        const CString label = LabelForCommand(static_cast<UINT>(b.idCommand));
        b.fsStyle = static_cast<BYTE>((b.fsStyle & ~BTNS_SHOWTEXT) | BTNS_AUTOSIZE);
        if (nOption == kTextNone || label.IsEmpty()) {
            b.iString = -1;
        } else {
            b.iString = LabelIndex(label);
            if (nOption == kTextRight && HasButtonText(static_cast<UINT>(b.idCommand)))
                b.fsStyle |= BTNS_SHOWTEXT;
        }
        // The string index of a button is set by putting it back.
        ::SendMessageA(m_hWnd, TB_DELETEBUTTON, static_cast<WPARAM>(i), 0);
        ::SendMessageA(m_hWnd, TB_INSERTBUTTONA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
    }
    ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
    ::SendMessageA(m_hWnd, TB_SETMAXTEXTROWS, nOption == kTextNone ? 0 : 1, 0);
    m_bDelayedButtonLayout = TRUE;
}

void CToolBarEx::Relayout()
{
    ::SendMessageA(m_hWnd, TB_AUTOSIZE, 0, 0);
    m_bDelayedButtonLayout = TRUE;
    if (CDockLayout* pLayout = GetDockLayout())
        pLayout->RequestLayout();
    if (m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, NULL, TRUE);
}

// Without a window nothing changes, not even the shared option. Passing FALSE for bRelayout lets a
// caller make several changes and lay out once at the end, as OnReset does.
void CToolBarEx::SetTextOptions(int nOption, BOOL bRelayout)
{
    if (m_hWnd == NULL)
        return;
    ApplyTextOption(nOption);
    if (bRelayout)
        Relayout();
}

// Moves the row count away and back, 0 to 1 to 0 without text or 1 to 2 to 1 with it, so that the
// control works out its button sizes anew. Redrawing is off meanwhile, so the step between is not
// painted.
void CToolBarEx::RefreshRows()
{
    const int rows = g_textOption == kTextNone ? 0 : 1;
    ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(m_hWnd, TB_SETMAXTEXTROWS, rows + 1, 0);
    ::SendMessageA(m_hWnd, TB_SETMAXTEXTROWS, rows, 0);
    ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
}

void CToolBarEx::SetIconOptions(int nOption, BOOL bRelayout)
{
    if (m_hWnd == NULL)
        return;
    // The image size must be set before ReloadBitmap, which loads the bitmap at that size. A value
    // that is neither small nor large keeps the current size and option but still reloads.
    if (nOption == kIconSmall)
        m_sizeImage = CSize(16, 15);
    else if (nOption == kIconLarge)
        m_sizeImage = CSize(24, 24);
    if (nOption == kIconSmall || nOption == kIconLarge)
        g_iconOption = nOption;
    ReloadBitmap(g_iconOption == kIconLarge);
    ::SendMessageA(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(m_sizeImage.cx, m_sizeImage.cy));
    RefreshRows();
    if (bRelayout)
        Relayout();
}

void CToolBarEx::ReloadBitmap(BOOL)
{
    // Without a recorded source the bitmap stays as it is.
    if (m_nIDBitmap == 0 || m_hInstImage == NULL)
        return;
    // Separators have no image and the extra records are not counted. Twelve initial buttons with
    // three separators make nine images, so large icons give a bitmap 216 pixels wide. The lower
    // bound of 1 avoids a width of 0.
    int images = 0;
    for (int i = 0; i < m_nInitialCount && i < static_cast<int>(m_records.size()); ++i)
        images += (m_records[static_cast<size_t>(i)].button.fsStyle & BTNS_SEP) == 0 ? 1 : 0;
    HBITMAP hBitmap =
        LoadSysColorBitmap(m_hInstImage, m_nIDBitmap, std::max(images, 1) * m_sizeImage.cx, m_sizeImage.cy);
    if (hBitmap != NULL)
        SetBitmapImages(hBitmap, m_sizeImage);
}

// --- customisation

BOOL CToolBarEx::OnGetButtonInfo(NMTOOLBARA* pInfo)
{
    // The control asks for items 0, 1, 2 and so on until it gets FALSE, so the end of m_records
    // ends the list of available buttons. The label is cut to fit the control's buffer and always
    // terminated.
    if (pInfo->iItem < 0 || static_cast<size_t>(pInfo->iItem) >= m_records.size())
        return FALSE;
    const ToolBarButtonRecord& r = m_records[static_cast<size_t>(pInfo->iItem)];
    pInfo->tbButton = r.button;
    if (pInfo->pszText != nullptr && pInfo->cchText > 0)
        ::lstrcpynA(pInfo->pszText, r.label, pInfo->cchText);
    return TRUE;
}

BOOL CToolBarEx::OnQueryDelete(const NMTOOLBARA* pInfo) const
{
    // Refuses only a hidden button with a command id; separators, whose id is 0, and visible
    // buttons may be removed.
    return !(pInfo->tbButton.idCommand != 0 && (pInfo->tbButton.fsState & TBSTATE_HIDDEN));
}

void CToolBarEx::OnReset()
{
    ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    while (GetCount() > 0)
        ::SendMessageA(m_hWnd, TB_DELETEBUTTON, 0, 0);
    for (const ToolBarButtonRecord& r : m_records) {
        // Extra records not marked as default stay off the bar after a reset, though the dialog
        // still offers them.
        if (r.isDefault != 1)
            continue;
        TBBUTTON b = r.button;
        b.iString = -1;
        ::SendMessageA(m_hWnd, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
    }
    ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
    if (g_pCustomizing == this && g_pCustomizeExt != nullptr)
        g_pCustomizeExt->ResetOptions(g_textOption, g_iconOption);
    // The buttons were just added without text and at the current icon size, so both options are
    // applied first and one layout follows.
    SetTextOptions(kTextNone, FALSE);
    SetIconOptions(kIconSmall, FALSE);
    Relayout();
}

void CToolBarEx::OnToolBarChange()
{
    // Buttons the user has just inserted come from the records without a string index, so the text
    // option is applied again to give them their labels.
    SetTextOptions(g_textOption, FALSE);
    Relayout();
}

void CToolBarEx::OnSave(NMTBSAVE* pSave)
{
    // Item -1 is the opening call for the whole block; the later calls, one per button, need
    // nothing added.
    if (pSave->iItem != -1)
        return;
    // The two options go first: the block grows by 8 bytes before the buttons.
    const size_t used = static_cast<size_t>(reinterpret_cast<BYTE*>(pSave->pCurrent) -
                                            reinterpret_cast<BYTE*>(pSave->pData));
    const int size = pSave->cbData + kOptionBytes;
    auto* pData = static_cast<DWORD*>(::LocalAlloc(LPTR, static_cast<SIZE_T>(size)));
    if (pData == nullptr)
        return;
    pData[0] = static_cast<DWORD>(g_iconOption);
    pData[1] = static_cast<DWORD>(g_textOption);
    if (pSave->pData != nullptr) {
        std::memcpy(reinterpret_cast<BYTE*>(pData) + kOptionBytes, pSave->pData,
                    static_cast<size_t>(pSave->cbData));
        ::LocalFree(pSave->pData);
    }
    pSave->pData = pData;
    pSave->cbData = size;
    // The write position keeps its distance from the old data. With 40 bytes and nothing used yet,
    // the new block has 48 bytes and writing starts at byte 8.
    pSave->pCurrent = reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(pData) + kOptionBytes + used);
}

void CToolBarEx::OnRestore(NMTBRESTORE* pRestore)
{
    if (pRestore->iItem != -1)
        return;
    // Only a whole record after the two options is believed; anything else restores nothing.
    const int records = pRestore->cbBytesPerRecord;
    if (pRestore->pData == nullptr || pRestore->cbData < kOptionBytes || records <= 0 ||
        (pRestore->cbData - kOptionBytes) % records != 0) {
        pRestore->cButtons = 0;
        return;
    }
    // With 8-byte records, 48 bytes give (48 - 8) / 8 = 5 buttons, while 45 bytes leave a
    // remainder and have already been turned away with 0.
    pRestore->cButtons = (pRestore->cbData - kOptionBytes) / records;
    DWORD options[2] = {};
    std::memcpy(options, pRestore->pData, sizeof options);
    // The stored options go into the shared values only; the buttons take them on when the options
    // are next applied.
    g_iconOption = options[0] == kIconLarge ? kIconLarge : kIconSmall;
    g_textOption = NormalisedTextOption(static_cast<int>(options[1]));
    pRestore->pCurrent = reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(pRestore->pData) + kOptionBytes);
}

LRESULT CToolBarEx::OnDropDown(const NMTOOLBARA* pInfo)
{
    // For this notification iItem is the button's command id, not its position, which is why it
    // serves both as the map key and for TB_GETRECT.
    auto it = m_dropDowns.find(static_cast<UINT>(pInfo->iItem));
    if (it == m_dropDowns.end() || it->second == 0)
        return 0;
    RECT rc = {};
    ::SendMessageA(m_hWnd, TB_GETRECT, static_cast<WPARAM>(pInfo->iItem), reinterpret_cast<LPARAM>(&rc));
    ::MapWindowPoints(m_hWnd, NULL, reinterpret_cast<POINT*>(&rc), 2);
    HMENU hLoaded = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(it->second));
    if (hLoaded == NULL)
        return 0;
    CVelMenu menu;
    // Only a popup can be tracked, so the first submenu of the loaded menu is used. It still
    // belongs to hLoaded: Detach keeps the wrapper from destroying it, and DestroyMenu then frees
    // both.
    menu.Attach(::GetSubMenu(hLoaded, 0));
    CWnd* pOwner = AfxGetMainWnd() != nullptr ? AfxGetMainWnd() : m_pOwnerFrame;
    // The button's screen rectangle is excluded so that the menu opens beside it without covering
    // it.
    const CRect exclude(rc);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, rc.left, rc.bottom, pOwner, &exclude);
    menu.Detach();
    ::DestroyMenu(hLoaded);
    return 1;
}

// A bar with id 3 gives "ToolBars-3"; the id -1 means no name.
CString CToolBarEx::GetStateValueName() const
{
    CString name;
    if (m_nBarId != -1)
        name.Format("ToolBars-%i", m_nBarId);
    return name;
}

// The control writes its state to the registry, and that value is then copied to the profile in
// letter-encoded form. A state that is missing or larger than 260 bytes stays out of the profile.
// The two options are also written there as plain numbers.
void CToolBarEx::SaveState()
{
    if (m_hWnd == NULL)
        return;
    m_strValueName = GetStateValueName();
    TBSAVEPARAMSA params = {HKEY_CURRENT_USER, kToolBarRegistryKey, m_strValueName};
    ::SendMessageA(m_hWnd, TB_SAVERESTOREA, TRUE, reinterpret_cast<LPARAM>(&params));
    ::Sleep(100);
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kToolBarRegistryKey, 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
        DWORD size = 0;
        DWORD type = 0;
        // The real size first: a state beyond the buffer is not copied cut short.
        if (::RegQueryValueExA(hKey, m_strValueName, NULL, &type, NULL, &size) == ERROR_SUCCESS && size > 0 &&
            size <= kMaxStateBytes) {
            BYTE bytes[kMaxStateBytes] = {};
            if (::RegQueryValueExA(hKey, m_strValueName, NULL, &type, bytes, &size) == ERROR_SUCCESS) {
                CString key;
                key.Format("ToolBars-%i", m_nBarId);
                CWinApp* pApp = AfxGetApp();
                if (pApp != nullptr && pApp->m_pszProfileName != nullptr)
                    WriteLetterEncodedProfileString(kStateSection, key, bytes, static_cast<int>(size),
                                                    pApp->m_pszProfileName);
            }
        }
        ::RegCloseKey(hKey);
    }
    if (CWinApp* pApp = AfxGetApp()) {
        pApp->WriteProfileInt(kStateSection, "TextOptions", g_textOption);
        pApp->WriteProfileInt(kStateSection, "IconOptions", g_iconOption);
    }
}

namespace {
LRESULT CALLBACK CustomizeHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    // The rest of the hook chain is called first, so other hooks see each event whatever happens
    // below.
    const LRESULT next = ::CallNextHookEx(g_hCustomizeHook, nCode, wParam, lParam);
    if (nCode != HCBT_CREATEWND || g_pCustomizing == nullptr)
        return next;
    auto* pCreate = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
    const LPCSTR cls = pCreate->lpcs->lpszClass;
    // The class may be an atom instead of a string. It must be tested before strcmp, which would
    // otherwise read from a small number as if it were an address.
    const bool isDialog = IS_INTRESOURCE(cls) ? reinterpret_cast<UINT_PTR>(cls) == 32770
                                              : std::strcmp(cls, "#32770") == 0;
    // The system may hand the dialog to the bar's top window as its owner.
    const HWND parent = pCreate->lpcs->hwndParent;
    const HWND bar = g_pCustomizing->m_hWnd;
    if (isDialog && parent != NULL && (parent == bar || parent == ::GetAncestor(bar, GA_ROOT))) {
        // An exception must not travel through the system's hook call. On failure the hook and the
        // extension are dropped, and the standard dialog goes on without the additions.
        try {
            if (CToolBarCustomizeExtension* pExt = g_pCustomizeExt)
                pExt->Attach(reinterpret_cast<HWND>(wParam));
        } catch (...) {
            ::UnhookWindowsHookEx(g_hCustomizeHook);
            g_hCustomizeHook = NULL;
            delete g_pCustomizeExt;
            g_pCustomizeExt = nullptr;
        }
    }
    return next;
}
}  // namespace

LRESULT CToolBarEx::Customize()
{
    if (g_pCustomizing != nullptr)
        return 0;  // one customisation at a time
    g_pCustomizeExt = g_customizeFactory != nullptr ? g_customizeFactory(this, g_textOption, g_iconOption) : nullptr;
    // Both globals must be set before the hook is installed and the dialog starts, because the
    // hook reads them when the dialog window is created.
    g_pCustomizing = this;
    g_hCustomizeHook = ::SetWindowsHookExA(WH_CBT, CustomizeHook, NULL, ::GetCurrentThreadId());
    // Returns only when the user closes the dialog. The notifications that arrive meanwhile are
    // answered by OnChildNotify.
    const LRESULT result = CToolBar::DefWindowProc(TB_CUSTOMIZE, 0, 0);
    // The hook may already have removed itself after a failed attach, which the NULL handle shows.
    if (g_hCustomizeHook != NULL)
        ::UnhookWindowsHookEx(g_hCustomizeHook);
    g_hCustomizeHook = NULL;
    g_pCustomizing = nullptr;
    delete g_pCustomizeExt;
    g_pCustomizeExt = nullptr;
    SaveState();
    return result;
}

// Answers the control's own notifications here. TRUE means handled, with the answer in pResult;
// other messages and codes go to the base class.
BOOL CToolBarEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_NOTIFY || lParam == 0)
        return CToolBar::OnChildNotify(message, wParam, lParam, pResult);
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    LRESULT result = 0;
    switch (pHdr->code) {
    case TBN_BEGINADJUST:
    case TBN_ENDADJUST:
    case TBN_CUSTHELP:
        break;
    // Allows insertion at any position; only deletion has a condition.
    case TBN_QUERYINSERT:
        result = TRUE;
        break;
    case TBN_QUERYDELETE:
        result = OnQueryDelete(reinterpret_cast<NMTOOLBARA*>(lParam));
        break;
    case TBN_GETBUTTONINFOA:
        result = OnGetButtonInfo(reinterpret_cast<NMTOOLBARA*>(lParam));
        break;
    case TBN_RESET:
        OnReset();
        result = 1;
        break;
    case TBN_TOOLBARCHANGE:
        OnToolBarChange();
        break;
    case TBN_INITCUSTOMIZE:
        // Removes the Help button from the customise dialog, since TBN_CUSTHELP does nothing here.
        result = TBNRF_HIDEHELP;
        break;
    case TBN_SAVE:
        OnSave(reinterpret_cast<NMTBSAVE*>(lParam));
        break;
    case TBN_RESTORE:
        OnRestore(reinterpret_cast<NMTBRESTORE*>(lParam));
        break;
    case TBN_DROPDOWN:
        result = OnDropDown(reinterpret_cast<NMTOOLBARA*>(lParam));
        break;
    default:
        return CToolBar::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult != nullptr)
        *pResult = result;
    return TRUE;
}

// The ticker's context menu: menu 115 with the check marks of the record's flags, the quote
// field pop-up and the announcement pop-up; and what each of its commands does.
#include "tickdesk/infoservice/DynNewsMenu.h"
#include <algorithm>
#include <cstring>
#include "platform/classlib/WinApp.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnGroup.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/infoservice/DynNewsWnd.h"
#include "tickdesk/infoservice/ScollSetSheet.h"
#include "tickdesk/pages/ZqStatusBarWnd.h"

namespace {

constexpr char kFieldGroup[] = "股票行情字段";
constexpr int32_t kNameField = 10047;
constexpr int32_t kHiddenFields[] = {10047, 10058, 10068, 10073, 10074};
constexpr int kMainWindowPosition = 1;
constexpr int kTitleAt = 11;
constexpr int kTitleMax = 64;

// TPM_RETURNCMD makes the call return the chosen command, 0 if the menu was dismissed, instead of
// sending WM_COMMAND. The Detach matters: the menu belongs to ShowContextMenu, and a still
// attached CVelMenu would destroy it too.
UINT SystemTracker(HMENU popup, POINT screen, CWnd* owner)
{
    CVelMenu menu;
    menu.Attach(popup);
    const UINT command = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, screen.x, screen.y, owner));
    menu.Detach();
    return command;
}

DynNewsMenuTracker g_tracker = &SystemTracker;

void Check(HMENU menu, UINT command, bool on)
{
    ::CheckMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

bool IsHiddenField(int32_t id)
{
    return std::find(std::begin(kHiddenFields), std::end(kHiddenFields), id) != std::end(kHiddenFields);
}

ColumnProperty* FieldOf(const ColumnGroup& group, int32_t id)
{
    // The range is checked before narrowing, or an id of 70000 would silently look up 4464.
    return id >= 0 && id <= 0xFFFF ? group.Lookup(static_cast<uint16_t>(id)) : nullptr;
}

// The list's fields checked in list order, then the group's others unchecked in its order.
HMENU BuildFieldMenu()
{
    const ColumnGroup* group = FindColumnGroup(kFieldGroup);
    if (group == nullptr)
        return NULL;
    HMENU menu = ::CreatePopupMenu();
    const std::vector<int32_t>& ids = GetDynNewsShared().fieldIds;
    // Only the name field is skipped here. Another hidden id that is in the list appears checked
    // and can be taken out, but the second loop will not offer it again.
    for (int32_t id : ids) {
        if (id == kNameField)
            continue;
        if (const ColumnProperty* field = FieldOf(*group, id))
            ::AppendMenuA(menu, MF_STRING | MF_CHECKED, static_cast<UINT_PTR>(id), field->headingText);
    }
    for (uint16_t id : group->Order()) {
        if (IsHiddenField(id) || std::find(ids.begin(), ids.end(), static_cast<int32_t>(id)) != ids.end())
            continue;
        if (const ColumnProperty* field = group->Lookup(id))
            ::AppendMenuA(menu, MF_STRING | MF_UNCHECKED, id, field->headingText);
    }
    return menu;
}

}  // namespace

// A null tracker brings the system one back. The returned tracker lets the caller restore what was
// there before.
DynNewsMenuTracker SetDynNewsMenuTracker(DynNewsMenuTracker tracker)
{
    const DynNewsMenuTracker before = g_tracker;
    g_tracker = tracker != nullptr ? tracker : &SystemTracker;
    return before;
}

// The caller destroys the returned pop-up, and the field and announcement pop-ups appended to it
// go with it.
HMENU CDynNewsWnd::BuildContextMenu()
{
    HMENU bar = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kDynNewsMenuResource));
    if (bar == NULL)
        return NULL;
    // The first pop-up leaves the bar, which goes at once.
    HMENU popup = ::GetSubMenu(bar, 0);
    ::RemoveMenu(bar, 0, MF_BYPOSITION);
    ::DestroyMenu(bar);
    if (popup == NULL)
        return NULL;
    const uint16_t flags = GetDynNewsShared().settings.flags;
    Check(popup, 1, (flags & kDynNewsNewsSource) != 0);
    Check(popup, 2, (flags & kDynNewsBlockSource) != 0);
    Check(popup, 3, (flags & kDynNewsReservedToggle) != 0);
    Check(popup, 30, (flags & kDynNewsAnnounceSource) != 0);
    Check(popup, 4, (flags & kDynNewsMultiLine) != 0);
    Check(popup, 5, (flags & kDynNewsFloating) != 0);
    if (HMENU fields = BuildFieldMenu())
        ::AppendMenuA(popup, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(fields), "股票行情列设置");
    if (!m_announcements.empty()) {
        HMENU list = ::CreatePopupMenu();
        // The title starts at byte 11 of the record and may fill its 64 bytes without a closing
        // zero, hence strnlen. The item's index is added to the command base, and RunMenuCommand
        // subtracts it to find the record again.
        for (size_t i = 0; i < m_announcements.size(); ++i) {
            const char* title = reinterpret_cast<const char*>(m_announcements[i].data() + kTitleAt);
            CString text;
            text.Format("%s", CString(title, static_cast<int>(strnlen(title, kTitleMax))).GetString());
            ::AppendMenuA(list, MF_STRING, kDynNewsAnnouncementCommand + i, text);
        }
        ::AppendMenuA(popup, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(list), "查看当前实时公告");
    }
    // A docked ticker loses the item at position 1. The pop-ups were appended at the end, so they
    // do not shift that position.
    if ((flags & kDynNewsFloating) == 0)
        ::DeleteMenu(popup, kMainWindowPosition, MF_BYPOSITION);
    return popup;
}

void CDynNewsWnd::ShowContextMenu()
{
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    HMENU popup = BuildContextMenu();
    if (popup == NULL)
        return;
    // The menu is destroyed before the command runs; from there on only the number is needed, and
    // 0 makes RunMenuCommand return at once.
    const UINT command = g_tracker(popup, cursor, this);
    ::DestroyMenu(popup);
    RunMenuCommand(command);
}

void CDynNewsWnd::ToggleField(int32_t id)
{
    std::vector<int32_t>& ids = GetDynNewsShared().fieldIds;
    // A field switched off and on again moves to the last column, for new ids go to the end. When
    // the list is full, a new id is dropped without a message.
    auto at = std::find(ids.begin(), ids.end(), id);
    if (at != ids.end())
        ids.erase(at);
    else if (ids.size() < static_cast<size_t>(kDynNewsMaxFieldIds))
        ids.push_back(id);
    Relayout(GetTopItem());
}

void CDynNewsWnd::ToggleForm()
{
    DynNewsSettings& s = GetDynNewsShared().settings;
    // This is the form before the switch, so below true means the window shrinks to a single line
    // and false that it grows to the floating line count. A docked ticker is not resized here.
    const bool multi = (s.flags & kDynNewsMultiLine) != 0;
    s.flags = static_cast<uint16_t>((s.flags & ~kDynNewsFormBits) | (multi ? kDynNewsSingleLine : kDynNewsMultiLine));
    if (IsFloating() && m_hWnd != NULL) {
        CRect rect;
        GetWindowRect(&rect);
        const int line = GetDynNewsLineHeight();
        SetWindowPos(nullptr, 0, 0, rect.Width(), multi ? line : kDynNewsFloatingLines * line,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Relayout(nullptr);
}

void CDynNewsWnd::RunSettingsSheet()
{
    CScollSetSheet sheet("设置", this);
    sheet.m_dwFlags |= PSH_NOAPPLYNOW;
    const bool ok = sheet.DoModal() == IDOK;
    // The settings are saved after Cancel as well. The window is tested afterwards because it may
    // have gone while the sheet was open.
    SaveDynNewsSettings();
    if (!ok || m_hWnd == NULL)
        return;
    if (IsFloating()) {
        CRect rect;
        GetWindowRect(&rect);
        // The present rectangle goes through the same handler as a drag of the bottom right
        // corner, so the new settings can correct the size before it is applied.
        OnSizing(WMSZ_BOTTOMRIGHT, &rect);
        SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Relayout(nullptr);
}

// The announcement and field ranges are tried before the fixed commands, and a field's command is
// its id. Commands that leave the switch by break are saved at the end, even one that does
// nothing; 20 returns early because its sheet has saved already.
void CDynNewsWnd::RunMenuCommand(UINT command)
{
    if (command == 0)
        return;
    DynNewsShared& shared = GetDynNewsShared();
    DynNewsSettings& s = shared.settings;
    // A stored owner whose window has gone counts as none, so the commands below need only one
    // test.
    const HWND owner = shared.owner != NULL && ::IsWindow(shared.owner) ? shared.owner : NULL;
    if (command >= kDynNewsAnnouncementCommand && command < kDynNewsAnnouncementCommand + m_announcements.size()) {
        ShowAnnouncementList(m_announcements[command - kDynNewsAnnouncementCommand].data());
        return;
    }
    if (command >= kDynNewsFirstFieldCommand && command <= kDynNewsLastFieldCommand) {
        ToggleField(static_cast<int32_t>(command));
        SaveDynNewsSettings();
        return;
    }
    switch (command) {
    case 1:
    case 30:
        // The items are rebuilt from the new flags before the layout, which would otherwise place
        // the old ones.
        s.flags ^= command == 1 ? kDynNewsNewsSource : kDynNewsAnnounceSource;
        RebuildItems();
        Relayout(nullptr);
        NotifyDynNewsSourcesChanged();
        break;
    case 2:
        if (s.flags & kDynNewsBlockSource) {
            s.flags &= static_cast<uint16_t>(~kDynNewsBlockSource);
            RebuildItems();
            Relayout(nullptr);
        } else {
            // The items are not rebuilt on this side, as the blocks are not known until the choice
            // comes back.
            s.flags |= kDynNewsBlockSource;
            // The owner opens the block chooser; the choice comes back as "Compile Data" 2.
            if (owner != NULL)
                SendToDynNewsOwner("Compile Data", 1, reinterpret_cast<void*>(m_hWnd));
        }
        NotifyDynNewsSourcesChanged();
        break;
    case 3:
        s.flags ^= kDynNewsReservedToggle;
        break;
    case 4:
        ToggleForm();
        break;
    case 5:
        SwitchFloating();
        break;
    case 6:
        ActivateMainWindow();
        break;
    case 7:
        if (owner != NULL) {
            ::ShowWindow(owner, SW_MINIMIZE);
            ::ShowWindow(owner, SW_HIDE);
        }
        break;
    case 8:
        // The close is posted, not sent: closing removes the tickers, this one included, and must
        // not happen while its own method is still running.
        if (owner != NULL)
            ::PostMessageA(owner, WM_CLOSE, 0, 0);
        break;
    case 20:
        RunSettingsSheet();  // saves itself
        return;
    default:
        break;
    }
    SaveDynNewsSettings();
}

// Docking keeps the window and moves it into the host; floating destroys it and makes a new one
// for the same object. The handle changes in the second case, so whoever stored it has to be told.
void CDynNewsWnd::SwitchFloating()
{
    DynNewsShared& shared = GetDynNewsShared();
    DynNewsSettings& s = shared.settings;
    const HWND host = shared.host != NULL && ::IsWindow(shared.host) ? shared.host : NULL;
    if (IsFloating()) {
        s.flags &= static_cast<uint16_t>(~kDynNewsFloating);
        if (host != NULL)
            ::SetParent(m_hWnd, host);
        ModifyStyleEx(WS_EX_TOPMOST, 0);
        ModifyStyle(WS_POPUP | WS_THICKFRAME, WS_CHILD | WS_VISIBLE);
        // Position, size and order stay as they are; SWP_FRAMECHANGED is what makes Windows apply
        // the changed frame styles.
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
        // The host is sent its own size again so that it lays out its children with the ticker
        // back among them.
        if (host != NULL) {
            RECT r = {};
            ::GetWindowRect(host, &r);
            ::SendMessageA(host, WM_SIZE, SIZE_MAXSHOW, MAKELPARAM(r.right - r.left, r.bottom - r.top));
        }
        ApplySize();
        ActivateMainWindow();
        return;
    }
    CRect rect(GetDynNewsFloatingRect(s));
    const bool stored = !rect.IsRectEmpty();
    if (!stored && m_hWnd != NULL)
        GetWindowRect(&rect);
    const int line = GetDynNewsLineHeight();
    // Only the top left corner is taken over from the stored or present rectangle; height and
    // width are always set anew.
    rect.bottom = rect.top + (IsMultiLine() ? kDynNewsFloatingLines * line : line);
    rect.right = rect.left + kDynNewsFloatingWidth;
    const HWND old = m_hWnd;
    // Both facts are recorded while the old handle is valid, since DestroyWindow clears m_hWnd.
    // The object itself must survive that call, for CreateWnd uses it again.
    const bool barTicker = old != NULL && CZqStatusBarWnd::GetNewsTickerWindow() == old;
    const bool listed = RemoveNotifyWindow(this) > 0;
    // The timer, the button and the capture go with the old window.
    if (old != NULL) {
        if (::GetCapture() == old)
            ::ReleaseCapture();
        DestroyWindow();
    }
    if (!CreateWnd(WS_EX_TOPMOST, WS_POPUP | WS_THICKFRAME, rect, shared.hiddenOwner, 0, nullptr, nullptr)) {
        // The old window is gone by now, so the bar must drop its handle. The floating flag has
        // not been set yet and stays off.
        if (barTicker)
            CZqStatusBarWnd::SetNewsTickerWindow(NULL);
        return;
    }
    s.flags |= kDynNewsFloating;
    // The ticker goes back on the notify list only if it was there before, now with its new
    // window.
    if (listed)
        AddNotifyWindow(this);
    if (barTicker)
        CZqStatusBarWnd::SetNewsTickerWindow(m_hWnd);
    // Without a stored place the corner was merely that of the old window, so the new one is
    // centred.
    if (!stored)
        CenterWindow();
    // The size is sent by hand so that the items are laid out before the next call shows the
    // window, which was created without WS_VISIBLE.
    SendMessage(WM_SIZE, SIZE_MAXSHOW, MAKELPARAM(rect.Width(), rect.Height()));
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(m_hWnd);
    if (host != NULL) {
        RECT r = {};
        ::GetWindowRect(host, &r);
        ::SendMessageA(host, WM_SIZE, SIZE_MAXSHOW, MAKELPARAM(r.right - r.left, r.bottom - r.top));
    }
}

// The information browser's tool commands: rows added to the favourites file and announced
// to the information tree and the page frame, the content saved to a file, rows or whole
// stored lists deleted, and the information search opened.
#include <windows.h>
#include <commctrl.h>
#include <initializer_list>
#include <cstring>
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/InfoFavorites.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/VelFileDialogBase.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/DlgInfoSearch.h"
#include "tickdesk/info/DlgToolBarInfoTree.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoBrowserTools.h"
#include "tickdesk/info/InfoOperateNotice.h"
#include "tickdesk/info/InfoShellServices.h"
#include "tickdesk/info/ViewInfo.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

constexpr char kRecentFavorites[] = "最近收藏";
constexpr char kFavoritesNode[] = "我的收藏";
// The choices start at 1 because a menu tracked with TPM_RETURNCMD gives 0 when it is closed
// without a choice.
constexpr UINT kDeleteSelected = 1;
constexpr UINT kDeleteAll = 2;

// The browser's search dialog: the slot outlives the dialog, which clears it as it goes.
CDlgInfoSearch* g_browserSearch = nullptr;
// Null means that SaveRecordAs shows the dialog itself with DoModal.
SaveDialogRunner g_saveRunner = nullptr;

bool IsMainWindowTheMainFrame()
{
    InfoShellServices* services = GetInfoShellServices();
    return services != nullptr && services->IsMainFrame(AfxGetMainWnd());
}

CString FullPath(const CString& path)
{
    char full[MAX_PATH] = "";
    char* name = nullptr;
    const DWORD length = ::GetFullPathNameA(path, sizeof full, full, &name);
    // When the buffer is too small, the call returns the size it needs and leaves no usable path,
    // so that case gives an empty string just like a failure.
    return length == 0 || length >= sizeof full ? CString() : CString(full);
}

bool StartsWithNoCase(const CString& text, const CString& prefix)
{
    // The text must be longer than the prefix, so a folder's own path does not count as something
    // inside it.
    return text.GetLength() > prefix.GetLength() && text.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}

}  // namespace

// Empty when there is no favourites folder. AddToFavorites then leaves the information tree and
// the page frame alone.
CString GetRecentFavoritesFile()
{
    const CString folder = GetFavoritesFolder("");
    return folder.IsEmpty() ? CString() : folder + kRecentFavorites + ".fav";
}

// Guards the commands that rewrite or clear a list file: only a .fav file below one of three
// folders of the information data passes. A path such as "Favorites\..\x.fav" resolves to x.fav in
// the data folder itself and is refused.
bool IsStoredListFile(const CString& path)
{
    if (path.IsEmpty())
        return false;
    // The full path has no "..", "." or "/" left: what it names is what the prefix says.
    const CString full = FullPath(path);
    // Five characters are the least that leave one in front of ".fav".
    if (full.GetLength() < 5 || full.Right(4).CompareNoCase(".fav") != 0)
        return false;
    // The data folder goes through the same resolving as the file, so that both are compared in
    // the same form.
    const CString data = FullPath(GetFolderPath(kFolderInfoData));
    if (data.IsEmpty())
        return false;
    // The closing backslash is part of each prefix; without it a neighbour such as "FavoritesOld\"
    // would pass as well.
    for (const char* folder : {"Favorites\\", "Search\\", "实时解盘\\"})
        if (StartsWithNoCase(full, data + folder))
            return true;
    return false;
}

// The previous runner is returned so that the caller can put it back afterwards.
SaveDialogRunner SetSaveDialogRunner(SaveDialogRunner runner)
{
    const SaveDialogRunner previous = g_saveRunner;
    g_saveRunner = runner;
    return previous;
}

// The search command works without any row. Every other command needs a marked row with a record
// behind it and otherwise does nothing.
void CDlgZqInfoDataBrowse::OnToolCommand(UINT nID)
{
    if (nID == kInfoFind) {
        if (g_browserSearch != nullptr && g_browserSearch->GetSafeHwnd() != NULL) {
            g_browserSearch->ShowWindowAnimated(SW_SHOW);  // one dialog holds the slot
            return;
        }
        // The dialog is reached only through the slot whose address it is given, so the slot, not
        // the result of new, is tested afterwards.
        new CDlgInfoSearch(this, &g_browserSearch);
        if (g_browserSearch != nullptr && g_browserSearch->GetSafeHwnd() == NULL) {
            delete g_browserSearch;  // never made: no window frees it
            g_browserSearch = nullptr;
        }
        if (g_browserSearch != nullptr)
            g_browserSearch->ShowWindowAnimated(SW_SHOW);
        return;
    }
    const int mark = m_list.GetSelectionMark();
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = mark;
    if (mark < 0 || !m_list.GetItem(&item) || m_list.GetItemData(mark) == 0)
        return;
    const auto* record = reinterpret_cast<const InfoIndexRecord*>(m_list.GetItemData(mark));
    switch (nID) {
    case kInfoAddFavorite:
        // Each search starts after the row just handled, and adding does not change the list, so
        // no selected row is skipped. Every row that holds a record brings up its own message.
        for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
            AddToFavorites(row);
        return;
    case kInfoSaveAs:
        if (m_nTemplateId == kInfoBrowsePageTemplate)
            ToolMessageBox(m_hWnd, "无权保存。", "提示", MB_OK | MB_ICONINFORMATION);
        else
            SaveRecordAs(*record);
        return;
    case kInfoClearData: {
        CVelMenu menu;
        if (!AttachNewMenu(menu))
            return;
        menu.AppendMenu(MF_STRING, kDeleteSelected, "删除选中");
        menu.AppendMenu(MF_STRING, kDeleteAll, "删除所有数据");
        POINT at{};
        ::GetCursorPos(&at);
        // The choice comes back as the return value instead of as a command message, so the menu
        // can be destroyed before any row is deleted.
        const int chosen = TrackVelMenuPopup(this, menu.GetSafeHmenu(), at.x, at.y,
                                             TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY | kVelTrackReturnOnly);
        menu.DestroyMenu();
        if (chosen == kDeleteSelected)
            DeleteSelectedRows();
        else if (chosen == kDeleteAll)
            DeleteAllRows();
        return;
    }
    default: return;  // 32883 is not this bar's
    }
}

// Stores the record in the recent favourites file first and only then tells the tree bar and the
// active page frame. Those two are told only when the main window is the main frame and the file
// has a path.
void CDlgZqInfoDataBrowse::AddToFavorites(int row)
{
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    if (row < 0 || !m_list.GetItem(&item) || m_list.GetItemData(row) == 0)
        return;
    const void* record = reinterpret_cast<const void*>(m_list.GetItemData(row));
    // Only a held 520-byte copy has a key and texts of its own behind the record.
    const bool favorite = item.iImage == 1 && IsFavoriteCopy(record);
    CString texts[4];
    StockKey key{};
    bool hasKey = false;
    RequestTextsOf(record, favorite, texts, key, hasKey);
    // A favourite passes its stored key on even when the code in it is empty, a case for which
    // RequestTextsOf reports no key.
    if (favorite) {
        key = static_cast<const FavoriteRecord*>(record)->stock;
        hasKey = true;
    }
    const CString path = GetRecentFavoritesFile();
    AddFavorite(*static_cast<const InfoIndexRecord*>(record), hasKey ? &key : nullptr, texts[0], texts[1], texts[2],
                texts[3], path);
    ToolMessageBox(m_hWnd, "成功加入资讯收藏夹!", "提示", MB_OK | MB_ICONINFORMATION);
    if (!IsMainWindowTheMainFrame() || path.IsEmpty())
        return;
    if (CDlgToolBarInfoTree* bar = FindInfoTreeBar())
        bar->AddMyInfoItem(kFavoritesNode, kRecentFavorites, 5, path, 1);
    if (CZqChildFrame* frame = GetActiveChildFrame()) {
        // Built from the same node, title, number and path as the tree bar's item, so the
        // receivers of the notice learn of the same entry.
        MyInfoEntry entry(kFavoritesNode, kRecentFavorites, 5, path);
        SendInfoOperateNotices(frame, m_hWnd, entry);
    }
}

void CDlgZqInfoDataBrowse::SaveRecordAs(const InfoIndexRecord& record)
{
    // One byte longer than the field and zeroed, so a title that fills all its bytes is still
    // terminated.
    char name[sizeof record.title + 1] = "";
    std::memcpy(name, record.title, sizeof record.title);
    MakeValidFileName(name, '-');
    CVelFileDialogBase dialog(FALSE, nullptr, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, this);
    dialog.m_ofn.hwndOwner = m_hWnd;
    const INT_PTR answer = g_saveRunner != nullptr ? g_saveRunner(dialog) : dialog.DoModal();
    if (answer != IDOK || m_pContentView == nullptr)
        return;
    CString text;
    int isHtml = 0;
    // The text comes from the view, not from the record, so what is saved is the content on
    // display. The view also decides the extension: the name "report" becomes "report.htm" for
    // HTML and "report.txt" otherwise.
    m_pContentView->GetContentText(text, isHtml);
    const CString path = dialog.GetPathName() + (isHtml ? ".htm" : ".txt");
    // Written aside: a failed write leaves a file of that name as it was.
    WriteFileAside(path, text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Rewrites the list file from the rows that stay, and only after that succeeds removes the
// selected rows and frees their records. Returns false with nothing changed when no row is
// selected, the file is not a stored list or the write fails.
bool CDlgZqInfoDataBrowse::DeleteSelectedRows()
{
    if (m_list.GetNextItem(-1, LVNI_SELECTED) < 0 || !IsStoredListFile(m_strText2))
        return false;
    std::vector<uint8_t> kept;
    std::vector<int> selected;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if ((m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0) {
            selected.push_back(row);
            continue;
        }
        const auto* record = reinterpret_cast<const uint8_t*>(m_list.GetItemData(row));
        if (record == nullptr)
            continue;
        const size_t at = kept.size();
        // Every entry takes a full FavoriteRecord. A plain record fills only the front and the
        // rest stays zero, so entries keep one size: three kept rows make 3 * 520 = 1560 bytes.
        kept.resize(at + sizeof(FavoriteRecord), 0);
        std::memcpy(kept.data() + at, record, IsFavoriteCopy(record) ? sizeof(FavoriteRecord) : sizeof(InfoIndexRecord));
    }
    // Written aside and moved in place: a failed write keeps the old file and the rows.
    if (!WriteFileAside(m_strText2, kept.data(), kept.size()))
        return false;
    // Going from the last row to the first keeps the remaining numbers valid: with rows 1 and 4
    // selected, deleting 1 first would move row 4 to 3.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        void* record = reinterpret_cast<void*>(m_list.GetItemData(*it));
        m_list.DeleteItem(*it);
        // The same address may be held in m_records, m_favoriteCopies, m_recordIndex and
        // m_pGradedRecord. All four must let go of it before the memory is freed, or a later click
        // would read a freed record.
        for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
            if (m_records[i] == record) {
                m_records.RemoveAt(i);
                break;
            }
        for (auto copy = m_favoriteCopies.begin(); copy != m_favoriteCopies.end(); ++copy)
            if (*copy == record) {
                m_favoriteCopies.erase(copy);
                break;
            }
        m_recordIndex.RemoveKey(record);
        if (m_pGradedRecord == record)
            m_pGradedRecord = nullptr;
        ::operator delete(record);
    }
    if (m_pContentView != nullptr)
        m_pContentView->ShowContent("", 0, "");
    m_title.SetWindowText("");
    // The row left with the focus, if there is one, is selected only after the view and title were
    // blanked, so the blanking cannot wipe what the selection brings up.
    const int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0)
        SelectRow(focused);
    return true;
}

void CDlgZqInfoDataBrowse::DeleteAllRows()
{
    // The question comes first and its default button is No. After a Yes, nothing is deleted
    // unless the main window is the main frame and the file is a stored list.
    if (ToolMessageBox(m_hWnd, "是否清空所有数据?", "提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES ||
        !IsMainWindowTheMainFrame() || !IsStoredListFile(m_strText2))
        return;
    if (CDlgToolBarInfoTree* bar = FindInfoTreeBar()) {
        // The tree item is looked up by this window's caption.
        CString title;
        GetWindowText(title);
        bar->RemoveMyInfoItem("", title);
    }
    ClearFavoriteFile(m_strText2, true);
    // The rows go before the records, because their item data points into them.
    m_list.DeleteAllItems();
    ClearRecords();
    if (m_pContentView != nullptr)
        m_pContentView->ShowContent("", 0, "");
    m_title.SetWindowText("");
}

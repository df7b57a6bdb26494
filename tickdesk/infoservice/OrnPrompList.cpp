/*
 * Shows the notices kept in the user's PrompList.dat and opens the chosen one in the
 * information-tree page. FillList finds the file through PromptListFile, decodes its slots with
 * ReadNotices and gives each inserted row a pointer to a record owned by m_records. OpenRow reads
 * that pointer back, checks the grade, starts the download and closes the dialog. Rows and
 * m_records must change together, since the control holds bare pointers.
 */
#include "tickdesk/infoservice/OrnPrompList.h"
#include <algorithm>
#include <cstring>
#include "chartlib/settings/InfoGradeRights.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SettingsFiles.h"
#include "shared/market/InfoTempFolder.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/Font.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/tools/ToolMessageBox.h"

BEGIN_MESSAGE_MAP(COrnPrompList, CVelBaseDialog)
    ON_NOTIFY(NM_DBLCLK, kPromptListControl, OnDblClk)
END_MESSAGE_MAP()

namespace {

constexpr char kRingSection[] = "PROMP";
constexpr char kSystemSection[] = "_系统信息_";
constexpr int kValueRoom = 4095;
// The value spells each byte of a record as two letters, so a whole record needs twice its size.
constexpr int kWholeRecordLetters = 2 * static_cast<int>(sizeof(InfoNoticeRecord));
constexpr int kRingMost = 1000;              // no more slots are looked at, whatever the file says
constexpr int16_t kColorInfoBack = 83;       // "资讯背景颜色"
constexpr int16_t kColorInfoText = 84;       // "资讯前景颜色"
constexpr int16_t kFontInfoList = 2009;      // "资讯浏览"
constexpr WPARAM kGradeApplication = 108;    // the page frame's service-grade road
constexpr LPARAM kGradeApplicationArg = 38;

CString LoginUserName()
{
    CString user;
    GetLoginUserName(user, nullptr);
    return user;
}

// One source for the whole process, read by the static PromptListFile. It is never null, because
// SetUserNameSource puts LoginUserName in place of a null.
COrnPrompList::UserNameSource g_userName = LoginUserName;

// A slot's notice; false for an empty value or one shorter than a whole record.
bool ReadSlot(const CString& file, int slot, InfoNoticeRecord& record)
{
    CString key;
    key.Format("%d", slot);
    char value[kValueRoom + 1] = {};
    const DWORD length = ::GetPrivateProfileStringA(kRingSection, key, "", value, kValueRoom, file);
    if (length < static_cast<DWORD>(kWholeRecordLetters))
        return false;
    std::memset(&record, 0, sizeof record);
    // Decoding stops at the record's size, whatever the value's length.
    DecodeLetterPairs(value, static_cast<int>(length), reinterpret_cast<uint8_t*>(&record), sizeof record);
    return true;
}

}  // namespace

COrnPrompList::COrnPrompList(CWnd* pParent) : CVelBaseDialog(kPromptListDialog, pParent) {}

COrnPrompList::~COrnPrompList() = default;

void COrnPrompList::SetUserNameSource(UserNameSource source)
{
    g_userName = source != nullptr ? source : LoginUserName;
}

void COrnPrompList::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPromptListControl, m_list);
}

BOOL COrnPrompList::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    CenterWindow();
    SetWindowText("信息列表");
    FillList();
    UpdateData(FALSE);
    return TRUE;
}

CString COrnPrompList::ItemText(const InfoNoticeRecord& record)
{
    CString text;
    // Date and time are packed decimals: time 93007 gives 93007 / 10000 = 9, 930 % 100 = 30 and
    // 93007 % 100 = 7, shown as 09:30:07.
    text.Format("%4d年%02d月%02d日%02d:%02d:%02d  ", record.date / 10000, record.date / 100 % 100, record.date % 100,
                record.time / 10000, record.time / 100 % 100, record.time % 100);
    // The title may fill its array without a closing zero, so its length is bounded by the field.
    return text + CString(record.title, static_cast<int>(strnlen(record.title, sizeof record.title)));
}

CString COrnPrompList::PromptListFile()
{
    const CString user = g_userName();
    if (user.IsEmpty())
        return CString();
    const CString folder = GetInfoTempFolder(2, user);
    return folder.IsEmpty() ? CString() : folder + "PrompList.dat";
}

std::vector<InfoNoticeRecord> COrnPrompList::ReadNotices(const CString& file)
{
    std::vector<InfoNoticeRecord> notices;
    int count = 0;
    int next = 0;
    if (ReadProfileIntIfExists(kRingSection, "LISTCOUNT", count, file) == 0)
        return notices;
    ReadProfileIntIfExists(kRingSection, "LIST", next, file);
    count = std::clamp(count, 0, kRingMost);
    next = std::clamp(next, 0, kRingMost);
    InfoNoticeRecord record;
    // "LIST" is the slot to be written next, so the newest notice lies just below it. With next =
    // 2 and count = 5 the slots are read 1, 0, then 4, 3, 2. In a ring that has not wrapped, count
    // does not exceed next and the second loop reads nothing.
    for (int slot = next - 1; slot >= 0; --slot)
        if (ReadSlot(file, slot, record))
            notices.push_back(record);
    // A wrapped ring's older notices, newest of them first.
    for (int slot = count - 1; slot >= next; --slot)
        if (ReadSlot(file, slot, record))
            notices.push_back(record);
    return notices;
}

void COrnPrompList::FillList()
{
    // m_list must be attached to its control before this runs, so OnInitDialog calls the base
    // class first.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FLATSB);
    if (m_images.GetSafeHandle() == NULL && m_images.Create(kPromptListImages, 16, 3, RGB(255, 255, 255)))
        m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.SetListType(21);
    const COLORREF back = FindColorOr(kColorInfoBack, RGB(0, 0, 0));
    m_list.SetBkColor(back);
    m_list.SetTextBkColor(back);
    m_list.SetTextColor(FindColorOr(kColorInfoText, RGB(255, 255, 0)));
    if (CPublicData* data = GetPublicData())
        if (const FontItem* item = data->FindFontItem(kFontInfoList); item != nullptr && item->font != nullptr)
            m_list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(item->font->GetSafeHandle()), FALSE);
    m_list.ModifyStyle(0, LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTDESCENDING);
    m_list.DeleteAllItems();
    // The records go after the rows have been deleted, so no row is left pointing at a freed
    // record.
    m_records.clear();
    CRect client;
    GetClientRect(&client);
    m_list.InsertColumn(0, "标题列表", LVCFMT_LEFT, client.Width() - 20);
    if (GetActiveChildFrame() == nullptr)
        return;
    const CString file = PromptListFile();
    if (file.IsEmpty())
        return;
    for (const InfoNoticeRecord& notice : ReadNotices(file)) {
        auto record = std::make_unique<InfoNoticeRecord>(notice);
        // The row number comes from the control: with a sorting style the item may land elsewhere
        // than at the end, and the data must go to the row that took the text.
        const int row = m_list.InsertItem(m_list.GetItemCount(), ItemText(*record), 0);
        if (row < 0)
            continue;
        // The pointer stays good after the move below, because moving a unique_ptr hands over
        // ownership and leaves the record at its address.
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(record.get()));
        m_records.push_back(std::move(record));
    }
}

void COrnPrompList::OnDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The mark is -1 when no row was chosen, and OpenRow turns that away.
    OpenRow(m_list.GetSelectionMark());
}

void COrnPrompList::OpenRow(int row)
{
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    const auto* record = reinterpret_cast<const InfoNoticeRecord*>(m_list.GetItemData(row));
    if (record == nullptr)
        return;
    // A columnId of 0 skips the grade check. For a denied column the method ends whichever button
    // is pressed, with the dialog still open and the row still usable.
    if (record->columnId != 0 && GetInfoGradeRights().IsItemDenied(record->columnId)) {
        if (ToolMessageBox(m_hWnd, "您目前的级别已经不够看该条资讯，是否马上提升你的级别？", "提示",
                           MB_YESNO | MB_ICONQUESTION) == IDYES) {
            if (CZqChildFrame* frame = GetActiveChildFrame()) {
                const UINT message = GetRegisteredMessageId(kMsgGetVelMain);
                ::PostMessageA(frame->GetSafeHwnd(), message, message + kGradeApplication, kGradeApplicationArg);
            }
        }
        return;
    }
    DialogueWindows& windows = GetDialogueWindows();
    CWnd* browser = windows.OpenInfoTreePage();
    // The name becomes an InfoTree.ini key and value: only a plain item name is taken.
    const CString name = ItemNameOfPath(record->path, sizeof record->path);
    if (!name.IsEmpty()) {
        // The name "ABC" is stored as ABC=ABC\ABC;ABC\%s. The entry is written first because the
        // download dialog is then given the same section and name.
        WriteProfileString(kSystemSection, name, name + "\\" + name + ";" + name + "\\%s",
                           GetFolderPath(kFolderSetting) + "InfoTree.ini");
        windows.ShowInfoDownloadDialog(name, kSystemSection, browser);
        windows.SetPendingInfoItemId(browser, record->infoId);
    }
    auto owned = std::find_if(m_records.begin(), m_records.end(), [&](const auto& r) { return r.get() == record; });
    // The row lets go of its pointer before the record is freed, so opening it again would stop at
    // the null test above. This comes last because infoId and path are read from the record until
    // then.
    m_list.SetItemData(row, 0);
    if (owned != m_records.end())
        m_records.erase(owned);
    OnOK();
}

void RunPromptListDialog(CWnd*)
{
    COrnPrompList list;
    list.DoModal();
}

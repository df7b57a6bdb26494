/*
 * Runs the memo dialog for one stock at a time: a list of memos, editors for subject and text, a
 * date picker and a combo of stocks. The rows carry pointers to records that m_records owns,
 * m_pShown is the record in the editors, and m_bFilling marks changes the program itself makes. A
 * memo's text goes to its own file at each save, while the index is rewritten from the rows when a
 * stock is opened or the dialog closes. Both writes use m_key, so they must be done before the key
 * is replaced.
 */
#include "tickdesk/info/MemoInfoDataBrowseDlg.h"
#include <richedit.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/FormulaMessages.h"
#include "platform/classlib/FileFind.h"
#include "platform/classlib/InProcessMessage.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/Font.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/StockMemoIndex.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/FolderTree.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/InfoTextCtrl.h"
#include "tickdesk/info/MemoFiles.h"
#include "tickdesk/pages/MemoInfoDialog.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr MarketType kDefaultMarket = 0x1201;
constexpr char kDefaultCode[] = "000001";
constexpr char kEmptyText[] = "请输入";
constexpr char kDeleteQuestion[] = "你确定要删除此项？";
constexpr int kListGapBelow = 32;
constexpr int kListGapAbove = 2;
constexpr int16_t kInfoTextFontId = 2009;  // the display font "资讯浏览"

// While set, this answers the delete question in place of the message box.
CMemoInfoDataBrowseDlg::MemoQuestion g_question = nullptr;

UINT DragMessage()
{
    // The name is registered once. A failed registration gives 0, which WindowProc tests for, so
    // that message number 0 is not taken for a drag.
    static const UINT message = ::RegisterWindowMessageA("Compile Drag Data");
    return message;
}

int32_t Today()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    // Dates are packed as decimal digits: 5 March 2024 is 20240305. They compare and store as one
    // number, and 0 is free to mean no date.
    return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

int32_t Now() { return static_cast<int32_t>(std::time(nullptr)); }

CString FormatMemoDate(int32_t date)
{
    char text[32] = {};
    // 20240305 splits into 2024, 202403 % 100 = 3 and 5, giving "2024/03/05".
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
    return text;
}

// At most the first bytes of the text that fit, whole double-byte characters only.
CString LeadingBytes(const CString& text, int limit)
{
    int length = 0;
    const int total = text.GetLength();
    while (length < total) {
        // With a limit of 64, a double-byte character starting at offset 63 would reach 65 and is
        // left out whole. A lead byte at the very end counts as one byte, so the walk cannot pass
        // the end of the text.
        const int step = ::IsDBCSLeadByte(static_cast<BYTE>(text[length])) && length + 1 < total ? 2 : 1;
        if (length + step > limit)
            break;
        length += step;
    }
    return text.Left(length);
}

// The subject taken from a text: cut before the first line break.
CString SubjectOf(const CString& text)
{
    // The 64 bytes are taken first and the line cut second. A text that begins with a line break
    // therefore gives an empty subject.
    CString subject = LeadingBytes(text, 64);
    const int cut = subject.FindOneOf("\r\n");
    return cut >= 0 ? subject.Left(cut) : subject;
}

void CopySubject(MemoRecord* record, const CString& subject)
{
    // A subject may fill the field to its last byte and then has no terminator, which is why
    // SubjectText reads it with a bounded length. Clearing first leaves no bytes of a longer,
    // older subject behind.
    std::memset(record->subject, 0, sizeof record->subject);
    const CString fitting = LeadingBytes(subject, static_cast<int>(sizeof record->subject));
    std::memcpy(record->subject, static_cast<LPCSTR>(fitting), fitting.GetLength());
}

CString SubjectText(const MemoRecord* record)
{
    return CString(record->subject, static_cast<int>(strnlen(record->subject, sizeof record->subject)));
}

}  // namespace

CMemoInfoDataBrowseDlg::MemoQuestion CMemoInfoDataBrowseDlg::SetQuestionHook(MemoQuestion hook)
{
    // The previous hook is returned so that the caller can put it back.
    return std::exchange(g_question, hook);
}

CMemoInfoDataBrowseDlg::CMemoInfoDataBrowseDlg(CWnd* pParent, CMemoInfoDataBrowseDlg** ppOwner, const StockKey* key)
    : CVelBaseDialog(kMemoBrowseDialog, pParent, ppOwner)
{
    if (key != nullptr) {
        m_key = *key;
    } else {
        m_key.type = kDefaultMarket;
        m_key.SetCode(kDefaultCode);
    }
    // The holder is filled before Create, so it already points to this dialog while the window is
    // being set up.
    if (ppOwner != nullptr)
        *ppOwner = this;
    // Must come before Create: a dialog template that names an unregistered control class normally
    // fails to create.
    CDateTimeCtrl::RegisterControlClass();  // the template holds a picker
    // A failure is not reported from here; it shows as a NULL m_hWnd, which the maker in
    // InstallMemoBrowser tests.
    Create(kMemoBrowseDialog, pParent);
    if (m_hWnd != NULL)
        CenterWindow(pParent);
}

CMemoInfoDataBrowseDlg::~CMemoInfoDataBrowseDlg()
{
    // The rows only borrow these pointers. Records of deleted rows and of stocks shown earlier are
    // still in m_records and go here, so a pointer kept in m_pShown stays valid until then.
    for (MemoRecord* record : m_records)
        delete record;
}

BOOL CMemoInfoDataBrowseDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_picker.SubclassDlgItem(kMemoDatePicker, this);
    m_codes.SubclassDlgItem(kMemoCodeCombo, this);
    m_list.SubclassDlgItem(kMemoList, this);
    m_list.SetListType(21);
    // The third value of each SYSTEMTIME is the day of the week, so the range runs from 1 January
    // 1978 to 1 January 2038. SetPickerDate relies on the control refusing dates outside it.
    SYSTEMTIME first{1978, 1, 0, 1, 0, 0, 0, 0}, last{2038, 1, 0, 1, 0, 0, 0, 0};
    m_picker.SetRange(&first, &last);
    m_picker.SetFormat("yyyy-MM-dd dddd");

    const HFONT font = GetFontHandle();
    const struct {
        CRichEditViewExt** editor;
        UINT id;
        DWORD style;
    } editors[] = {
        {&m_pText, kMemoTextEditor, ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN},
        {&m_pSubject, kMemoSubjectEditor, ES_AUTOHSCROLL | ES_WANTRETURN},
    };
    // The editors start at a token size and LayoutBrowser moves them over their placeholders. One
    // that cannot be created is passed over, and its member is not set.
    for (const auto& e : editors) {
        auto* editor = new CRichEditViewExt;
        if (!editor->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | e.style, CRect(0, 0, 10, 10), this, e.id)) {
            // Deleted by hand only because it never got a window; an editor with a window deletes
            // itself when that is destroyed.
            delete editor;
            continue;
        }
        // A rich edit control sends no EN_CHANGE until its event mask asks for it. Without the
        // mask set below, OnMemoEditChange would not hear of typing.
        editor->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
        if (font != NULL)
            editor->SetFont(font);
        ::SendMessageA(editor->m_hWnd, EM_SETEVENTMASK, 0, ENM_CHANGE);
        *e.editor = editor;
    }
    FillCodeCombo();
    LayoutBrowser();
    UpdateMemoButtons(nullptr);
    m_nListFlag = 0;
    return TRUE;
}

MemoRecord* CMemoInfoDataBrowseDlg::NewRecord(int32_t created)
{
    auto* record = new MemoRecord{};
    // Zero means no time yet: LoadMemoIndex overwrites the whole record with the one it read, and
    // SaveMemoContent chooses a time when it first writes the text.
    if (created != 0)
        record->created = FreshMemoTime(m_key, created, [&](int32_t t) {
            // An unsaved memo has no file to be found on disk, so the records in memory are asked
            // too. Two memos made in second 1000 get 1000 and 1001.
            return std::any_of(m_records.begin(), m_records.end(), [&](const MemoRecord* r) { return r->created == t; });
        });
    m_records.push_back(record);
    return record;
}

bool CMemoInfoDataBrowseDlg::IsOwned(const MemoRecord* record) const
{
    // The pointer is compared and not read, so any value, even one that came in with a message,
    // may be passed.
    return record != nullptr && std::find(m_records.begin(), m_records.end(), record) != m_records.end();
}

MemoRecord* CMemoInfoDataBrowseDlg::RecordOfRow(int row) const
{
    if (row < 0 || m_list.m_hWnd == NULL || row >= m_list.GetItemCount())
        return nullptr;
    auto* record = reinterpret_cast<MemoRecord*>(m_list.GetItemData(row));
    return IsOwned(record) ? record : nullptr;
}

int CMemoInfoDataBrowseDlg::SelectedRow() const
{
    return m_list.m_hWnd != NULL ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CMemoInfoDataBrowseDlg::SelectRow(int row)
{
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(row);
    m_list.EnsureVisible(row, FALSE);
}

int32_t CMemoInfoDataBrowseDlg::PickerDate() const
{
    SYSTEMTIME time{};
    // Without a window or a valid date in the control the answer is today, so callers get a usable
    // date in every case.
    if (m_picker.m_hWnd == NULL || m_picker.GetTime(time) != GDT_VALID)
        return Today();
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

void CMemoInfoDataBrowseDlg::SetPickerDate(int32_t date)
{
    SYSTEMTIME time{};
    // Zero or less stands for today, which is how ShowRecord resets the picker when there is no
    // memo.
    if (date <= 0) {
        ::GetLocalTime(&time);
    } else {
        time.wYear = static_cast<WORD>(date / 10000);
        time.wMonth = static_cast<WORD>(date / 100 % 100);
        time.wDay = static_cast<WORD>(date % 100);
    }
    // The former value is put back instead of false, because ShowRecord and others call this with
    // the flag already set and must keep it set afterwards.
    const bool filling = std::exchange(m_bFilling, true);
    // The control refuses a date that does not exist or lies outside its range. A stored 20240231
    // therefore shows the current date, and the record itself keeps its value.
    if (!m_picker.SetTime(time)) {
        ::GetLocalTime(&time);
        m_picker.SetTime(time);
    }
    m_bFilling = filling;
}

CString CMemoInfoDataBrowseDlg::EditorText(const CRichEditViewExt* editor) const
{
    if (editor == nullptr || editor->m_hWnd == NULL)
        return CString();
    // The window text's length counts characters and line ends as one: ask for bytes.
    GETTEXTLENGTHEX length{GTL_PRECISE | GTL_NUMBYTES | GTL_USECRLF, CP_ACP};
    const LRESULT bytes = ::SendMessageA(editor->m_hWnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
    if (bytes <= 0)
        return CString();
    // The two extra bytes hold the terminating null: 5 bytes of text get a buffer of 7.
    std::vector<char> buffer(static_cast<size_t>(bytes) + 2);
    // Length and text are both asked for with CR LF line ends and in the ANSI code page, so the
    // size fits the content. Texts are compared and written to their files in this form.
    GETTEXTEX request{static_cast<DWORD>(buffer.size()), GT_USECRLF, CP_ACP, nullptr, nullptr};
    const LRESULT got = ::SendMessageA(editor->m_hWnd, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request),
                                       reinterpret_cast<LPARAM>(buffer.data()));
    // The count received is held between 0 and the length asked for, so the string cannot run past
    // the buffer.
    return CString(buffer.data(), static_cast<int>(std::min<LRESULT>(std::max<LRESULT>(got, 0), bytes)));
}

void CMemoInfoDataBrowseDlg::SetEditorText(CRichEditViewExt* editor, const CString& text)
{
    if (editor == nullptr || editor->m_hWnd == NULL)
        return;
    // Setting the text raises EN_CHANGE at once. Without the flag, OnMemoEditChange would take the
    // program's own filling for typing.
    const bool filling = std::exchange(m_bFilling, true);
    editor->SetWindowText(text);
    m_bFilling = filling;
}

// Replaces what the editors hold without saving it, so a caller with unsaved changes must save
// first, as OnMemoListNotify does.
void CMemoInfoDataBrowseDlg::ShowRecord(const MemoRecord* record)
{
    const bool filling = std::exchange(m_bFilling, true);
    m_pShown = const_cast<MemoRecord*>(record);
    if (record != nullptr) {
        // The loaded text is kept as the state that OnMemoEditChange compares the editor with. A
        // memo whose file cannot be read shows an empty text.
        m_currentText = LoadMemoContent(record);
        SetEditorText(m_pText, m_currentText);
        SetEditorText(m_pSubject, SubjectText(record));
        SetDlgItemText(kMemoSubjectEdit, SubjectText(record));
        SetPickerDate(record->date);
    } else {
        m_currentText.Empty();
        SetEditorText(m_pText, CString());
        SetEditorText(m_pSubject, CString());
        SetDlgItemText(kMemoSubjectEdit, "");
        SetPickerDate(0);
    }
    m_bFilling = filling;
}

void CMemoInfoDataBrowseDlg::SetMemoStock(const StockKey* key, int noLoad)
{
    // A null key keeps the present stock and only reloads its memos.
    if (key != nullptr) {
        m_key = *key;
        // A code unknown to the stock table is shown alone, without a name.
        CString text = m_key.GetCode();
        if (const StockEntry* stock = FindStock(&m_key, false))
            text += " " + stock->GetName();
        if (m_codes.m_hWnd != NULL)
            m_codes.SetWindowText(text);
        SetWindowText("备忘录 [ " + text + " ] ");
    }
    ReloadMemos(noLoad);
}

void CMemoInfoDataBrowseDlg::ReloadMemos(int noLoad)
{
    // Both flags are dropped before the rows. SaveMemoIndex deletes the folder of an empty list
    // only when both are set, so a list emptied here does not cost the stock its memos.
    m_bIndexLoaded = false;
    m_bRowsRemoved = false;
    m_list.DeleteAllItems();
    ShowRecord(nullptr);
    m_nNoLoad = noLoad;
    // Without loading, the list stays empty and m_bIndexLoaded false, so a later SaveMemoIndex
    // with no rows leaves the disk alone.
    if (noLoad != 0)
        return;
    // The columns are added once and kept by later reloads. A client 520 pixels wide leaves 500,
    // split into 100 and 400.
    if (ColumnCount() == 0) {
        CRect client;
        GetClientRect(&client);
        const int room = client.Width() - 20;
        m_list.InsertColumn(0, "时间", LVCFMT_LEFT, room * 2 / 10);
        m_list.InsertColumn(1, "标题", LVCFMT_LEFT, room * 8 / 10);
    }
    LoadMemoIndex();
}

void CMemoInfoDataBrowseDlg::LoadMemoIndex()
{
    HANDLE file = ::CreateFileA(MemoIndexPath(m_key), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // No index: nothing to lose, so an empty list may go with the folder when it was there.
        const DWORD error = ::GetLastError();
        // Any other error, such as a sharing violation, means that an index may exist. The flag
        // then stays false and the folder cannot be deleted for an empty list.
        m_bIndexLoaded = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return;
    }
    LARGE_INTEGER size{};
    // The division drops a tail shorter than a whole record.
    const long long count = ::GetFileSizeEx(file, &size) ? size.QuadPart / kMemoRecordSize : 0;
    for (long long i = 0; i < count; ++i) {
        MemoRecord block{};
        DWORD read = 0;
        if (!::ReadFile(file, &block, sizeof block, &read, nullptr) || read != sizeof block)
            break;
        MemoRecord* record = NewRecord(0);
        *record = block;
        // SaveMemoIndex stores the edit state as 0, so the working state is set after the block is
        // copied in.
        record->editState = kMemoSaved;
        InsertOrUpdateMemoRow(record, -1);
    }
    ::CloseHandle(file);
    m_bIndexLoaded = true;
    if (m_list.GetItemCount() > 0) {
        SelectRow(0);
        ShowRecord(RecordOfRow(0));
        UpdateMemoButtons(RecordOfRow(0));
    }
}

int CMemoInfoDataBrowseDlg::InsertOrUpdateMemoRow(MemoRecord* record, int row)
{
    const int count = m_list.GetItemCount();
    // A row in range is taken as the record's own without a check. Otherwise the rows are searched
    // for the record, and only when none carries it is a new one added, so a record does not get
    // two rows.
    if (row < 0 || row >= count) {
        row = -1;
        for (int i = 0; i < count; ++i)
            if (reinterpret_cast<MemoRecord*>(m_list.GetItemData(i)) == record)
                row = i;
    }
    if (row < 0) {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = count;
        const CString subject = SubjectText(record);
        item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(subject));
        // This pointer ties the row to its record. RecordOfRow and RowOf read it back, so the
        // record must outlive the row.
        item.lParam = reinterpret_cast<LPARAM>(record);
        row = m_list.InsertItem(&item);
        if (row < 0)
            return -1;
    } else {
        m_list.SetItemText(row, 0, SubjectText(record));
    }
    m_list.SetItemText(row, 1, FormatMemoDate(record->date));
    return row;
}

LRESULT CMemoInfoDataBrowseDlg::OnMemoListNotify(LPARAM lParam)
{
    // The list hands back its rows' data: only a record of ours is read.
    auto* record = reinterpret_cast<MemoRecord*>(lParam);
    if (!IsOwned(record))
        record = nullptr;
    // The memo in the editors is saved before another takes its place (also when the
    // selection moved by key, before this notice).
    if (EditedNeedsSave() && EditedRecord() != record)
        SaveCurrentMemo(true);
    // A notice without a record of ours empties the editors only when no row is selected; with a
    // selection the shown memo stays.
    if (record != nullptr)
        ShowRecord(record);
    else if (SelectedRow() < 0)
        ShowRecord(nullptr);
    UpdateMemoButtons(record != nullptr ? record : RecordOfRow(SelectedRow()));
    return 0;
}

void CMemoInfoDataBrowseDlg::OnMemoEditChange()
{
    // Changes made by the program are ignored, and so are edits while the subject is empty.
    if (m_bFilling || m_pSubject == nullptr || EditorText(m_pSubject).IsEmpty())
        return;
    MemoRecord* record = EditedRecord();
    // A new memo must keep its state: SaveMemoIndex leaves out kMemoNew, and as kMemoModified it
    // would enter the index before its text was ever written.
    if (record == nullptr || record->editState == kMemoNew) {
        UpdateMemoButtons(record);
        return;
    }
    // Once set, the modified state stays until a save, even when the user types the old text back.
    if (EditorText(m_pSubject) != SubjectText(record) || PickerDate() != record->date ||
        EditorText(m_pText) != m_currentText)
        record->editState = kMemoModified;
    UpdateMemoButtons(record);
}

void CMemoInfoDataBrowseDlg::UpdateMemoButtons(const MemoRecord* record)
{
    // Saving needs no record, since SaveCurrentMemo makes one for text typed into an empty dialog.
    // Deleting does need one.
    if (CWnd* save = GetDlgItem(kMemoSave))
        save->EnableWindow(!EditorText(m_pSubject).IsEmpty() || !EditorText(m_pText).IsEmpty());
    if (CWnd* remove = GetDlgItem(kMemoDeleteButton))
        remove->EnableWindow(record != nullptr);
}

void CMemoInfoDataBrowseDlg::SaveCurrentMemo(bool keepDate)
{
    CString text = EditorText(m_pText);
    // An empty text is stored as kEmptyText, and when the subject is empty as well, that text
    // becomes the subject too.
    if (text.IsEmpty())
        text = kEmptyText;
    m_currentText = text;
    CString subject = EditorText(m_pSubject);
    if (subject.IsEmpty()) {
        subject = SubjectOf(text);
        SetEditorText(m_pSubject, subject);
    }
    // Null means that no listed memo is shown or selected: what was typed becomes a new memo.
    MemoRecord* record = EditedRecord();
    if (record == nullptr)
        record = NewRecord(0);  // gets its time when its text is written
    if (!keepDate)
        record->date = PickerDate();
    CopySubject(record, subject);
    // When the text cannot be written, a listed record keeps its modified or new state, so
    // EditedNeedsSave still reports it and a later save tries again.
    if (!SaveMemoContent(text, record))
        return;
    // Looked up before the insertion, because afterwards nothing tells a new row from an old one.
    // Only a new row is selected; saving a listed memo leaves the selection where the user put it.
    const int listed = RowOf(record);
    const int row = InsertOrUpdateMemoRow(record, listed);
    m_pShown = record;
    if (row >= 0 && listed < 0) {
        const bool filling = std::exchange(m_bFilling, true);
        SelectRow(row);
        m_bFilling = filling;
    }
    UpdateMemoButtons(record);
}

bool CMemoInfoDataBrowseDlg::EnsureStockFolder()
{
    const CString folder = MemoFolderPath(m_key);
    if (::GetFileAttributesA(folder) != INVALID_FILE_ATTRIBUTES)
        return true;
    if (!CreateFolderPath(folder, true))
        return false;
    // FillCodeCombo lists the folders found at the start, so a folder made later adds its code
    // here. The default folder stands for no single code and adds none.
    if (IsMemoCodeName(m_key.GetCode()))
        AddCodeToCombo(m_key.GetCode());
    return true;
}

bool CMemoInfoDataBrowseDlg::SaveMemoContent(const CString& text, MemoRecord* record)
{
    if (!EnsureStockFolder())
        return false;
    if (record->created == 0) {
        // Text files are named by their second: a memo without one gets a free one first.
        record->created = FreshMemoTime(m_key, Now(), [&](int32_t t) {
            return std::any_of(m_records.begin(), m_records.end(),
                               [&](const MemoRecord* r) { return r != record && r->created == t; });
        });
    }
    if (!WriteFileAside(MemoTextPath(m_key, record->created), static_cast<LPCSTR>(text), text.GetLength()))
        return false;
    // Set only after the file is written. A new memo whose text failed stays kMemoNew and is kept
    // out of the index.
    record->editState = kMemoSaved;
    UpdateMemoButtons(record);
    return true;
}

CString CMemoInfoDataBrowseDlg::LoadMemoContent(const MemoRecord* record) const
{
    return ReadMemoText(MemoTextPath(m_key, record->created));
}

int CMemoInfoDataBrowseDlg::SaveMemoIndex()
{
    // The rows decide what is stored, not m_records, which still holds deleted memos and those of
    // other stocks.
    const int count = m_list.GetItemCount();
    if (count == 0) {
        // Only what the user emptied goes: a list never loaded says nothing about the folder.
        if (!m_bIndexLoaded || !m_bRowsRemoved)
            return 0;
        // The default folder is shared by all keys without a plain code, so only a folder named by
        // a code is deleted.
        if (IsMemoCodeName(m_key.GetCode()))
            DeleteFolderTree(MemoFolderPath(m_key));
    } else {
        if (!EnsureStockFolder())
            return 0;
        std::vector<MemoRecord> records;
        for (int i = 0; i < count; ++i) {
            MemoRecord* record = RecordOfRow(i);
            // A memo never saved has no text file, so an index entry for it would point to
            // nothing.
            if (record == nullptr || record->editState == kMemoNew)
                continue;
            record->editState = kMemoSaved;
            records.push_back(*record);
            // Only the copy is cleared, after it was taken: the file holds 0 while the record in
            // memory keeps its saved state.
            records.back().editState = 0;
        }
        UpdateMemoButtons(RecordOfRow(SelectedRow()));
        if (!WriteFileAside(MemoIndexPath(m_key), records.data(), records.size() * sizeof(MemoRecord)))
            return 0;
    }
    // The chart of this stock marks its memo days: it redraws.
    if (CZqChildFrame* frame = GetActiveChildFrame()) {
        // The page is told only when it shows a chart of the same code; the codes alone are
        // compared, not the market type.
        CViewCutPage* page = frame->GetActiveCutPage();
        if (page != nullptr && page->IsWindow() && !page->IsTableMode() &&
            page->GetOpenRequest()->stock.GetCode() == m_key.GetCode())
            page->OnCompileUpdateData(g_msgCompileUpdateData, 0);
    }
    return 1;
}

void CMemoInfoDataBrowseDlg::NewMemo()
{
    // With no rows, typed text belongs to no record yet. It is saved as a memo of its own first,
    // or the clearing below would lose it.
    if (m_list.GetItemCount() == 0 && (!EditorText(m_pText).IsEmpty() || !EditorText(m_pSubject).IsEmpty()))
        SaveCurrentMemo(false);
    MemoRecord* record = NewRecord(Now());
    // Read now, because ShowRecord(nullptr) below sets the picker to today; SetPickerDate then
    // brings this date back.
    record->date = PickerDate();
    const bool filling = std::exchange(m_bFilling, true);
    const int row = InsertOrUpdateMemoRow(record, -1);
    if (row >= 0) {
        SelectRow(row);
        record->editState = kMemoNew;
        ShowRecord(nullptr);
        // Must follow ShowRecord(nullptr), which clears m_pShown. From here on what is typed
        // belongs to the new record, even though it is not saved.
        m_pShown = record;
        SetPickerDate(record->date);
    }
    m_bFilling = filling;
    UpdateMemoButtons(record);
    if (m_pSubject != nullptr) {
        m_pSubject->SetFocus();
        ::SendMessageA(m_pSubject->m_hWnd, EM_SETSEL, 0, -1);
    }
}

void CMemoInfoDataBrowseDlg::DeleteMemo()
{
    const int selected = SelectedRow();
    if (selected < 0)
        return;
    const int answer = g_question != nullptr ? g_question(m_hWnd, kDeleteQuestion, "提示", MB_ICONQUESTION | MB_YESNO)
                                             : ::MessageBoxA(m_hWnd, kDeleteQuestion, "提示", MB_ICONQUESTION | MB_YESNO);
    if (answer != IDYES)
        return;
    const bool filling = std::exchange(m_bFilling, true);
    // Only the row goes. The record stays in m_records because m_pShown may still point to it, and
    // its index entry disappears at the next SaveMemoIndex.
    m_list.DeleteItem(selected);
    // Tells SaveMemoIndex that an empty list is the user's doing, which allows the folder to be
    // deleted.
    m_bRowsRemoved = true;
    m_bFilling = filling;
    const int count = m_list.GetItemCount();
    if (count == 0) {
        ShowRecord(nullptr);
        UpdateMemoButtons(nullptr);
        return;
    }
    // The row above takes the selection: deleting row 3 selects row 2, and deleting row 0 selects
    // the new row 0.
    const int target = std::min(std::max(selected - 1, 0), count - 1);
    SelectRow(target);
    ShowRecord(RecordOfRow(target));
    UpdateMemoButtons(RecordOfRow(target));
}

int CMemoInfoDataBrowseDlg::RowOf(const MemoRecord* record) const
{
    const int count = m_list.m_hWnd != NULL ? m_list.GetItemCount() : 0;
    for (int i = 0; record != nullptr && i < count; ++i)
        if (reinterpret_cast<const MemoRecord*>(m_list.GetItemData(i)) == record)
            return i;
    return -1;
}

MemoRecord* CMemoInfoDataBrowseDlg::EditedRecord() const
{
    // The shown record comes before the selected one, because the selection may already have moved
    // to another row while the editors still hold this memo. A shown record whose row was deleted
    // no longer counts.
    if (m_pShown != nullptr && IsOwned(m_pShown) && RowOf(m_pShown) >= 0)
        return m_pShown;
    return RecordOfRow(SelectedRow());
}

bool CMemoInfoDataBrowseDlg::EditedNeedsSave() const
{
    const MemoRecord* record = EditedRecord();
    return record != nullptr && (record->editState == kMemoModified || record->editState == kMemoNew);
}

void CMemoInfoDataBrowseDlg::CloseBrowser()
{
    // Any text in the editors is saved, also without a record or a change. This must precede
    // SaveMemoIndex, which stores only listed memos, and the destruction of the editors, whose
    // text would then read as empty.
    if (EditedNeedsSave() || !EditorText(m_pText).IsEmpty() || !EditorText(m_pSubject).IsEmpty())
        SaveCurrentMemo(false);
    SaveMemoIndex();
    // The pointers are cleared so that messages arriving during the rest of the closing find no
    // editor.
    for (CRichEditViewExt** editor : {&m_pText, &m_pSubject}) {
        if (*editor != nullptr && (*editor)->m_hWnd != NULL)
            (*editor)->DestroyWindow();  // the view deletes itself
        *editor = nullptr;
    }
    CVelBaseDialog::OnCancel();
}

void CMemoInfoDataBrowseDlg::OnCancel() { CloseBrowser(); }

void CMemoInfoDataBrowseDlg::OpenForStock(const StockKey* key, int noLoad)
{
    // What the user typed for the stock shown so far is kept first.
    if (EditedNeedsSave())
        SaveCurrentMemo(false);
    // Written under the old key, so it must come before SetMemoStock, which replaces m_key and
    // empties the list.
    SaveMemoIndex();
    SetMemoStock(key, noLoad);
}

void CMemoInfoDataBrowseDlg::SwitchToStock(const StockKey& key) { OpenForStock(&key, 0); }

void CMemoInfoDataBrowseDlg::OnCodeChosen()
{
    const int index = m_codes.GetCurSel();
    if (index < 0)
        return;
    CString text;
    m_codes.GetLBText(index, text);
    // An entry is a code, a space and a name, so its first six bytes are the code; AddCodeToCombo
    // builds entries this way.
    const StockEntry* stock = FindStockByCode(text.Left(6), 0, kSearchCode | kSearchNoFallback, false);
    if (stock == nullptr)
        return;
    StockKey key{};
    key.SetFromEntry(stock);
    // Choosing the stock already shown does nothing, so its memos are not reloaded.
    if (key.GetCode() != m_key.GetCode())
        SwitchToStock(key);
}

void CMemoInfoDataBrowseDlg::FillCodeCombo()
{
    CFileFind finder;
    BOOL more = finder.FindFile(GetFolderPath(kFolderMemo) + "*.*");
    while (more) {
        // FindNextFile loads the entry that the calls below read, and its result tells whether
        // another follows. The last entry is therefore still handled when it returns false.
        more = finder.FindNextFile();
        if (finder.IsDots() || !finder.IsDirectory())
            continue;
        AddCodeToCombo(finder.GetFileName());
    }
    finder.Close();
}

int CMemoInfoDataBrowseDlg::AddCodeToCombo(const CString& code)
{
    if (m_codes.m_hWnd == NULL)
        return -1;
    // Entries are matched by their first six bytes, whatever name follows. A code already listed
    // gives the index of its entry and no second one.
    const CString start = code.Left(6);
    for (int i = 0; i < m_codes.GetCount(); ++i) {
        CString entry;
        m_codes.GetLBText(i, entry);
        if (entry.Left(6) == start)
            return i;
    }
    CString entry = start;
    if (const StockEntry* stock = FindStockByCode(start, 0, kSearchCode | kSearchNoFallback, false))
        entry += " " + stock->GetName();
    return m_codes.AddString(entry);
}

void CMemoInfoDataBrowseDlg::AddMemoFromText(const char* subject, const char* text)
{
    // Null pointers count as empty strings for both texts.
    const CString body = text != nullptr ? text : "";
    CString title = subject != nullptr ? subject : "";
    if (title.IsEmpty())
        title = LeadingBytes(body, 64);
    // A given subject and one taken from the text are both cut at the first line break: the text
    // "Buy" followed by a second line gets the subject "Buy".
    title = SubjectOf(title);
    MemoRecord* record = NewRecord(Now());
    record->date = Today();
    CopySubject(record, title);
    const bool filling = std::exchange(m_bFilling, true);
    const int row = InsertOrUpdateMemoRow(record, -1);
    if (row >= 0) {
        SelectRow(row);
        // Nothing is on disk yet: the memo stays new, and out of the index, until a save writes
        // its text.
        record->editState = kMemoNew;
        m_pShown = record;
        // Nothing of this memo is saved, so the text to compare with is empty.
        m_currentText.Empty();
        SetEditorText(m_pText, body);
        SetEditorText(m_pSubject, SubjectText(record));
        SetDlgItemText(kMemoSubjectEdit, SubjectText(record));
        SetPickerDate(record->date);
    }
    m_bFilling = filling;
    UpdateMemoButtons(record);
}

void CMemoInfoDataBrowseDlg::LayoutBrowser()
{
    auto placeOver = [this](CWnd* editor, int placeholder) {
        CWnd* place = GetDlgItem(placeholder);
        if (editor == nullptr || place == nullptr)
            return;
        // The hidden placeholder still has its rectangle, so later layouts find the place again.
        CRect rc;
        place->GetWindowRect(&rc);
        ScreenToClient(&rc);
        editor->MoveWindow(&rc);
        place->ShowWindow(SW_HIDE);
    };
    placeOver(m_pSubject, kMemoSubjectEdit);
    placeOver(m_pText, kMemoTextPlace);
    if (m_list.m_hWnd == NULL)
        return;
    CRect list, window, client;
    m_list.GetWindowRect(&list);
    GetWindowRect(&window);
    // In screen coordinates, a list from 300 to 500 puts the window's bottom at 532 when it is
    // shown and at 298 when it is folded away.
    const int bottom = m_nListFlag == 0 ? list.bottom + kListGapBelow : list.top - kListGapAbove;
    // Resizing sends WM_SIZE, which comes back here through WindowProc. The second pass finds the
    // bottom already right, and this test ends the recursion.
    if (bottom != window.bottom)
        SetWindowPos(nullptr, 0, 0, window.Width(), bottom - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_nListFlag == 0 && ColumnCount() == 2) {
        GetClientRect(&client);
        CClientDC dc(this);
        const HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), DisplayFont());
        // With a letter 8 pixels wide and a client of 600, the first column gets 600 - 208 - 20 =
        // 372 and the second 120. The lower bound of 1 keeps the widths positive when the
        // measuring fails.
        const int w = std::max(1, static_cast<int>(dc.GetTextExtent("A", 1).cx));
        ::SelectObject(dc.GetSafeHdc(), old);
        ::SendMessageA(m_list.m_hWnd, LVM_SETCOLUMNWIDTH, 0, std::max(20, client.Width() - 26 * w - 20));
        ::SendMessageA(m_list.m_hWnd, LVM_SETCOLUMNWIDTH, 1, 15 * w);
    }
    Invalidate();
}

int CMemoInfoDataBrowseDlg::ColumnCount() const
{
    // Without a list window or header the count is 0, which ReloadMemos takes as a sign that the
    // columns must be made.
    const HWND header = m_list.m_hWnd != NULL ? m_list.GetHeaderHandle() : NULL;
    return header != NULL ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

HFONT CMemoInfoDataBrowseDlg::DisplayFont() const
{
    CPublicData* data = GetPublicData();
    const FontItem* item = data != nullptr ? data->FindFontItem(kInfoTextFontId) : nullptr;
    // Falls back to the dialog's own font when the settings or the font item are not there.
    if (item != nullptr && item->font != nullptr)
        return static_cast<HFONT>(item->font->GetSafeHandle());
    return GetFontHandle();
}

void CMemoInfoDataBrowseDlg::ToggleList()
{
    m_nListFlag = m_nListFlag == 0 ? 1 : 0;
    LayoutBrowser();
    if (m_nListFlag != 0) {
        m_list.SetFocus();
    } else if (m_pSubject != nullptr) {
        m_pSubject->SetFocus();
        ::SendMessageA(m_pSubject->m_hWnd, EM_SETSEL, 0, -1);
    }
}

BOOL CMemoInfoDataBrowseDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // BN_CLICKED is 0, a code that other commands carry too, so ids not listed here go on to the
    // base class.
    if (code == BN_CLICKED) {
        switch (id) {
        case kMemoSave: SaveCurrentMemo(false); return TRUE;
        case kMemoMore: ToggleList(); return TRUE;
        case kMemoNewButton: NewMemo(); return TRUE;
        case kMemoDeleteButton: DeleteMemo(); return TRUE;
        default: break;
        }
    }
    // Filling the controls from a record raises the same notices; OnMemoEditChange drops them by
    // m_bFilling.
    if (code == EN_CHANGE && (id == kMemoSubjectEdit || id == kMemoTextEditor || id == kMemoSubjectEditor)) {
        OnMemoEditChange();
        return TRUE;
    }
    if (id == kMemoCodeCombo && code == CBN_SELCHANGE) {
        OnCodeChosen();
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CMemoInfoDataBrowseDlg::PreTranslateMessage(MSG* pMsg)
{
    // The keys are taken here before the focused control and the dialog's own key handling see
    // them; otherwise Enter could act as the default button.
    if (pMsg->message == WM_KEYDOWN && m_hWnd != NULL) {
        const HWND focus = ::GetFocus();
        if (pMsg->wParam == VK_RETURN) {
            // A negative key state means that the key is held down. Ctrl+Enter saves and closes
            // from any control.
            if (::GetKeyState(VK_CONTROL) < 0) {
                CloseBrowser();
                return TRUE;
            }
            if (focus == m_picker.m_hWnd && m_pText != nullptr) {
                m_pText->SetFocus();
                return TRUE;
            }
            if (focus == m_list.m_hWnd && m_pSubject != nullptr) {
                m_pSubject->SetFocus();
                return TRUE;
            }
            if (focus == ::GetDlgItem(m_hWnd, kMemoSubjectEdit)) {
                NextDlgCtrl();
                return TRUE;
            }
        }
        // Only with the focus in the list does Delete remove a memo; in the editors it deletes
        // characters as usual.
        if (pMsg->wParam == VK_DELETE && focus == m_list.m_hWnd) {
            DeleteMemo();
            return TRUE;
        }
    }
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) && m_codes.m_hWnd != NULL) {
        const HWND focus = ::GetFocus();
        // The focus can lie in the combo's inner edit window, so its parent is compared as well.
        if (focus == m_codes.m_hWnd || ::GetParent(focus) == m_codes.m_hWnd) {
            CString scratch;
            if (PassKeyToExpressWindow(&m_codes, pMsg, scratch) != NULL)
                return TRUE;
        }
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

LRESULT CMemoInfoDataBrowseDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CVelListCtrlBase::kPickMessage)
        return OnMemoListNotify(lParam);
    if (message == DragMessage() && message != 0) {
        // The parameter is a pointer and has meaning only in this process, while a registered
        // message can come from any program on the desktop.
        if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            return 0;
        // The key is copied out before the switch, so the sender's data is not needed while memos
        // are saved and loaded.
        const StockKey key = reinterpret_cast<const DragStockInfo*>(lParam)->key;
        SwitchToStock(key);
        if (m_codes.m_hWnd != NULL)
            m_codes.SetFocus();
        return 0;
    }
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->idFrom == kMemoDatePicker &&
        reinterpret_cast<NMHDR*>(lParam)->code == DTN_DATETIMECHANGE) {
        // Picking a date counts as an edit of the memo, just like typing.
        OnMemoEditChange();
        return 0;
    }
    // A minimized or empty window has no useful rectangles to lay out from. The base class handles
    // the size first, so the layout works with the final positions.
    if (message == WM_SIZE && wParam != SIZE_MINIMIZED && LOWORD(lParam) != 0 && HIWORD(lParam) != 0) {
        const LRESULT result = CVelBaseDialog::WindowProc(message, wParam, lParam);
        LayoutBrowser();
        return result;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

void InstallMemoBrowser()
{
    MemoWindowMaker maker;
    maker.create = [](CWnd* pParent, CWnd** ppHolder, const StockKey* key, int32_t) -> CWnd* {
        auto* dialog = new CMemoInfoDataBrowseDlg(pParent, reinterpret_cast<CMemoInfoDataBrowseDlg**>(ppHolder), key);
        // The constructor has already put the dialog into the holder, so the holder is cleared
        // before the dialog is deleted and does not keep a dangling pointer.
        if (dialog->m_hWnd == NULL) {
            *ppHolder = nullptr;
            delete dialog;
            return nullptr;
        }
        return dialog;
    };
    // The value is handed on as the no-load flag: 0 loads the stock's memos, anything else leaves
    // the list empty. A window of another type is ignored.
    maker.setStock = [](CWnd* pWnd, const StockKey* key, int32_t value) {
        if (auto* dialog = dynamic_cast<CMemoInfoDataBrowseDlg*>(pWnd))
            dialog->OpenForStock(key, value);
    };
    maker.addMemo = [](CWnd* pWnd, const char* text) {
        // The empty subject makes AddMemoFromText take the title from the first line of the text.
        if (auto* dialog = dynamic_cast<CMemoInfoDataBrowseDlg*>(pWnd))
            dialog->AddMemoFromText("", text);
    };
    SetMemoWindowMaker(std::move(maker));
}

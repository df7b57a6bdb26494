/*
 * Searches reports for a list of stocks on a worker thread and builds an HTML page from the
 * answer. StartWithStocks gathers the codes and OnOK starts the worker; RunSearch downloads the
 * list, fills the style file's templates, writes the page and sends the result to OnCommData,
 * which opens the page or shows a notice. m_runState carries stop and close requests, polled
 * between steps, and m_workerRunning keeps a window from being freed under its worker.
 * COrnStockYjbgList holds the windows, and a set of written pages lets IsReportSearchPage
 * recognise them.
 */
#include "tickdesk/infoservice/OrnStockYjbg.h"
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/ControlSkinner.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/AttachmentTables.h"
#include "tickdesk/globals/GlobalReleases.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/infoservice/OrnReplaceText.h"
#include "tickdesk/infoservice/GradeServiceHooks.h"
#include "tickdesk/tools/ToolMessageBox.h"

IMPLEMENT_DYNAMIC(COrnStockYjbg, CVelBaseDialog)

BEGIN_MESSAGE_MAP(COrnStockYjbg, CVelBaseDialog)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
END_MESSAGE_MAP()

namespace {

constexpr char kSection[] = "SETURL";
constexpr char kCode[] = "@@@CODE@@@";
constexpr char kHref[] = "@@@HREFADDRESS@@@";
constexpr char kClass[] = "@@@CLASS@@@";
constexpr char kLinkWord[] = "ZQINFOZQURL";
constexpr char kCrLf[] = "\r\n";
constexpr WPARAM kDragOpenText = 4105;

// Made by OnOK for one search. The worker owns and frees it once the thread exists; if
// CreateThread fails, OnOK deletes it.
struct WorkerBlock {
    COrnStockYjbg* window;
    HWND mainFrame;
};

// The column keys of an answer, with the header label of those that show one.
struct ColumnKey {
    const char* key;
    const char* label;
};
const ColumnKey kColumns[] = {
    {"BT", "标题"},   {"WJ", nullptr},  {"WZWJ", "附件"}, {"LX", nullptr}, {"BBRQ", "日期"},
    {"CC", "出处"},   {"ZZ", "作者"},   {"PJ", "评级"},   {"CODE", "代码"}, {"JC", "名称"},
};
// The order must match kColumns, because BuildReportRows uses one number both as an index into
// that table and as the case of its cell switch.
enum ColumnIndex { kBT, kWJ, kWZWJ, kLX, kBBRQ, kCC, kZZ, kPJ, kCODE, kJC, kColumnCount };

// The lines of the answer, cut at CR and LF, without empty ones.
void SplitLines(const CString& text, std::vector<CString>& lines)
{
    const char* p = text.GetString();
    const int n = text.GetLength();
    int start = 0;
    // Running to i == n closes a last line that has no line end. In "A\r\n\r\nB" the pieces
    // between the end characters are empty and dropped, which leaves A and B.
    for (int i = 0; i <= n; ++i) {
        if (i == n || p[i] == '\r' || p[i] == '\n') {
            if (i > start)
                lines.emplace_back(p + start, i - start);
            start = i + 1;
        }
    }
}

// Position -1 stands for a column the header lacks; it and a position past a short record both
// read as empty.
CString FieldAt(const CStringArray& fields, int position)
{
    return position >= 0 && position < fields.GetSize() ? fields[position] : CString();
}

bool HasField(const CStringArray& fields, int position) { return position >= 0 && position < fields.GetSize(); }

// Replaces several placeholders in one pass over the template, so that a value holding a
// placeholder's text stays as it came.
CString FillAll(const CString& text, const std::vector<std::pair<CString, CString>>& pairs)
{
    CString out;
    int at = 0;
    // Each turn takes the placeholder found earliest from at on, and on a tie the earlier pair.
    // With [A] replaced by "[B]" and [B] by "x", "[A][B]" becomes "[B]x": the inserted "[B]" lies
    // behind at and is not looked at again.
    for (;;) {
        int best = -1;
        size_t which = 0;
        for (size_t k = 0; k < pairs.size(); ++k) {
            if (pairs[k].first.IsEmpty())
                continue;
            const int found = text.Find(pairs[k].first, at);
            if (found >= 0 && (best < 0 || found < best)) {
                best = found;
                which = k;
            }
        }
        if (best < 0)
            break;
        out += text.Mid(at, best - at);
        out += pairs[which].second;
        at = best + pairs[which].first.GetLength();
    }
    out += text.Mid(at);
    return out;
}

CString SettingFolderFile(const CString& name)
{
    // A name from the profile becomes a path only as a plain file name of the Setting folder.
    if (name.IsEmpty() || !IsPlainFileName(name))
        return CString();
    return GetFolderPath(kFolderSetting) + name;
}

bool FileExists(const CString& path)
{
    const DWORD attributes = path.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

COrnStockYjbg::COrnStockYjbg(CWnd* pParent, COrnStockYjbg** ppOwnerSlot)
    : CVelBaseDialog(kReportDialog, pParent, ppOwnerSlot), m_ppOwnerSlot(ppOwnerSlot)
{
}

COrnStockYjbg::~COrnStockYjbg() = default;

void COrnStockYjbg::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_SkinControl(pDX, kReportStatus, m_status);
}

BOOL COrnStockYjbg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    return TRUE;
}

void COrnStockYjbg::PostNcDestroy()
{
    // With its slot: the list entry empties and the object goes (the base does both).
    CVelBaseDialog::PostNcDestroy();
}

CString COrnStockYjbg::GetStatusText() const
{
    std::lock_guard<std::mutex> guard(m_statusLock);
    return m_strStatus;
}

void COrnStockYjbg::SetStatus(const CString& text)
{
    {
        std::lock_guard<std::mutex> guard(m_statusLock);
        m_strStatus = text;
    }
    // Done after the lock is released. Setting the text of a window from the worker waits for the
    // window's thread, and that thread could itself be waiting for the lock in GetStatusText.
    if (m_status.GetSafeHwnd() != NULL)
        m_status.SetWindowText(text);
}

void COrnStockYjbg::SetButtonText(LPCSTR text)
{
    if (GetSafeHwnd() != NULL)
        ::SetDlgItemTextA(m_hWnd, IDOK, text);
}

CString COrnStockYjbg::ReadSetting(LPCSTR key, LPCSTR fallback) const
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileString(kSection, key, fallback) : CString(fallback);
}

// Both requests end the work early, but a stop leaves the window open while a close ends it too. A
// running download is not interrupted; the answer is dropped at the next check.
bool COrnStockYjbg::IsStopOrClose() const
{
    const int state = m_runState.load();
    return state == kStopAsked || state == kCloseAsked;
}

// SetMode must come first, since the mode chooses the stock limit here and the addresses later.
// The codes are joined as "A,B,", and the trailing comma is removed in BuildReportPage.
bool COrnStockYjbg::StartWithStocks(const CPtrArray* stocks)
{
    // A second worker on the same window would share its members with the first.
    if (m_workerRunning.load())
        return false;
    // OnOK decides by this caption; left at the stop word, it would ask whether to stop instead of
    // starting the search.
    SetButtonText("开始");
    m_runState.store(kIdle);
    if (stocks == nullptr)
        return false;
    m_strCodes.Empty();
    const CInfoGradeRights& rights = GetInfoGradeRights();
    const int limit = m_nMode == kSearch ? rights.GetSelectionStockLimit() : rights.GetReportStockLimit();
    // A limit of 0 or less means no limit. It counts places in the list, so a null entry uses one
    // up.
    for (INT_PTR i = 0; i < stocks->GetSize() && (limit <= 0 || i < limit); ++i) {
        const auto* entry = static_cast<const StockEntry*>(stocks->GetAt(i));
        if (entry != nullptr)
            m_strCodes += entry->GetCode() + ",";
    }
    if (m_strCodes.IsEmpty()) {
        ToolMessageBox(NULL, "没有要检索的股票信息！", "", MB_OK);
        // The state is idle here, so OnCancel destroys the window at once; callers should not use
        // it after a false result.
        OnCancel();
        return false;
    }
    OnOK();
    return true;
}

// One button both starts and stops, and its caption tells which. A stop only stores the request;
// the worker goes back to idle when it sees it.
void COrnStockYjbg::OnOK()
{
    CString button;
    if (GetSafeHwnd() != NULL) {
        char text[32] = "";
        ::GetDlgItemTextA(m_hWnd, IDOK, text, sizeof text);
        button = text;
    }
    if (button.CompareNoCase("停止") == 0) {
        if (ToolMessageBox(m_hWnd, "是否停止?", "提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
            m_runState.store(kStopAsked);
            SetButtonText("开始");
        }
        return;
    }
    // Both tests are needed: RunSearch sets kIdle shortly before the worker clears
    // m_workerRunning, and a new search in that gap would meet the old worker.
    if (m_runState.load() != kIdle || m_workerRunning.load())
        return;
    SetButtonText("停止");
    m_runState.store(kStarting);
    auto* block = new WorkerBlock{this, AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->GetSafeHwnd() : NULL};
    // State and flag are set before the thread exists. Set afterwards, they could overwrite what a
    // quick worker has already stored and leave the window marked busy for good.
    m_workerRunning.store(true);
    HANDLE thread = ::CreateThread(nullptr, 0, &ReportSearchWorker, block, 0, nullptr);
    if (thread == NULL) {
        delete block;
        m_workerRunning.store(false);
        m_runState.store(kIdle);
        SetButtonText("开始");
        return;
    }
    ::CloseHandle(thread);
    // Waits until the worker has left kStarting. This thread handles no messages meanwhile, so
    // RunSearch must store kRunning before its first call that touches the window.
    while (m_runState.load() == kStarting)
        ::Sleep(20);
}

DWORD WINAPI COrnStockYjbg::ReportSearchWorker(LPVOID parameter)
{
    std::unique_ptr<WorkerBlock> block(static_cast<WorkerBlock*>(parameter));
    if (block == nullptr || block->window == nullptr)
        return 0;
    COrnStockYjbg* window = block->window;
    window->RunSearch(block->mainFrame);
    // The last touch of the window: the program's end waits for this mark.
    window->m_workerRunning.store(false);
    return 0;
}

// Runs on the worker thread and ends in kIdle on every path. A failure keeps the window open with
// the status that BuildReportPage set; a success or a close request goes on to OnCommData.
void COrnStockYjbg::RunSearch(HWND)
{
    m_runState.store(kRunning);
    // Cleared for every search, so that OnCommData cannot open a page left from an earlier one.
    m_bPageWritten = false;
    CString name;
    if (m_nMode == kExpress)
        name = ReadSetting("Xxsd_FILENAME", "XxsdHtml.html");
    else
        name = ReadSetting("FILENAME", m_nMode == kSearch ? "SearChHtml.html" : "GgyjHtml.html");
    m_strPageFile = SettingFolderFile(name);
    const CString page = BuildReportPage(m_strPageFile, m_strCodes);
    // An empty page means either a failure or a stop or close request. The failure ends here; a
    // request falls through to the tests below.
    if (!page.IsEmpty()) {
        SetStatus("获取成功！");
    } else if (!IsStopOrClose()) {
        m_runState.store(kIdle);
        SetButtonText("开始");
        return;
    }
    // OnOK has already put the start caption back when it stored this request, so the state is all
    // that is left to reset.
    if (m_runState.load() == kStopAsked) {
        m_runState.store(kIdle);
        return;
    }
    // 1 asks for a notice and is sent for a finished express search in a hidden window. Every
    // other case sends 0, which opens the page if one was written.
    const LPARAM notice = !IsWindowVisible() && m_nMode == kExpress && !page.IsEmpty() ? 1 : 0;
    AfxSendInProcess(m_hWnd, GetRegisteredMessageId(kMsgCommData), 0, notice);
    // Read after the send, because OnCommData asks for the close by storing kCloseAsked. The state
    // returns to idle before WM_CLOSE, or OnCancel would merely note the request again.
    if (m_runState.load() == kCloseAsked) {
        m_runState.store(kIdle);
        ::SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    } else {
        m_runState.store(kIdle);
    }
}

// Reads the mode's settings, downloads the list, builds the rows and puts them into the page
// template. An empty result is a failure with its status set, or a stop or close request, which
// sets none. An empty codes argument falls back to m_strCodes.
CString COrnStockYjbg::BuildReportPage(const CString& pageFile, CString codes)
{
    SetStatus("开始获取...");
    if (IsStopOrClose())
        return CString();
    if (codes.IsEmpty())
        codes = m_strCodes;
    if (codes.IsEmpty()) {
        SetStatus("获取股票列表失败！");
        return CString();
    }
    if (codes.Right(1) == ",")
        codes = codes.Left(codes.GetLength() - 1);
    const CInfoGradeRights& rights = GetInfoGradeRights();
    const CString base = rights.GetReportServer();
    const CString dataName = ReadSetting("DataFile", "");
    // An empty DataFile setting is allowed and names no file for the answer. A name that
    // SettingFolderFile refuses also gives an empty path, and the test below tells the two apart
    // and ends the search.
    const CString dataFile = SettingFolderFile(dataName);
    CString listUrl, fileUrl, title, attachUrl;
    int count = 0;
    // The express mode alone sets attachUrl. In the other modes it stays empty, and
    // BuildReportRows then draws blank attachment cells.
    switch (m_nMode) {
    case kExpress:
        listUrl = ReadSetting("Gsgg_CodeUrl", "/YCPJ/GSGGBycodes.aspx?codes=[CODES]&topcount=[TOPCOUNT]");
        fileUrl = ReadSetting("Gsgg_FileUrl", "/YCPJ/GetContentWithHeader.aspx?bmlb=gpgg&istext=yes&wj=[WJ]");
        title = ReadSetting("Gsgg_Title", "信息速递");
        attachUrl =
            ReadSetting("Gsgg_AttachUrl", "/YCPJ/GetContentWithHeader.aspx?bmlb=gpgg&istext=no&wj=[WZWJ]&lx=[LX]");
        count = rights.GetReportCount();
        break;
    case kSearch:
        listUrl = ReadSetting("CodeUrl", "/YCPJ/YJBGByCodes.aspx?codes=[CODES]&topcount=[TOPCOUNT]");
        fileUrl = ReadSetting("FileUrl", "/YCPJ/YCPJYW.aspx?wjs=[WJ]");
        title = ReadSetting("SearchTitle", "研报检索");
        count = rights.GetSelectionReportCount();
        break;
    default:
        listUrl = ReadSetting("CodeUrl", "/YCPJ/YJBGByCodes.aspx?codes=[CODES]&topcount=[TOPCOUNT]");
        fileUrl = ReadSetting("FileUrl", "/YCPJ/YCPJYW.aspx?wjs=[WJ]");
        title = ReadSetting("Title", "个股研究报告");
        count = rights.GetReportCount();
        break;
    }
    // A page-file name that is no plain name writes no page.
    if (listUrl.IsEmpty() || base.IsEmpty() || fileUrl.IsEmpty() || (!dataName.IsEmpty() && dataFile.IsEmpty()) ||
        pageFile.IsEmpty()) {
        SetStatus("获取URL失败！");
        return CString();
    }
    // An unset count would ask for no report at all.
    CString countText;
    countText.Format("%d", count > 0 ? count : 20);
    // The codes are encoded one by one as bytes, but EncodeUrlPart leaves commas plain, so "A,B"
    // reaches the address as a list. Both placeholders are filled in one pass.
    listUrl = FillAll(listUrl, {{"[TOPCOUNT]", countText}, {"[CODES]", EncodeUrlPart(codes)}});
    m_strCaption = title;
    if (GetSafeHwnd() != NULL)
        SetWindowText(title);
    fileUrl = base + fileUrl;
    if (!attachUrl.IsEmpty())
        attachUrl = base + attachUrl;
    const CString fullList = base + listUrl;
    SetStatus("正在下载...");
    // The text is kept, so an empty answer covers a failed download as well as an empty body; both
    // end the search below.
    m_strAnswer = COrnReplaceText::GetFromWeb(fullList, dataFile, FALSE, NULL, TRUE);
    if (IsStopOrClose())
        return CString();
    if (m_strAnswer.IsEmpty()) {
        SetStatus("获取数据失败！");
        return CString();
    }
    SetStatus("下载完成...");
    const CString rows = BuildReportRows(m_strAnswer, fileUrl, attachUrl);
    if (IsStopOrClose())
        return CString();
    SetStatus("获取标题数据完成...");
    if (rows.IsEmpty()) {
        SetStatus("没有相应的数据！");
        return CString();
    }
    // The rows go into the table template and the table into the page. FillAll does not look again
    // at what it inserts, so the finished rows are not searched for the title's placeholder.
    const CString table = FillPlaceholder(kCode, rows, ReadStyleSection("[BODY_TABLE]", m_strStyleFile));
    const CString page = FillAll(ReadStyleSection("[HTML_BODY]", m_strStyleFile),
                                 {{kCode, table}, {"@@@TITLE@@@", EscapeHtml(title)}});
    if (!pageFile.IsEmpty())
        m_bPageWritten = WriteFileAside(pageFile, page.GetString(), static_cast<size_t>(page.GetLength()));
        if (m_bPageWritten)
            RememberReportPage(pageFile);
    return page;
}

// Turns the comma-separated answer into table rows. The header line decides which column holds
// what; every later line is split, joined with its neighbours when a record was broken, and drawn
// in header order. The result is empty when the title or file column is missing, when no row came
// out, or on a stop or close request.
CString COrnStockYjbg::BuildReportRows(const CString& answer, const CString& fileUrl, const CString& attachUrl)
{
    if (IsStopOrClose())
        return CString();
    SetStatus("获取标题数据0%...");
    std::vector<CString> lines;
    SplitLines(answer, lines);
    if (lines.size() <= 1) {
        SetStatus("没有相应的标题数据！");
        return CString();
    }
    // The header: its keys without the empty pieces.
    CStringArray rawKeys;
    SplitByText(lines[0], ",", rawKeys);
    // SplitByText gives nothing for a line without the separator, so such a header is taken as a
    // single key and then refused for having fewer than four.
    if (rawKeys.GetSize() == 0)
        rawKeys.Add(lines[0]);
    std::vector<CString> keys;
    for (INT_PTR i = 0; i < rawKeys.GetSize(); ++i)
        if (!rawKeys[i].IsEmpty())
            keys.push_back(rawKeys[i]);
    const int columns = static_cast<int>(keys.size());
    if (columns < 4) {
        SetStatus("没有相应的标题数据！");
        return CString();
    }
    const CString titleCell = ReadStyleSection("[TABLE_TITLETD]", m_strStyleFile);
    int position[kColumnCount];
    // kindOf is the reverse of position. For the header "BT,WJ,LX,CC", position[kCC] is 3 and
    // kindOf[3] is kCC. A key not in kColumns keeps -1 and draws neither a label nor a cell.
    std::vector<int> kindOf(keys.size(), -1);
    for (int& p : position)
        p = -1;
    CString headerCells;
    for (int c = 0; c < columns; ++c) {
        CString key = keys[c];
        key.Trim();
        for (int k = 0; k < kColumnCount; ++k) {
            if (key.CompareNoCase(kColumns[k].key) != 0)
                continue;
            position[k] = c;
            kindOf[c] = k;
            // The two kinds without a label, kWJ and kLX, are the ones whose case below draws
            // nothing. Giving one a label without a cell would shift the header against the rows.
            if (kColumns[k].label != nullptr)
                headerCells += FillPlaceholder(kCode, kColumns[k].label, titleCell) + kCrLf;
        }
    }
    if (position[kBT] < 0 || position[kWJ] < 0) {
        SetStatus("没有相应的标题数据！");
        return CString();
    }
    const CString codeCell = ReadStyleSection("[TABLE_CODETD]", m_strStyleFile);
    const CString hrefCell = ReadStyleSection("[TABLE_HREFTD]", m_strStyleFile);
    const CString rowTemplate = ReadStyleSection("[TABLE_TR]", m_strStyleFile);
    const CString headerRow = FillPlaceholder(kCode, headerCells, rowTemplate);
    // Starts at 1 for the header row, which is why OnCommData subtracts 1 for the number of
    // reports.
    m_nRowCount = 1;
    CString rows;
    const int lineCount = static_cast<int>(lines.size());
    // The first line of a record that a line break has cut in pieces, or -1. Later lines are
    // joined to it until the fields suffice.
    int pendingFrom = -1;
    for (int i = 1; i < lineCount; ++i) {
        if (IsStopOrClose())
            return CString();
        CString progress;
        progress.Format("获取标题数据%d%%...", i * 100 / lineCount);
        SetStatus(progress);
        bool reread = true;
        CString title, fileName, attachment, type;
        CStringArray fields;
        // A second round happens when joining went too far: the waiting lines are then given up
        // and line i is read by itself.
        while (reread) {
            reread = false;
            CString record;
            if (pendingFrom >= 0) {
                for (int j = pendingFrom; j <= i; ++j)
                    record += lines[j];
            } else {
                record = lines[i];
            }
            // This first split is of the raw record; it serves to see whether the file column's
            // field holds a quote.
            SplitByText(record, ",", fields);
            title.Empty();
            fileName.Empty();
            bool titleFound = false, fileFound = false;
            // Quoted values: the title (and a quoted file name before it) taken out whole.
            const CString kept = record;
            CString unquoted = record;
            // Splitting at quotes turns a doubled quote into an empty part, and the loop puts it
            // back as two quotes. From 1,"A ""B"" C",x the parts between the outer quotes give the
            // title A ""B"" C, spelled as in the record, so it can be removed from there.
            unquoted.Replace("\"\"\"", "\"\"");
            CStringArray parts;
            SplitByText(unquoted, "\"", parts);
            const INT_PTR partCount = parts.GetSize();
            if (partCount >= 3) {
                // With the file column ahead of the title, the first filled quoted part is the
                // file name. In "f","T",0 the extra step skips the comma between the two quoted
                // values, and T becomes the title.
                const bool fileFirst = position[kWJ] < position[kBT];
                for (INT_PTR k = 1; k <= partCount - 2; ++k) {
                    if (fileFirst && !fileFound && !parts[k].IsEmpty() && HasField(fields, position[kWJ]) &&
                        fields[position[kWJ]].Find('"') >= 0) {
                        fileName = parts[k];
                        fileFound = true;
                        ++k;
                        continue;
                    }
                    title += parts[k].IsEmpty() ? CString("\"\"") : parts[k];
                }
                titleFound = !title.IsEmpty();
            }
            if (partCount >= 2) {
                // Taking the quoted texts out hides their commas from the next split: "A, B",f,0,C
                // becomes "",f,0,C and gives four fields instead of five. The removed values are
                // kept in title and fileName.
                record = kept;
                if (!title.IsEmpty())
                    record.Replace(title, "");
                if (fileFound && !fileName.IsEmpty())
                    record.Replace(fileName, "");
            }
            SplitByText(record, ",", fields);
            const int n = static_cast<int>(fields.GetSize());
            // One missing field is tolerated. With six columns, five fields make a record, while
            // four make it wait for the next line; the break leaves pendingFrom set, so no row is
            // drawn yet.
            if (columns > n + 1) {
                if (pendingFrom < 0)
                    pendingFrom = i;
                fields.RemoveAll();
                break;
            }
            // Too many fields after joining mean that the waiting lines did not belong to this
            // one. pendingFrom is cleared first, so the next round reads line i alone and cannot
            // come back here.
            if (n > columns && pendingFrom >= 0) {
                pendingFrom = -1;
                reread = true;
                continue;
            }
            pendingFrom = -1;
            if (!titleFound)
                title = FieldAt(fields, position[kBT]);
            if (!fileFound)
                fileName = FieldAt(fields, position[kWJ]);
            attachment = position[kWZWJ] > 0 ? FieldAt(fields, position[kWZWJ]) : CString();
            type = FieldAt(fields, position[kLX]);
            // A missing type becomes "0", so that the link below still ends in a type.
            if (type.IsEmpty())
                type = "0";
        }
        // Skips a record still waiting for its rest and one without a title; neither counts as a
        // row.
        if (pendingFrom >= 0 || fields.GetSize() == 0 || title.IsEmpty())
            continue;
        CString cells;
        // Every link carries the marker word and the file name after its own parameters. The name
        // is encoded, so an "&" inside it becomes %26 and cannot end the part early.
        const CString linkTail = CString("&") + kLinkWord + "&" + EncodeUrlPart(fileName) + "&";
        for (int c = 0; c < columns; ++c) {
            switch (kindOf[c]) {
            case kBT: {
                if (fileName.IsEmpty())
                    break;
                const CString address = FillPlaceholder("[WJ]", EncodeUrlPart(fileName), fileUrl) + linkTail +
                                        (m_nMode == kExpress ? CString("0") : EncodeUrlPart(type));
                // The address is encoded for the URL first and escaped for HTML second. The "&"
                // between its parts becomes "&amp;" in the page, which a browser reads back as
                // "&".
                cells += FillAll(hrefCell, {{kCode, EscapeHtml(title)}, {kHref, EscapeHtml(address)}}) + kCrLf;
                break;
            }
            case kWJ:
            case kLX: break;
            case kWZWJ:
                if (!attachment.IsEmpty() && !attachUrl.IsEmpty()) {
                    const CString address =
                        FillAll(attachUrl, {{"[WZWJ]", EncodeUrlPart(attachment)}, {"[LX]", EncodeUrlPart(type)}}) +
                        linkTail + EncodeUrlPart(type);
                    cells += FillAll(hrefCell, {{kCode, AttachmentIconTag(std::atoi(type))},
                                                {kHref, EscapeHtml(address)}}) +
                             kCrLf;
                } else {
                    // A blank cell still has to be drawn, or the cells after it would move one
                    // column to the left.
                    cells += FillPlaceholder(kCode, "", codeCell) + kCrLf;
                }
                break;
            case kCC:
            case kBBRQ:
            case kZZ:
            case kPJ:
            case kCODE:
            case kJC: cells += FillPlaceholder(kCode, EscapeHtml(FieldAt(fields, c)), codeCell) + kCrLf; break;
            default: break;
            }
        }
        // The first report has number 1 and takes "lb5", the second takes "lb6", and so on in
        // turn. This pass goes over cells already filled; an "@" in an escaped value is "&#64;" by
        // now and cannot form the placeholder.
        cells = FillPlaceholder(kClass, m_nRowCount % 2 == 1 ? "lb5" : "lb6", cells);
        ++m_nRowCount;
        rows += FillPlaceholder(kCode, cells, rowTemplate) + kCrLf;
    }
    // The header row alone is no result: empty lets BuildReportPage report that there is no data.
    if (rows.IsEmpty())
        return CString();
    return headerRow + rows;
}

// Gives the text between the section name and the next "[END]":
// "[TABLE_TR]<tr>@@@CODE@@@</tr>[END]" yields <tr>@@@CODE@@@</tr>. A missing file, name or end
// mark gives an empty text, and the placeholder fillers then return empty as well. The file is
// read anew on each call.
CString COrnStockYjbg::ReadStyleSection(const CString& section, const CString& file)
{
    const CString path = file.IsEmpty() ? GetFolderPath(kFolderSetting) + "Style_HTML.dat" : file;
    HANDLE handle = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return CString();
    LARGE_INTEGER size = {};
    CString text;
    // A template file is small; a huge one is no template.
    if (::GetFileSizeEx(handle, &size) && size.QuadPart > 0 && size.QuadPart < (8 << 20)) {
        std::vector<char> bytes(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        if (::ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr))
            text = CString(bytes.data(), static_cast<int>(got));
    }
    ::CloseHandle(handle);
    if (section.IsEmpty())
        return CString();
    const int at = text.Find(section);
    if (at < 0)
        return CString();
    const int start = at + section.GetLength();
    const int end = text.Find("[END]", start);
    if (end < 0)
        return CString();
    return text.Mid(start, end - start);
}

CString COrnStockYjbg::FillPlaceholder(const CString& placeholder, const CString& value, const CString& text)
{
    if (text.IsEmpty() || placeholder.IsEmpty())
        return text;
    return FillAll(text, {{placeholder, value}});
}

// "a,b" and "a,b," both give two fields, and "a,,b" gives three with an empty one in the middle. A
// text without the separator gives no field at all, not one, so callers must handle a single value
// themselves.
int COrnStockYjbg::SplitByText(const CString& text, const CString& separator, CStringArray& fields)
{
    fields.RemoveAll();
    if (separator.IsEmpty() || text == separator || text.GetLength() <= separator.GetLength() ||
        text.Find(separator) < 0)
        return 0;
    CString work = text;
    if (work.Right(separator.GetLength()) != separator)
        work += separator;
    int at = 0;
    for (;;) {
        const int found = work.Find(separator, at);
        if (found < 0)
            break;
        fields.Add(work.Mid(at, found - at));
        at = found + separator.GetLength();
    }
    return static_cast<int>(fields.GetSize());
}

// Works on bytes. A byte from 0x81 to 0xFE is taken together with its follower, so the pair 0x81
// 0x40 stays whole although 0x40 is "@". Such a byte at the very end is copied by itself.
CString COrnStockYjbg::EscapeHtml(const CString& text)
{
    CString out;
    const char* p = text.GetString();
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < text.GetLength()) {
            // A double-byte character whose second byte may look like '@'.
            out.Append(p + i, 2);
            ++i;
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '@': out += "&#64;"; break;  // no value can make a placeholder of the templates
        default: out += static_cast<char>(c); break;
        }
    }
    return out;
}

// Encodes byte by byte: a blank becomes %20, and a double-byte character becomes two such groups.
// The comma stays plain because the code list is separated by it.
CString COrnStockYjbg::EncodeUrlPart(const CString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    CString out;
    const char* p = text.GetString();
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~' || c == ',';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The result of a search, sent by RunSearch. Storing kCloseAsked makes the worker close the window
// after the send; in the other cases the window stays.
LRESULT COrnStockYjbg::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // Only this window's worker ends a search.
    if (!AcceptRegisteredMessage(m_hWnd, GetRegisteredMessageId(kMsgCommData), wParam, lParam))
        return 0;
    if (lParam == 0 && m_bPageWritten && FileExists(m_strPageFile)) {
        if (CZqChildFrame* frame = GetActiveChildFrame()) {
            DragStockInfo info;
            // info lives on the stack, so the receiver has to take the text out of it while the
            // message is being handled.
            info.SetText(m_strPageFile);
            AfxSendInProcess(frame->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileDragData), kDragOpenText,
                             reinterpret_cast<LPARAM>(&info));
            m_runState.store(kCloseAsked);
            return 1;
        }
    } else if (lParam == 1) {
        if (GetInfoGradeRights().IsAutoPromptDisabled("信息速递"))
            return 1;
        CString text;
        text.Format("获取信息速递%d条,点击打开信息速递！", m_nRowCount - 1);
        ShowReportNotice(text, m_strPageFile);
        m_runState.store(kCloseAsked);
        return 1;
    }
    // Reached when there is no page to open or no active frame to open it in; the button goes back
    // to its start caption for another try.
    SetButtonText("开始");
    SetStatus("获取..");
    return 0;
}

// While a search runs this merely asks for the close. RunSearch later sends WM_CLOSE, which leads
// back here with the state idle, and then the window goes.
void COrnStockYjbg::OnCancel()
{
    // The worker sets 0 before its WM_CLOSE; any other state is a search still running.
    if (m_runState.load() != kIdle) {
        m_runState.store(kCloseAsked);
        return;
    }
    ForgetOwnerSlot();
    DestroyWindow();
}

COrnStockYjbgList& COrnStockYjbgList::Instance()
{
    static COrnStockYjbgList* list = [] {
        // Made on the heap and never deleted, so a worker that outlasts the 3000 ms wait in
        // CloseAll does not lose the list or its window to static destruction.
        auto* made = new COrnStockYjbgList;
        GlobalReleases::Instance().Register("COrnStockYjbgList", [] { Instance().CloseAll(3000); });
        return made;
    }();
    return *list;
}

void COrnStockYjbgList::Sweep()
{
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        COrnStockYjbg* window = *it;
        if (window == nullptr) {
            it = m_windows.erase(it);
        } else if (window->GetSafeHwnd() == NULL && !window->IsWorkerRunning()) {
            delete window;
            it = m_windows.erase(it);
        } else {
            ++it;
        }
    }
}

// At ten entries the finished ones are swept, the open windows are asked to close, and a second
// sweep removes those that could close at once. A window with a running search stays until its
// worker ends, so the list can grow past ten.
COrnStockYjbg* COrnStockYjbgList::GetOrCreate(CWnd* pParent, BOOL bCreate)
{
    if (m_windows.size() >= 10) {
        Sweep();
        for (COrnStockYjbg* window : m_windows)
            if (window != nullptr && window->GetSafeHwnd() != NULL)
                window->OnCancel();
        Sweep();
    }
    if (bCreate) {
        for (auto it = m_windows.begin(); it != m_windows.end();)
            it = *it == nullptr ? m_windows.erase(it) : std::next(it);
        // The slot exists before the window because the constructor is given its address. Entries
        // must keep their addresses while others come and go, since the window uses its slot
        // later.
        m_windows.push_front(nullptr);
        COrnStockYjbg** slot = &m_windows.front();
        auto* window = new COrnStockYjbg(pParent, slot);
        *slot = window;
        if (!window->Create(kReportDialog, pParent)) {
            *slot = nullptr;
            delete window;
            m_windows.pop_front();
        }
    }
    // New windows go in at the front, so this finds the one just made, or with bCreate false the
    // latest still held.
    for (COrnStockYjbg* window : m_windows)
        if (window != nullptr)
            return window;
    return nullptr;
}

// Asks the running workers to close, waits up to waitMs for them, then frees every window without
// a worker. A window whose worker is still running stays in the list.
void COrnStockYjbgList::CloseAll(DWORD waitMs)
{
    for (COrnStockYjbg* window : m_windows)
        if (window != nullptr && window->IsWorkerRunning())
            window->SetRunState(COrnStockYjbg::kCloseAsked);
    // The wait compares an unsigned difference, which stays right when the tick counter wraps:
    // from 0xFFFFFFF0 to 0x10 is 32 ms.
    const DWORD start = ::GetTickCount();
    auto anyRunning = [this] {
        for (COrnStockYjbg* window : m_windows)
            if (window != nullptr && window->IsWorkerRunning())
                return true;
        return false;
    };
    // The workers send to their windows: the wait pumps.
    while (anyRunning() && ::GetTickCount() - start < waitMs) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        COrnStockYjbg* window = *it;
        if (window != nullptr && window->IsWorkerRunning()) {
            ++it;  // never freed under its worker
            continue;
        }
        if (window != nullptr) {
            // The slot is given up first, so that destroying the window does not also free the
            // object that is deleted just below.
            window->ForgetOwnerSlot();
            if (window->GetSafeHwnd() != NULL)
                window->DestroyWindow();
            delete window;
        }
        it = m_windows.erase(it);
    }
}

namespace {

// Guards the page set, which workers add to while other threads may ask about a page.
std::mutex g_reportPagesLock;

std::set<std::string>& ReportPages()
{
    // Never deleted, so a worker still running at the program's end can add its page without
    // touching a destroyed set.
    static auto* pages = new std::set<std::string>;
    return *pages;
}

// The page's path as the browser may name it: no "file:" scheme, backslashes, lower case.
std::string PagePathKey(const CString& page)
{
    CString path = page;
    if (path.Left(5).CompareNoCase("file:") == 0) {
        path = path.Mid(5);
        path.TrimLeft("/\\");
    }
    path.Replace('/', '\\');
    path.Replace("%20", " ");
    path.MakeLower();
    return path.GetString();
}

}  // namespace

void RememberReportPage(const CString& pageFile)
{
    std::lock_guard<std::mutex> guard(g_reportPagesLock);
    ReportPages().insert(PagePathKey(pageFile));
}

bool IsReportSearchPage(const CString& origin)
{
    if (origin.IsEmpty())
        return false;
    std::lock_guard<std::mutex> guard(g_reportPagesLock);
    return ReportPages().count(PagePathKey(origin)) != 0;
}

COrnStockYjbg* GetReportWindow(CWnd* pParent, BOOL bCreate)
{
    return COrnStockYjbgList::Instance().GetOrCreate(pParent, bCreate);
}

LRESULT OpenResearchReportSearch(const CPtrArray* stocks)
{
    COrnStockYjbg* window = GetReportWindow(nullptr, TRUE);
    if (window == nullptr)
        return 0;
    // The mode has to be set before StartWithStocks, which takes its stock limit from it. The
    // window is not used after that call, as an empty code list destroys it.
    window->SetMode(COrnStockYjbg::kSearch);
    window->ShowWindow(SW_SHOW);
    return window->StartWithStocks(stocks) ? 1 : 0;
}

// The wizard's answer side: the checks of a graded answer, and what each answer table
// becomes (the maps, the display tables, the lists and the combo boxes).
#include <windows.h>
#include <commctrl.h>
#include <cstdlib>
#include "chartlib/settings/InfoGradeRights.h"
#include "tickdesk/infoservice/GradedAnswer.h"
#include "tickdesk/infoservice/ZiXunUserGrade.h"

namespace {

// Expected-name indexes of the answer tables.
enum RankColumn { kRankNo = 1, kIndexType = 2, kRankName = 4, kIndexMax = 5, kIndexMin = 6, kFeeYear = 7,
                  kFeeHalf = 8, kFeeQuarter = 9, kRankTs = 11, kAgreement = 12 };
enum ServiceColumn { kSvcRankNo = 1, kServiceNo = 3, kTitle = 4, kServiceName = 5, kServiceSite = 7,
                     kServiceContent = 9 };
enum UserColumn { kUserDepart = 0, kUserNo = 1, kUserName = 2, kAssetApplication = 12, kMemberApplication = 13,
                  kUserRanks = 14 };
constexpr int kApplicableRank = 1;

// Cuts at each separator and keeps empty parts, so the result has at least one element: an empty
// text gives one empty part. The separator must not be empty, because each cut advances by its
// length.
std::vector<CString> Split(const CString& text, const char* separator)
{
    std::vector<CString> parts;
    CString rest = text;
    const int step = static_cast<int>(strlen(separator));
    int at = 0;
    while ((at = rest.Find(separator)) >= 0) {
        parts.push_back(rest.Left(at));
        rest = rest.Mid(at + step);
    }
    parts.push_back(rest);
    return parts;
}

// The "3|number|name" items of a value split at 0x02: the last (or first) such item.
bool FindRankItem(const CString& value, bool last, CString& number, CString& name)
{
    bool found = false;
    for (const CString& item : Split(value, "\x02")) {
        // With "3|2|A", 0x02, "3|4|B" the last item gives 4 and B, the first gives 2 and A. Items
        // with another leading field or part count are skipped; when none fits, number and name
        // stay untouched and the result is false.
        const std::vector<CString> parts = Split(item, "|");
        if (parts.size() != 3 || parts[0] != "3")
            continue;
        number = parts[1];
        name = parts[2];
        found = true;
        if (!last)
            break;
    }
    return found;
}

// Goes through c_str(), so a value holding a NUL byte is cut there.
CString Cell(const CInfoTextTable& table, int row, int k) { return CString(table.GetValue(row, k).c_str()); }

}  // namespace

int CZiXunUserGrade::ProcessAnswer(const uint8_t* data, int length)
{
    const GradedAnswer answer = AcceptGradedBody(data, length);
    // A prefix announcing another length is shown and the answer read on.
    if (answer.warning)
        PostPrompt(kGradedLengthWarning, 0, kPromptClose);
    if (answer.verdict == GradedVerdict::kIgnored)
        return 0;
    // Reached only when the verdict is not ignored, but before the record is parsed, so server
    // messages and records that fail to parse count as arrived answers too.
    AnswerArrived();
    switch (answer.verdict) {
    case GradedVerdict::kIgnored: return 0;
    case GradedVerdict::kHandled: return 1;
    case GradedVerdict::kServerMessage: PostPrompt(answer.message, 0, kPromptClose); return 1;
    case GradedVerdict::kRecord: break;
    }
    // Points into the local answer, so the bytes are valid only until this method returns; the
    // tables must take what they need while parsing.
    const uint8_t* record = answer.record.data();
    const int size = static_cast<int>(answer.record.size());
    // The first three answers form a chain: the user answer requests the grade table, and the
    // grade answer requests the services. The later handlers rely on what the earlier ones stored.
    switch (answer.function) {
    case 20056: return ParseAndHandle(m_userTable, record, size, "验证用户...", &CZiXunUserGrade::OnUserAnswer);
    case 20012: return ParseAndHandle(m_gradeTable, record, size, "验证等级...", &CZiXunUserGrade::OnGradeAnswer);
    case 20037:
        return ParseAndHandle(m_gradeServiceTable, record, size, "获取资讯对应服务...",
                              &CZiXunUserGrade::OnGradeServiceAnswer);
    case 20030:
        return ParseAndHandle(m_applyResultTable, record, size, "申请等级...", &CZiXunUserGrade::OnApplyResult);
    case 20111: {
        CApplicableGradeTable table;
        if (table.Parse(record, size) != 1) {
            ShowParseFailure(table, "计算日均资产:", false);
            return 0;
        }
        CString number;
        CString name;
        // Takes the first rank item here, while the user answer takes the last one for the current
        // grade.
        if (FindRankItem(Cell(table, 0, kApplicableRank), false, number, name)) {
            // Stored as name, line break, number; OnGradeAnswer splits it again and reads the
            // number from the second part, so both places must keep this order.
            GetInfoGradeRights().SetHighestGrade(name + "\r\n" + number);
            SetItemText(IDC_UG_HIGHEST, "您可申请最高等级：" + name, 0);
            SelectComboText(Item(IDC_UG_GRADE), name);
        }
        // Set even when no rank item was found, and before the step prompt is posted, so whoever
        // handles the prompt sees the finished state.
        m_assetState = 2;
        PostPrompt("", 0, kPromptStep);
        return 1;
    }
    default: return 0;
    }
}

int CZiXunUserGrade::ParseAndHandle(CInfoTextTable& table, const uint8_t* record, int length, const char* word,
                                    void (CZiXunUserGrade::*handler)())
{
    // The handler runs only after a parse result of 1, so it can read the member table without
    // checking again. A failure is shown and returns 0; only a failed application (20030) also
    // takes the wizard back to step 0.
    if (table.Parse(record, length) != 1) {
        ShowParseFailure(table, word, table.GetFunctionNo() == 20030);
        return 0;
    }
    (this->*handler)();
    return 1;
}

void CZiXunUserGrade::ShowParseFailure(const CInfoTextTable& table, const char* word, bool backToStart)
{
    // Without an error code the text gets the caller's word in front to tell which stage failed;
    // with a code the table's error text stands alone.
    const CString text = table.GetErrorCode() == 0 ? CString(word) + table.GetErrorText() : table.GetErrorText();
    if (backToStart) {
        m_step = 0;
        ShowStep();
    }
    PostPrompt(text, 0, kPromptClose);
}

void CZiXunUserGrade::OnUserAnswer()
{
    const CInfoTextTable& t = m_userTable;
    m_userNo = Cell(t, 0, kUserNo);
    m_departText = Cell(t, 0, kUserDepart);
    SetItemText(IDC_UG_USER, "用户：" + m_userNo, 0);
    SetItemText(IDC_UG_NAME, "  名称：" + Cell(t, 0, kUserName), 0);
    // Written without a grade first, so a user with no rank item still gets the label and no stale
    // name.
    SetItemText(IDC_UG_CURRENT, "您目前等级：", 0);
    SetGradeDepartmentNumber(std::atoi(m_departText));
    CString number;
    CString name;
    if (FindRankItem(Cell(t, 0, kUserRanks), true, number, name)) {
        SetCurrentRankNumber(std::atoi(number));
        SetItemText(IDC_UG_CURRENT, "您目前等级：" + name, 0);
    }
    CInfoGradeRights& rights = GetInfoGradeRights();
    // The answer decides the offered modes only while at least one of the two switches is -1;
    // otherwise the combo box is left as it is.
    if (rights.GetDailyAssetSwitch() == -1 || rights.GetMemberSwitch() == -1) {
        HWND mode = Item(IDC_UG_MODE);
        ::SendMessageA(mode, CB_RESETCONTENT, 0, 0);
        if (Cell(t, 0, kAssetApplication) == "1")
            AddModeItem(mode, "日均资产（万元）", 1);
        // Each added item becomes the selected one, so when both ways are allowed the member mode
        // ends up selected.
        if (Cell(t, 0, kMemberApplication) == "1")
            AddModeItem(mode, "会员模式（元）", 2);
    }
    RequestGradeTable();
}

void CZiXunUserGrade::OnGradeAnswer()
{
    const CInfoTextTable& t = m_gradeTable;
    // A negative row count is treated as 0, since the casts to size_t below would turn it into a
    // huge size.
    const int rows = t.GetRowCount() > 0 ? t.GetRowCount() : 0;
    m_gradeMap.RemoveAll();
    // Row 0 holds the column titles, so grade i sits in row i + 1 of both display tables.
    m_commissionRows.assign(static_cast<size_t>(rows) + 1, std::vector<CString>(4));
    m_feeRows.assign(static_cast<size_t>(rows) + 1, std::vector<CString>(4));
    m_commissionRows[0] = {"等级", "指标类型", "最小值", "最大值"};
    m_feeRows[0] = {"等级", "季度", "半年", "一年"};
    for (int i = 0; i < rows; ++i) {
        // The agreement arrives with 0x03 in place of line breaks.
        CString agreement = Cell(t, i, kAgreement);
        agreement.Replace("\x03", "\r\n");
        const CString name = Cell(t, i, kRankName);
        // Keyed by rank number, with the table row as position; a repeated rank number keeps only
        // the later row's entry.
        m_gradeMap.SetAt(std::atoi(Cell(t, i, kRankNo)),
                         GradeEntry{i, name, std::atoi(Cell(t, i, kRankTs)), agreement});
        const CString type = Cell(t, i, kIndexType);
        const auto row = static_cast<size_t>(i) + 1;
        m_commissionRows[row] = {name, type == "1" ? "日均资产" : type == "2" ? "日均交易量" : "",
                                 Cell(t, i, kIndexMin), Cell(t, i, kIndexMax)};
        // The order quarter, half year, year must match the period combo box, because
        // OnFeeListClick turns the clicked column into a period index.
        m_feeRows[row] = {name, Cell(t, i, kFeeQuarter), Cell(t, i, kFeeHalf), Cell(t, i, kFeeYear)};
    }
    const std::vector<CString> highest = Split(GetInfoGradeRights().GetHighestGrade(), "\r\n");
    // With no highest grade stored yet the split gives a single part, so the rank is 0; a rank not
    // in the map falls back to position 0.
    const int32_t highestRank = highest.size() >= 2 ? std::atoi(highest[1]) : 0;
    GradeEntry entry;
    FillGradeCombo(m_gradeMap, Item(IDC_UG_GRADE), m_gradeMap.Lookup(highestRank, entry) ? entry.position : 0, true);
    const int widths[4] = {20 * m_charWidth, 20 * m_charWidth, 20 * m_charWidth, 20 * m_charWidth};
    FillTableList(Item(IDC_UG_COMMISSION), m_commissionRows, widths, -1, 1);
    FillTableList(Item(IDC_UG_FEES), m_feeRows, widths, -1, 1);
    RequestGradeServices();
}

void CZiXunUserGrade::OnGradeServiceAnswer()
{
    const CInfoTextTable& t = m_gradeServiceTable;
    const int rows = t.GetRowCount() > 0 ? t.GetRowCount() : 0;
    // Only rows whose site value is exactly one byte long count; the map and the matrix are both
    // built from this same selection.
    std::vector<int> counted;
    for (int i = 0; i < rows; ++i)
        if (t.GetValue(i, kServiceSite).size() == 1)
            counted.push_back(i);
    m_serviceMap.RemoveAll();
    for (int i : counted) {
        const int32_t service = std::atoi(Cell(t, i, kServiceNo));
        const int32_t rank = std::atoi(Cell(t, i, kSvcRankNo));
        if (auto* existing = m_serviceMap.PLookup(service)) {
            // A service offered to several grades keeps one entry whose rank numbers are merged
            // bitwise: ranks 1, 2 and 4 give 7.
            existing->value.value |= rank;
            continue;
        }
        // The count before insertion is the position, so services get 0, 1, 2 and so on in order
        // of first appearance, without gaps.
        m_serviceMap.SetAt(service, ServiceEntry{static_cast<int32_t>(m_serviceMap.GetCount()), Cell(t, i, kServiceName),
                                                 rank, Cell(t, i, kServiceContent)});
    }
    const auto grades = static_cast<size_t>(m_gradeMap.GetCount());
    const auto services = static_cast<size_t>(m_serviceMap.GetCount());
    // Every pair starts as "※", which remains where no counted row joins the grade and the
    // service.
    m_serviceMatrix.assign(grades + 1, std::vector<CString>(services + 1, "※"));
    m_serviceMatrix[0][0] = "";
    for (POSITION at = m_serviceMap.GetStartPosition(); at != NULL;) {
        int32_t key = 0;
        ServiceEntry entry;
        m_serviceMap.GetNextAssoc(at, key, entry);
        if (entry.position >= 0 && static_cast<size_t>(entry.position) < services)
            m_serviceMatrix[0][static_cast<size_t>(entry.position) + 1] = entry.name;
    }
    for (POSITION at = m_gradeMap.GetStartPosition(); at != NULL;) {
        int32_t key = 0;
        GradeEntry entry;
        m_gradeMap.GetNextAssoc(at, key, entry);
        // Positions are table rows but the matrix is sized by the map's count. Ranks 1, 1, 2 give
        // two entries at positions 1 and 2, and position 2 would lie outside without this check.
        if (entry.position >= 0 && static_cast<size_t>(entry.position) < grades)
            m_serviceMatrix[static_cast<size_t>(entry.position) + 1][0] = entry.name;
    }
    m_columnsByGrade.RemoveAll();
    for (int i : counted) {
        GradeEntry grade;
        ServiceEntry service;
        if (!m_gradeMap.Lookup(std::atoi(Cell(t, i, kSvcRankNo)), grade) ||
            !m_serviceMap.Lookup(std::atoi(Cell(t, i, kServiceNo)), service))
            continue;
        if (static_cast<size_t>(grade.position) >= grades || static_cast<size_t>(service.position) >= services)
            continue;
        // The added 1 skips the titles: grade position 2 and service position 0 meet in row 3,
        // column 1.
        CString& cell = m_serviceMatrix[static_cast<size_t>(grade.position) + 1][static_cast<size_t>(service.position) + 1];
        if (Cell(t, i, kTitle) == "1") {
            cell = "●";
            CString columns;
            const CString column = service.name + ":" + service.text;
            // Collects one "name:content" line per "●" row under the grade's name, in answer
            // order.
            m_columnsByGrade.SetAt(grade.name,
                                   m_columnsByGrade.Lookup(grade.name, columns) ? columns + "\r\n" + column : column);
        } else {
            cell = "△";
        }
    }
    FillTableList(Item(IDC_UG_MATRIX), m_serviceMatrix, nullptr, -1, 1);
    m_servicesState = 2;
    PostPrompt("", 0, kPromptStep);
}

void CZiXunUserGrade::OnApplyResult()
{
    CString text;
    // GetString is needed because Format takes variable arguments, where a plain char pointer must
    // be passed for %s.
    text.Format("恭喜您已成功升级%s等级，下次登陆时自动生效。", m_appliedGradeName.GetString());
    PostPrompt(text, 0, kPromptDone);
}

void CZiXunUserGrade::SelectListRow(UINT id, int row)
{
    HWND list = Item(id);
    if (list == NULL || row < 0 || row >= ListView_GetItemCount(list))
        return;
    ListView_EnsureVisible(list, row, FALSE);
    // The selection raises LVN_ITEMCHANGED, which OnCommissionListClick maps back to the same
    // combo index. It ends there, as CB_SETCURSEL sends no CBN_SELCHANGE.
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CZiXunUserGrade::OnGradeChanged()
{
    const auto selection = static_cast<int>(::SendMessageA(Item(IDC_UG_GRADE), CB_GETCURSEL, 0, 0));
    if (selection < 0)
        return;
    // The combo box lists the grades in reverse of the lists: with 5 rows, selection 1 is row 3.
    // An empty list gives a negative row, which SelectListRow ignores.
    for (UINT id : {IDC_UG_COMMISSION, IDC_UG_FEES})
        SelectListRow(id, ListView_GetItemCount(Item(id)) - selection - 1);
}

void CZiXunUserGrade::OnCommissionListClick(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const auto* item = reinterpret_cast<const NMLISTVIEW*>(pNotify);
    // Of the item changes only a row becoming selected is a choice (filling the list is not).
    if (pNotify->code == LVN_ITEMCHANGED &&
        ((item->uNewState & LVIS_SELECTED) == 0 || (item->uOldState & LVIS_SELECTED) != 0))
        return;
    HWND combo = Item(IDC_UG_GRADE);
    const auto count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    // A click beside the rows carries item -1 and leaves the grade unchanged.
    if (item->iItem >= 0 && item->iItem < count)
        ::SendMessageA(combo, CB_SETCURSEL, count - item->iItem - 1, 0);
}

void CZiXunUserGrade::OnFeeListClick(NMHDR* pNotify, LRESULT* pResult)
{
    // The row chooses the grade first; the period follows only on a real click, since an item
    // change names no clicked column.
    OnCommissionListClick(pNotify, pResult);
    const auto* item = reinterpret_cast<const NMLISTVIEW*>(pNotify);
    if (pNotify->code != NM_CLICK)
        return;
    HWND period = Item(IDC_UG_PERIOD);
    const auto count = static_cast<int>(::SendMessageA(period, CB_GETCOUNT, 0, 0));
    // Column 0 is the grade name, so column 1 (quarter) selects period 0 and column 3 (year)
    // period 2.
    if (item->iSubItem > 0 && item->iSubItem <= count)
        ::SendMessageA(period, CB_SETCURSEL, item->iSubItem - 1, 0);
}

// The matrix is for reading only; a click chooses nothing.
void CZiXunUserGrade::OnMatrixClick(NMHDR*, LRESULT* pResult) { *pResult = 0; }

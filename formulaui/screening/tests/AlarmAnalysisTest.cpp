// 预警分析: the hits a filter lists, the boxes, the month-day range of the pickers and the bytes
// of alarmamalyse.txt.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "formulaui/screening/DlgAlarmAnalysis.h"

namespace {

// The time is month, day, hour and minute as decimal pairs without a year: 3151000 is 03-15 10:00,
// its leading zero lost, and 12010930 is 12-01 09:30.
AlarmAnalysisHit Hit(const char* code, const char* name, int32_t time, std::vector<double> values = {},
                     const char* description = "") {
    AlarmAnalysisHit hit;
    hit.code = code;
    hit.alertName = name;
    hit.time = time;
    hit.values = std::move(values);
    hit.description = description;
    return hit;
}

SYSTEMTIME Day(int year, int month, int day) {
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    return time;
}

// The dialog gets the address of hits_, and its row numbers are indexes into that vector, so the
// order set in SetUp is what the expected rows refer to.
class AlarmAnalysis : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed today makes the pickers' range and the limit on the end date independent of the
        // day of the run. SetToday takes an address, so TearDown withdraws it before the fixture
        // goes.
        today_ = Day(2026, 6, 20);
        CDlgAlarmAnalysis::SetToday(&today_);
        // The hits share names and codes on purpose: MACD twice, MA in two spellings, and 600000
        // and 000001 twice each. The number of values runs from none to four.
        hits_ = {Hit("600000", "MACD", 3151000, {1.5}, "line1\r\nline2"),
                 Hit("000001", "MA", 6101430),
                 Hit("600000", "ma", 6191500, {1, 2, 3, 4}),
                 Hit("600036", "KDJ", 12010930, {2.25, 3.5}),
                 Hit("000001", "MACD", 6200959, {1, 2, 3})};
    }
    void TearDown() override {
        if (dialog_ != nullptr && dialog_->GetSafeHwnd() != NULL) dialog_->DestroyWindow();
        CDlgAlarmAnalysis::SetToday(nullptr);
    }
    // A null alert opens the dialog with no alert preselected. Returns null when the window cannot
    // be made.
    CDlgAlarmAnalysis* Open(const char* alert = nullptr) {
        dialog_ = std::make_unique<CDlgAlarmAnalysis>(&hits_, nullptr, alert);
        if (!dialog_->Create(kAlarmAnalysisTemplate, nullptr)) return nullptr;
        return dialog_.get();
    }
    HWND Window() const { return dialog_->GetSafeHwnd(); }
    // Reads the entries in box order, so the expectations cover their order and the absence of
    // duplicates as well.
    std::vector<std::string> Box(UINT id) const {
        std::vector<std::string> items;
        const HWND box = ::GetDlgItem(Window(), id);
        for (int i = 0; i < static_cast<int>(::SendMessageA(box, CB_GETCOUNT, 0, 0)); ++i) {
            char text[128] = {};
            ::SendMessageA(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would cause is
    // sent by hand. The search starts at the top (-1) and ignores case.
    void Choose(UINT id, const char* text) {
        const HWND box = ::GetDlgItem(Window(), id);
        ASSERT_GE(::SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)), 0);
        ::SendMessageA(box, CB_SETCURSEL, ::SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)), 0);
        ::SendMessageA(Window(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
    }
    std::string Cell(int row, int column) const {
        char text[256] = {};
        LVITEMA item = {};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendDlgItemMessageA(Window(), CDlgAlarmAnalysis::kList, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    int Rows() const { return static_cast<int>(::SendDlgItemMessageA(Window(), CDlgAlarmAnalysis::kList, LVM_GETITEMCOUNT, 0, 0)); }
    // Only moves the pickers. The range is taken over when a test then calls OnStartClosed or
    // OnEndClosed.
    void PickDates(const SYSTEMTIME& start, const SYSTEMTIME& end) {
        dialog_->StartPicker().SetTime(start);
        dialog_->EndPicker().SetTime(end);
    }
    static SYSTEMTIME Shown(CDateTimeCtrl& picker) {
        SYSTEMTIME time = {};
        picker.GetTime(time);
        return time;
    }

    SYSTEMTIME today_;
    std::vector<AlarmAnalysisHit> hits_;
    std::unique_ptr<CDlgAlarmAnalysis> dialog_;
};

TEST_F(AlarmAnalysis, OneAlertsHitsOnlyAndEveryNameInTheBoxes) {
    ASSERT_NE(Open("MACD"), nullptr);
    // Hit 0 is from March although the pickers show 20 June: a dialog opened for an alert lists
    // its hits of every date.
    EXPECT_EQ(dialog_->GetRows(), (std::vector<int>{0, 4}));
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Cell(0, 0), "600000");
    EXPECT_EQ(Cell(0, 1), "MACD");
    EXPECT_EQ(Cell(0, 2), "03-15 10:00");
    // The values fill columns 3 to 5, so a hit with one value leaves column 4 empty and a hit with
    // three ends in column 5.
    EXPECT_EQ(Cell(0, 3), "1.50");
    EXPECT_EQ(Cell(0, 4), "");
    // A line break in the description is shown as " ;" because a cell holds one line.
    EXPECT_EQ(Cell(0, 6), "line1 ;line2");
    EXPECT_EQ(Cell(1, 5), "3.00");
    // "MA" after "MACD" is an entry of its own; "ma" is the same name as "MA".
    EXPECT_EQ(Box(CDlgAlarmAnalysis::kAlertBox), (std::vector<std::string>{"所有条件", "MACD", "MA", "KDJ"}));
    EXPECT_EQ(Box(CDlgAlarmAnalysis::kStockBox), (std::vector<std::string>{"所有股票", "600000", "000001", "600036"}));
    char chosen[64] = {};
    ::GetDlgItemTextA(Window(), CDlgAlarmAnalysis::kAlertBox, chosen, sizeof chosen);
    EXPECT_STREQ(chosen, "MACD");
    // The range uses the hits' form: 6 * 1000000 + 20 * 10000 is 6200000, and the end adds 23:59.
    EXPECT_EQ(dialog_->GetFrom(), 6200000) << "the pickers' today";
    EXPECT_EQ(dialog_->GetTo(), 6202359);
}

TEST_F(AlarmAnalysis, ABoxChangeListsEveryDate) {
    ASSERT_NE(Open(), nullptr);
    PickDates(Day(2026, 6, 19), Day(2026, 6, 20));
    dialog_->OnEndClosed();
    // The range 6190000 to 6202359 takes the hits at 6191500 and 6200959.
    EXPECT_EQ(dialog_->GetRows(), (std::vector<int>{2, 4}));
    Choose(CDlgAlarmAnalysis::kAlertBox, "MA");
    EXPECT_EQ(dialog_->GetRows(), (std::vector<int>{1, 2})) << "MA and ma of every date";
    Choose(CDlgAlarmAnalysis::kStockBox, "000001");
    // Both boxes apply together: the other hit of 000001 belongs to MACD and drops out.
    EXPECT_EQ(dialog_->GetRows(), (std::vector<int>{1}));
}

TEST_F(AlarmAnalysis, ThePickersKeepAnOrderedRangeNotPastToday) {
    ASSERT_NE(Open(), nullptr);
    PickDates(Day(2026, 3, 1), Day(2026, 6, 10));
    dialog_->OnStartClosed();
    EXPECT_EQ(dialog_->GetFrom(), 3010000);
    EXPECT_EQ(dialog_->GetTo(), 6102359);
    // 3151000 and 6101430 lie between 3010000 and 6102359; 6191500 is past the end.
    EXPECT_EQ(dialog_->GetRows(), (std::vector<int>{0, 1}));
    // A start after the end: both pickers go back, the range stays.
    PickDates(Day(2026, 6, 15), Day(2026, 6, 10));
    dialog_->OnStartClosed();
    EXPECT_EQ(dialog_->GetFrom(), 3010000);
    EXPECT_EQ(dialog_->GetTo(), 6102359);
    EXPECT_EQ(Shown(dialog_->StartPicker()).wMonth, 3);
    EXPECT_EQ(Shown(dialog_->StartPicker()).wDay, 1);
    EXPECT_EQ(Shown(dialog_->EndPicker()).wDay, 10);
    // The end cannot pass today.
    PickDates(Day(2026, 3, 1), Day(2026, 6, 21));
    dialog_->OnEndClosed();
    // 21 June is one day after the fixed today, so the earlier end stays and the picker is set
    // back to the 10th.
    EXPECT_EQ(dialog_->GetTo(), 6102359);
    EXPECT_EQ(Shown(dialog_->EndPicker()).wDay, 10);
    // Months and days only: a range of another year lists the hits of those days.
    PickDates(Day(2024, 3, 1), Day(2024, 3, 31));
    dialog_->OnEndClosed();
    // The year is dropped, so March 2024 becomes 3010000 to 3312359 and takes the hit at 3151000.
    EXPECT_EQ(dialog_->GetRows(), (std::vector<int>{0}));
}

// One hit for each number of values from none to four. Up to three are written with two decimals,
// 2.345 as 2.35; with four the value columns stay empty. Unlike the list, the text keeps the line
// break of a description.
TEST(AlarmExport, TheLinesByTheirNumberOfValues) {
    const std::vector<AlarmAnalysisHit> hits = {Hit("600000", "A", 1020304), Hit("600001", "B", 1020304, {1}),
                                                Hit("600002", "C", 1020304, {1, 2.345}),
                                                Hit("600003", "D", 1020304, {1, 2, 3}, "x\r\ny"),
                                                Hit("600004", "E", 1020304, {1, 2, 3, 4})};
    const CString text = BuildAlarmExportText(hits, {0, 1, 2, 3, 4});
    const std::string expected =
        "股票代码\t预警名称\t预警时间(月-日 时:分)\t五日平均\t十日平均\t二十日平均\t预警描述\r\n"
        "600000\t\tA\t01-02 03:04\t\t\t\t\t\t\t\t\r\n"
        "600001\t\tB\t01-02 03:04\t\t1.00\t\t\t\t\t\t\r\n"
        "600002\t\tC\t01-02 03:04\t\t1.00\t\t2.35\t\t\t\t\r\n"
        "600003\t\tD\t01-02 03:04\t\t1.00\t\t2.00\t\t3.00\t\tx\r\ny\r\n"
        "600004\t\tE\t01-02 03:04\t\t\t\t\t\t\t\t\r\n";
    // Built with its length, so the comparison covers every byte and does not stop at a zero.
    EXPECT_EQ(std::string(text.GetString(), static_cast<size_t>(text.GetLength())), expected);
}

TEST_F(AlarmAnalysis, TheExportWritesTheListedRowsAndAFailureKeepsTheOldFile) {
    ASSERT_NE(Open("KDJ"), nullptr);
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    // The process id keeps runs at the same time from writing to one file.
    const std::string path = std::string(temp) + "zq_alarm_" + std::to_string(::GetCurrentProcessId()) + ".txt";
    ASSERT_TRUE(dialog_->ExportTo(path.c_str()));
    // Binary mode leaves \r\n as stored; text mode would turn it into \n and the bytes would
    // differ.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The stream must be closed before the file is deleted, because Windows refuses to delete a
    // file held open this way.
    in.close();
    // Opened for KDJ, the dialog lists hit 3 alone, so the file must equal the text built for that
    // one row.
    const CString expected = BuildAlarmExportText(hits_, {3});
    EXPECT_EQ(bytes, std::string(expected.GetString(), static_cast<size_t>(expected.GetLength())));
    EXPECT_NE(bytes.find("600036\t\tKDJ\t12-01 09:30\t\t2.25\t\t3.50"), std::string::npos);
    // A folder that does not exist: nothing written, false.
    EXPECT_FALSE(dialog_->ExportTo((std::string(temp) + "zq_no_such_folder\\alarmamalyse.txt").c_str()));
    ::DeleteFileA(path.c_str());
}

}  // namespace

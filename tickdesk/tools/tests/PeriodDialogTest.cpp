// The period and stock-list dialog as a real window: the pickers a record gives, single-date
// The record is packed: its fields are compared by value (a reference to one would be misaligned).
// mode, what OK writes back and answers, the list that the stock chooser replaces, and the
// refused first day after the last.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "formula/engine/RangeItem.h"
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/tools/DlgSelDatetime.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "ModalDriver.h"

namespace {

// Drives CDlgSelDatetime through its modal loop and checks what its controls show and what it
// writes back. A test fills a record, calls Run with a step that reads or sets controls by id and
// then sends IDOK or IDCANCEL, and compares the answer, the record and the list afterwards. Steps
// store what they saw in locals captured by reference, and the assertions follow once DoModal has
// returned. Message boxes go to a recorder that fills this vector, so none waits for a click.
std::vector<std::string> g_boxes;

// Caption and text are joined by a bar so that one string comparison covers both. It returns IDOK
// at once, which lets the dialog's OK handler go on within the same SendMessage.
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return IDOK;
}

// Gives the picker's day as yyyymmdd, or 0 when the control reports no valid time. 5 March 2009
// becomes 20090000 + 300 + 5 = 20090305.
int ReadPicker(HWND dialog, int id)
{
    SYSTEMTIME time{};
    if (::SendDlgItemMessageA(dialog, id, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID)
        return 0;
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

void SetPicker(HWND dialog, int id, int date)
{
    // Zeroed, so the time of day is midnight and only the date parts below count.
    SYSTEMTIME value{};
    value.wYear = static_cast<WORD>(date / 10000);
    // Takes yyyymmdd apart: 20090310 / 100 is 200903, and % 100 leaves month 3.
    value.wMonth = static_cast<WORD>(date / 100 % 100);
    value.wDay = static_cast<WORD>(date % 100);
    ::SendDlgItemMessageA(dialog, id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
}

std::string Text(HWND dialog, int id)
{
    // Zeroed, so a missing control gives an empty string; texts beyond 255 bytes are cut.
    char text[256] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Registering the same name again gives the same id, so this equals the number the dialog gets for
// that name.
UINT CompileData() { return ::RegisterWindowMessageA("Compile Data"); }

// Owns the RangeItem objects behind the pointer array, because CPtrArray frees only its own
// storage. The destructor deletes whatever the array holds at that moment, including entries a
// dialog has put there, so each must come from new and have no other owner.
struct OwnedList {
    CPtrArray items;
    explicit OwnedList(std::initializer_list<RangeItem> entries)
    {
        // The entries of the initializer list are temporaries, so each one gets a heap copy that
        // lasts as long as this list.
        for (const auto& entry : entries)
            items.Add(new RangeItem(entry));
    }
    ~OwnedList()
    {
        // The array stores void pointers; the cast back is needed for the right destructor to run.
        for (INT_PTR i = 0; i < items.GetSize(); ++i)
            delete static_cast<RangeItem*>(items.GetAt(i));
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < items.GetSize(); ++i)
            names.push_back(static_cast<const char*>(static_cast<const RangeItem*>(items.GetAt(i))->name));
        return names;
    }
};

// last is a day as yyyymmdd and days is how far before it the period starts: 20090305 with 4
// starts on 20090301. A count of 0 means a single date.
ReportPeriodSettings Record(uint8_t flags, uint32_t last, uint32_t days)
{
    ReportPeriodSettings record;
    record.flags = flags;
    record.lastDay = last;
    record.dayCount = days;
    return record;
}

class PeriodDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The vector is shared by the whole process, so boxes of an earlier test would otherwise
        // be compared here.
        g_boxes.clear();
        // The former box function is kept so that TearDown can put it back for other tests.
        previous = SetToolMessageBox(RecordBox);
    }
    void TearDown() override { SetToolMessageBox(previous); }
    // Runs the dialog; step sees it once open and ends it.
    INT_PTR Run(ReportPeriodSettings* record, CPtrArray* list, std::function<void(HWND)> step)
    {
        CDlgSelDatetime dialog(nullptr, record, list);
        // Neither IDOK (1) nor IDCANCEL (2), so a dialog that never ran matches no expected
        // answer.
        INT_PTR answer = -1;
        bool ran = false;
        ModalDriver::During(
            [&](HWND window) {
                // The flag is set before the step is called, so the step runs once even if the
                // driver calls again while it is still sending messages.
                if (!ran) {
                    ran = true;
                    step(window);
                }
                return true;
            },
            [&] { answer = dialog.DoModal(); });
        return answer;
    }
    ToolMessageBoxFn previous = nullptr;
};

}  // namespace

TEST_F(PeriodDialog, ARecordsPeriodIsShownAndOkWithoutChangesAnswersCancel)
{
    ReportPeriodSettings record = Record(kPeriodExactExRights, 20090305, 4);
    OwnedList list{{"深证A股", 0x1201}, {"600000", -2}};
    int first = 0, last = 0;
    bool firstShown = false, exact = false;
    std::string names;
    const INT_PTR answer = Run(&record, &list.items, [&](HWND window) {
        first = ReadPicker(window, kSelDatetimeFirstPicker);
        last = ReadPicker(window, kSelDatetimeLastPicker);
        // IsWindowVisible also looks at the parents, so this can be true only once the dialog
        // itself is shown.
        firstShown = ::IsWindowVisible(::GetDlgItem(window, kSelDatetimeFirstPicker)) != FALSE;
        exact = ::IsDlgButtonChecked(window, kSelDatetimeExact) == BST_CHECKED;
        names = Text(window, kSelDatetimeNames);
        ::SendMessageA(window, WM_COMMAND, IDOK, 0);
    });
    // The first day is derived, not stored: four days before 5 March is 1 March.
    EXPECT_EQ(first, 20090301);
    EXPECT_EQ(last, 20090305);
    EXPECT_TRUE(firstShown);
    EXPECT_TRUE(exact);
    EXPECT_EQ(names, "深证A股,600000");
    // IDOK was sent, yet the answer is IDCANCEL: the caller learns from it that there is nothing
    // new to apply.
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(+record.lastDay, 20090305u);
    EXPECT_EQ(+record.dayCount, 4u);
    // The plus also promotes the uint8_t to int, so a failure prints a number and not a character.
    EXPECT_EQ(+record.flags, kPeriodExactExRights);
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"深证A股", "600000"}));
}

TEST_F(PeriodDialog, ASingleDateShowsOnePickerAndStoresTheNewDayWithNoCount)
{
    ReportPeriodSettings record = Record(0, 20090305, 0);
    // Both start as true, so the expectations of false fail if the step never ran.
    bool firstShown = true, fromShown = true;
    int lastTop = 0, fromTop = 0;
    const INT_PTR answer = Run(&record, nullptr, [&](HWND window) {
        firstShown = ::IsWindowVisible(::GetDlgItem(window, kSelDatetimeFirstPicker)) != FALSE;
        fromShown = ::IsWindowVisible(::GetDlgItem(window, kSelDatetimeFromLabel)) != FALSE;
        RECT picker{}, from{};
        ::GetWindowRect(::GetDlgItem(window, kSelDatetimeLastPicker), &picker);
        ::GetWindowRect(::GetDlgItem(window, kSelDatetimeFromLabel), &from);
        // Both tops are screen coordinates, so their difference does not depend on where the
        // dialog opened.
        lastTop = picker.top, fromTop = from.top;
        SetPicker(window, kSelDatetimeLastPicker, 20090310);
        ::SendMessageA(window, WM_COMMAND, IDOK, 0);
    });
    EXPECT_FALSE(firstShown);
    EXPECT_FALSE(fromShown);
    EXPECT_EQ(lastTop, fromTop - 3) << "the last day's picker takes the place of 从";
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(+record.lastDay, 20090310u);
    // The count stays 0 although the day moved by five, so the record still means a single date.
    EXPECT_EQ(+record.dayCount, 0u);
}

TEST_F(PeriodDialog, TheSameNamesInAnotherOrderAreNoChangeButTheCallerTakesTheOrder)
{
    ReportPeriodSettings record = Record(kPeriodExactExRights, 20090305, 4);
    OwnedList list{{"A", -1}, {"B", -1}, {"C", -2}};
    OwnedList chosen{{"C", -2}, {"A", -1}, {"B", -1}};
    bool ownListAnswered = false;
    std::string shown;
    const INT_PTR answer = Run(&record, &list.items, [&](HWND window) {
        // Service 3 returns a pointer to the dialog's array, which is used only inside the step,
        // while the dialog is alive.
        auto* own = reinterpret_cast<CPtrArray*>(AfxSendInProcess(window, CompileData(), 3, 0));
        // The array must not be the caller's own: with a shared one, a new choice would alter the
        // caller's list before OK.
        ownListAnswered = own != nullptr && own != &list.items && own->GetSize() == 3;
        // Service 1 hands over a new list; chosen goes on owning its items.
        AfxSendInProcess(window, CompileData(), 1, reinterpret_cast<LPARAM>(&chosen.items));
        shown = Text(window, kSelDatetimeNames);
        ::SendMessageA(window, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(ownListAnswered) << "service 3 answers the dialog's own copies";
    EXPECT_EQ(shown, "C,A,B");
    EXPECT_EQ(answer, IDCANCEL);
    // The caller's list is rewritten even though the answer was IDCANCEL, so a caller must not
    // take that answer as proof that its list is untouched.
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(chosen.Names(), (std::vector<std::string>{"C", "A", "B"})) << "the chooser's list is copied, not taken";

    // A name the new list lacks is a change.
    OwnedList other{{"C", -2}, {"A", -1}, {"D", -1}};
    // The second run starts from the list the first one left, C, A, B. D replaces B while the
    // count stays three, so comparing sizes alone would miss the change.
    EXPECT_EQ(Run(&record, &list.items,
                  [&](HWND window) {
                      AfxSendInProcess(window, CompileData(), 1, reinterpret_cast<LPARAM>(&other.items));
                      ::SendMessageA(window, WM_COMMAND, IDOK, 0);
                  }),
              IDOK);
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"C", "A", "D"}));
}

TEST_F(PeriodDialog, TheBoxStartsFromTheRecordAndTicksItOnlyWhenAsked)
{
    // This bit does not tick the box and has to survive both runs.
    ReportPeriodSettings record = Record(0x01, 20090305, 4);
    bool checked = true;
    EXPECT_EQ(Run(&record, nullptr,
                  [&](HWND window) {
                      checked = ::IsDlgButtonChecked(window, kSelDatetimeExact) == BST_CHECKED;
                      ::SendMessageA(window, WM_COMMAND, IDOK, 0);
                  }),
              IDCANCEL);
    EXPECT_FALSE(checked);
    EXPECT_EQ(+record.flags, 0x01);
    EXPECT_EQ(Run(&record, nullptr,
                  [&](HWND window) {
                      ::CheckDlgButton(window, kSelDatetimeExact, BST_CHECKED);
                      ::SendMessageA(window, WM_COMMAND, IDOK, 0);
                  }),
              IDOK);
    // Ticking the box adds its bit to the flags and leaves 0x01 in place; that alone makes the
    // answer IDOK.
    EXPECT_EQ(+record.flags, 0x01 | kPeriodExactExRights);
}

TEST_F(PeriodDialog, AFirstDayAfterTheLastIsRefusedAndTheDialogStaysOpen)
{
    ReportPeriodSettings record = Record(0, 20090305, 4);
    bool open = false;
    const INT_PTR answer = Run(&record, nullptr, [&](HWND window) {
        // The period is 1 to 5 March, so 6 March is the smallest first day that lies past the
        // last.
        SetPicker(window, kSelDatetimeFirstPicker, 20090306);
        ::SendMessageA(window, WM_COMMAND, IDOK, 0);
        // Read after OK has been handled and before Cancel is sent; a dialog closed by OK would
        // give false here.
        open = ::IsWindowVisible(window) != FALSE;
        ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(g_boxes, std::vector<std::string>{"提示|起始时间设置错误。"});
    EXPECT_EQ(answer, IDCANCEL);
    // The refused day leaves no trace: the record is as it was before the dialog opened.
    EXPECT_EQ(+record.lastDay, 20090305u);
    EXPECT_EQ(+record.dayCount, 4u);
}

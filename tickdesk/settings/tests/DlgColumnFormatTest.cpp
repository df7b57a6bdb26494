/*
 * Checks how a column's packed format words turn into dialog control states and back. The first
 * two tests work on bare records through the load and store functions; the later ones drive the
 * real dialog window with messages and then look at the records that GetColProperty returns. Those
 * records outlive a dialog, so the fixture rebuilds the column dictionary for each dialog test and
 * points the module folder at a temporary one. One dialog runs modally, with its steps in a
 * callback set up beforehand, and the other is modeless so the test can go on step by step.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/ColumnPropertyFile.h"
#include "tickdesk/grid/GridPageServices.h"
#include "tickdesk/settings/ColumnFormatState.h"
#include "tickdesk/settings/DlgColumnFormat.h"
#include "tickdesk/settings/tests/SettingsTestSupport.h"

namespace {

// The defaults give known alignments: 0x26 ends in bits 10, a right-aligned column, and 21 (0x15)
// ends in bits 01, centred heading text. The last argument is the width of 8 that the store cases
// expect back when the width is left alone.
ColumnProperty MakeRecord(int32_t style, int32_t dataFormat = 0x26, int32_t headingFormat = 21, int32_t colour = -1)
{
    return ColumnProperty(uint16_t{10070}, 0x75, dataFormat, style, headingFormat, colour, 8);
}

}  // namespace

TEST(ColumnFormatStateTest, FlagWordsShowTheirEntries)
{
    struct Case {
        int32_t word;
        int decoration;  // index of 10034, -1 none
        int type;        // index of 10031, -1 none
    } const cases[] = {
        {0x100, 0, -1},          {0x200, 1, -1},           {0x400, 2, -1},          {0x600, 4, -1},
        {0x800, 3, -1},          {0xC00, 5, -1},           {0, -1, -1},             {0xE00, 5, -1},
        {0x10000, -1, 0},        {0x20000 | 0x200, 1, 1},  {0x40000, -1, 2},        {0x80000, -1, 3},
        {0x100000, -1, 4},       {0xA000000, -1, 5},       {0xC000000, -1, 6},      {0x8000000, -1, 7},
        {0x30000, -1, 0},  // the first type bit in order wins
    };
    // Decoration bits are read as one group, not singly: 0x600 holds both 0x200 and 0x400 yet
    // gives 4, and 0xE00 gives 5 just as 0xC00 does. In the type bits 0x8000000 alone gives 7, but
    // with 0x2000000 or 0x4000000 added it gives 5 or 6, so the pairs have to be recognised before
    // the single bit.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDecorationOfWord(c.word), c.decoration) << std::hex << c.word;
        EXPECT_EQ(FormatTypeOfWord(c.word), c.type) << std::hex << c.word;
    }
    // A word never set shows 自动 and no type.
    const ColumnFormatState never = LoadColumnFormat(MakeRecord(-1));
    // -1 has every bit set, so plain decoding would find decoration 5 and type 0. The loader has
    // to catch it before looking at bits.
    EXPECT_EQ(never.decorationIndex, 0);
    EXPECT_EQ(never.typeIndex, -1);
    EXPECT_TRUE(never.absoluteSortEnabled);
    // The absolute-sort box: its bit or the two number types.
    EXPECT_FALSE(LoadColumnFormat(MakeRecord(0x10000)).absoluteSortEnabled);
    // 0x40000 is type index 2 and enables the box without the 0x800000 bit; the next check has
    // type index 0, so there the bit alone enables it.
    EXPECT_TRUE(LoadColumnFormat(MakeRecord(0x40000)).absoluteSortEnabled);
    EXPECT_TRUE(LoadColumnFormat(MakeRecord(0x10000 | 0x800000)).absoluteSortEnabled);
    // Alignments: bit 1 right, else bit 0 centre, else left.
    const ColumnFormatState aligned = LoadColumnFormat(MakeRecord(0, 0x26, 0x15));
    // The column's alignment comes from dataFormat, 0x26 giving 2, and the text's from
    // headingFormat, 0x15 giving 1. Swapping the two words would swap these results.
    EXPECT_EQ(aligned.columnAlign, 2);
    EXPECT_EQ(aligned.textAlign, 1);
    EXPECT_EQ(LoadColumnFormat(MakeRecord(0, 0x24, 0x14)).columnAlign, 0);
}

TEST(ColumnFormatStateTest, SavesTakeOnlyWhatTheControlsSet)
{
    struct Case {
        const char* name;
        int32_t style;
        int32_t dataFormat;
        int32_t colour;
        // Decides what left alignment and 自动 mean: true leaves the column's own value in place,
        // false writes the choice to the record.
        bool allFields;
        ColumnFormatState state;
        int32_t style2;
        int32_t dataFormat2;
        int32_t colour2;
        int width2;
    };
    // Starts from right alignment so that rows about other controls store 0x26 back as it was.
    // Each call returns its own state, so one row's change can't reach another.
    auto with = [](auto change) {
        ColumnFormatState s;
        s.columnAlign = 2;  // as a loaded right-aligned column shows it
        change(s);
        return s;
    };
    // Each row gives a record, a control state and the values expected after storing. In the
    // first, type index 2 replaces 0x20000 with 0x40000 while the low 0x75 bits survive, so a
    // store must clear the old type bits and leave unrelated ones. A style of -1 is taken as 0
    // first, since adding 0x100 to -1 would leave all bits set. Widths end up within 1 to 255.
    const Case cases[] = {
        {"浮点型 over 数字", 0x20000 | 0x75, 0x26, -1, false, with([](ColumnFormatState& s) { s.typeIndex = 2; }),
         0x40000 | 0x75, 0x26, -1, 8},
        {"never set builds from 0", -1, 0x26, -1, false, with([](ColumnFormatState& s) { s.decorationIndex = 0; s.widthMode = 0; }),
         0x100, 0x26, -1, 8},
        {"width 300 is clamped", 0, 0x26, -1, false, with([](ColumnFormatState& s) { s.width = "300"; }), 0, 0x26, -1, 255},
        {"width 0 keeps a column", 0, 0x26, -1, false, with([](ColumnFormatState& s) { s.width = "0"; }), 0, 0x26, -1, 1},
        {"all fields, left keeps alignment", 0, 0x26, -1, true, with([](ColumnFormatState& s) { s.columnAlign = 0; }),
         0, 0x26, -1, 8},
        {"one field, left clears it", 0, 0x26, -1, false, with([](ColumnFormatState& s) { s.columnAlign = 0; }),
         0, 0x24, -1, 8},
        {"centre", 0, 0x26, -1, false, with([](ColumnFormatState& s) { s.columnAlign = 1; }), 0, 0x25, -1, 8},
        {"all fields, 自动 keeps colour", 0, 0x26, 7, true,
         with([](ColumnFormatState& s) { s.colourChosen = true; s.colourId = -1; }), 0, 0x26, 7, 8},
        {"one field, 自动 stores -1", 0, 0x26, 7, false,
         with([](ColumnFormatState& s) { s.colourChosen = true; s.colourId = -1; }), 0, 0x26, -1, 8},
        {"a named colour", 0, 0x26, -1, true, with([](ColumnFormatState& s) { s.colourChosen = true; s.colourId = 12; }),
         0, 0x26, 12, 8},
        {"all fields, no width-mode radio keeps its bit", kFormatWidthMode, 0x26, -1, true, ColumnFormatState{},
         kFormatWidthMode, 0x26, -1, 8},
        {"width mode 1 sets the bit", 0, 0x26, -1, false, with([](ColumnFormatState& s) { s.widthMode = 1; }),
         kFormatWidthMode, 0x26, -1, 8},
        {"no decoration chosen keeps the bits", 0xC00, 0x26, -1, false, with([](ColumnFormatState&) {}), 0xC00, 0x26, -1, 8},
        {"check boxes", 0x800000, 0x26, -1, false,
         with([](ColumnFormatState& s) { s.sameColour = true; s.fixed = true; }), kFormatSameColour | kFormatFixed, 0x26, -1, 8},
    };
    for (const Case& c : cases) {
        // A fresh record per row, because storing changes it in place.
        ColumnProperty record = MakeRecord(c.style, c.dataFormat, 21, c.colour);
        StoreColumnFormat(c.state, record, c.allFields);
        EXPECT_EQ(record.styleWord, c.style2) << c.name;
        EXPECT_EQ(record.dataFormat, c.dataFormat2) << c.name;
        EXPECT_EQ(record.colourId, c.colour2) << c.name;
        EXPECT_EQ(record.width, c.width2) << c.name;
    }
    // A loaded state saved back unchanged changes nothing.
    for (int32_t word : {0x100, 0x200, 0x400, 0x600, 0x800, 0xC00, 0x20000 | 0x1000, 0x8000000 | 0x800000}) {
        // Uses single-field mode, where left and 自动 would be written, so a control loaded wrongly
        // shows up as a changed word. 0x25 is a centred column and 0x16 right-aligned heading
        // text, which also catches the two alignments being mixed up.
        ColumnProperty record = MakeRecord(word | 0x75, 0x25, 0x16, 3);
        record.savedWidth = 8;
        StoreColumnFormat(LoadColumnFormat(record), record, false);
        EXPECT_EQ(record.styleWord, word | 0x75) << std::hex << word;
        EXPECT_EQ(record.dataFormat, 0x25);
        EXPECT_EQ(record.headingFormat, 0x16);
    }
}

namespace {

// Gives each dialog test a new dictionary, a temporary module folder, an application object and a
// hidden owner window. The folder and profile name are set before the dictionary is built.
class ColumnFormatDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDisplaySettings();
        DestroyColumnDictionary();
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("ColumnFormatTest");
        app->SetCurrentHandles(AfxGetModuleInstance());
        std::free(const_cast<LPSTR>(app->m_pszProfileName));
        // The joined path is a temporary that dies at the end of this statement, so the
        // application needs its own heap copy. The old name is freed first.
        app->m_pszProfileName = ::_strdup((folder.Path() + "Peltomark.ini").c_str());
        BuildColumnDictionary();
        // If this fails the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        DestroyColumnDictionary();
        delete app;
        // Runs before the folder member is destroyed, so the module folder no longer names the
        // temporary directory when that goes.
        SetModuleFolder("");
    }
    static std::string Text(HWND dialog, UINT id)
    {
        char text[256] = "";
        ::GetDlgItemTextA(dialog, static_cast<int>(id), text, sizeof text);
        return text;
    }
    static std::string Selected(HWND dialog, UINT id)
    {
        const LRESULT at = ::SendDlgItemMessageA(dialog, static_cast<int>(id), CB_GETCURSEL, 0, 0);
        if (at < 0)
            return "<none>";
        // CB_GETLBTEXT takes no buffer size, so the longest entry with its terminator must fit
        // here.
        char text[256] = "";
        ::SendDlgItemMessageA(dialog, static_cast<int>(id), CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
        return text;
    }
    // CB_SETCURSEL sends no notification, so CBN_SELCHANGE is sent by hand; without it the dialog
    // would not learn of the choice.
    static void Choose(HWND dialog, UINT id, int index)
    {
        ::SendDlgItemMessageA(dialog, static_cast<int>(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, static_cast<int>(id))));
    }
    std::string FileLine(int id)
    {
        char value[512] = "";
        ::GetPrivateProfileStringA("股票行情字段", std::to_string(id).c_str(), "<none>", value, sizeof value,
                                   GetColumnPropertyFilePath());
        return value;
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    CWnd owner;
};

}  // namespace

TEST_F(ColumnFormatDialogTest, OpensOnTheGroupsFieldAndOkWritesItsLine)
{
    ColumnProperty* record = GetColProperty(10070);
    ASSERT_NE(record, nullptr);
    record->styleWord = 0x20000 | 0x75;
    record->savedWidth = record->width = 9;
    // Position 3 in the colour list is entry 4 in the combo, because 自动 takes entry 0.
    ColorItem* colour = GetPublicData()->GetColorList().GetAt(3);
    ASSERT_NE(colour, nullptr);

    CDlgColumnFormat dialog(&owner);
    dialog.m_strSource = "股票行情字段";
    dialog.m_strField = "振幅";
    bool acted = false;
    // Must exist before DoModal, which doesn't return until the dialog ends. The flag shows that
    // the callback really ran.
    ModalCloser act("设置列格式", [&](HWND wnd) {
        acted = true;
        EXPECT_EQ(Selected(wnd, CDlgColumnFormat::kSourceCombo), "股票行情字段");
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(wnd, CDlgColumnFormat::kSourceCombo)));
        EXPECT_EQ(Text(wnd, CDlgColumnFormat::kTextEdit), "振幅");
        EXPECT_EQ(Text(wnd, CDlgColumnFormat::kWidthEdit), "9");
        EXPECT_EQ(Selected(wnd, CDlgColumnFormat::kTypeCombo), "数字或整型");
        EXPECT_EQ(::SendDlgItemMessageA(wnd, CDlgColumnFormat::kColourCombo, CB_GETCURSEL, 0, 0), 0) << "自动";
        EXPECT_EQ(::SendDlgItemMessageA(wnd, CDlgColumnFormat::kColourCombo, CB_GETCOUNT, 0, 0),
                  GetPublicData()->GetColorList().GetSize() + 1);
        Choose(wnd, CDlgColumnFormat::kTypeCombo, 2);
        ::SetDlgItemTextA(wnd, CDlgColumnFormat::kWidthEdit, "300");
        ::CheckRadioButton(wnd, CDlgColumnFormat::kColumnLeft, CDlgColumnFormat::kColumnLeft + 2, CDlgColumnFormat::kColumnLeft + 1);
        Choose(wnd, CDlgColumnFormat::kColourCombo, 4);
        ::SetDlgItemTextA(wnd, CDlgColumnFormat::kTextEdit, "振幅%");
        ::SendMessageA(wnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(acted);
    // The type chosen in the combo replaces 0x20000 and the 0x75 bits stay.
    EXPECT_EQ(record->styleWord, 0x40000 | 0x75);
    EXPECT_EQ(record->width, 255);
    EXPECT_EQ(record->savedWidth, 255);
    // The middle radio button is centre, stored as low bits 01.
    EXPECT_EQ(record->dataFormat & 0x3, 0x1);
    EXPECT_EQ(record->colourId, colour->id);
    EXPECT_STREQ(record->headingText, "振幅%");
    char expected[256];
    // Built from the record after OK, so the file must agree with memory in both values and order.
    // The doubled percent sign prints as one.
    std::snprintf(expected, sizeof expected, "振幅%%;%i;%i;%i;%i;%i;%i", record->dataMask, record->dataFormat,
                  record->styleWord, record->headingFormat, static_cast<int>(colour->id), -1);
    EXPECT_EQ(FileLine(10070), expected);
}

TEST_F(ColumnFormatDialogTest, AGridsColumnsAndAllFieldsMode)
{
    // The dialog is given a pointer to this vector, so it is declared first and outlives the
    // dialog. Id 65000 has no record, which moves 10070 from position 3 to position 2.
    const std::vector<GridColumnEntry> columns{{"名称", 10047}, {"涨幅%", 10057}, {"无此列", 65000}, {"振幅", 10070}};
    for (int id : {10057, 10070}) {
        GetColProperty(id)->colourId = 5;
        GetColProperty(id)->dataFormat = 0x26;
    }
    GetColProperty(10057)->styleWord = 0x75 | 0x200;
    CDlgColumnFormat dialog(&owner);
    dialog.m_pColumns = &columns;
    dialog.m_strField = "涨幅%";
    ASSERT_TRUE(dialog.Create(CDlgColumnFormat::kTemplate, &owner));
    HWND wnd = dialog.m_hWnd;
    ::ShowWindow(wnd, SW_SHOWNA);
    // With a grid's columns supplied the group can't be changed, unlike the group-based dialog
    // above.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(wnd, CDlgColumnFormat::kSourceCombo)));
    ASSERT_EQ(dialog.FieldCount(), 3) << "an unknown id is skipped";
    EXPECT_EQ(dialog.FieldId(2), 10070);
    EXPECT_EQ(::SendDlgItemMessageA(wnd, CDlgColumnFormat::kFieldList, LB_GETCURSEL, 0, 0), 1);
    // The style word has 0x200, which is decoration index 1.
    EXPECT_EQ(Selected(wnd, CDlgColumnFormat::kDecorationCombo), "上下箭头");

    // The label follows the text edit.
    ::SetDlgItemTextA(wnd, CDlgColumnFormat::kTextEdit, "涨幅");
    // Setting the edit's text raises its change notification, so nothing is sent by hand here, and
    // relabelling the entry must not lose the selection.
    EXPECT_STREQ(dialog.FieldText(1), "涨幅");
    EXPECT_EQ(::SendDlgItemMessageA(wnd, CDlgColumnFormat::kFieldList, LB_GETCURSEL, 0, 0), 1);

    // All fields: the buttons' texts, cleared controls; 自动 and left keep what each column had.
    ::CheckDlgButton(wnd, CDlgColumnFormat::kAllFields, BST_CHECKED);
    ::SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(CDlgColumnFormat::kAllFields, BN_CLICKED), 0);
    EXPECT_EQ(Text(wnd, IDOK), "保存");
    EXPECT_EQ(Text(wnd, IDCANCEL), "关闭");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(wnd, CDlgColumnFormat::kFieldList)));
    EXPECT_EQ(Text(wnd, CDlgColumnFormat::kWidthEdit), "");
    Choose(wnd, CDlgColumnFormat::kColourCombo, 0);
    ::CheckRadioButton(wnd, CDlgColumnFormat::kColumnLeft, CDlgColumnFormat::kColumnLeft + 2, CDlgColumnFormat::kColumnLeft);
    // Index 3 is stored as 0x800, checked below for all three columns.
    Choose(wnd, CDlgColumnFormat::kDecorationCombo, 3);
    ::SetDlgItemTextA(wnd, CDlgColumnFormat::kWidthEdit, "12");
    ::SendMessageA(wnd, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(::IsWindowVisible(wnd)) << "all-fields OK saves and stays";
    for (int id : {10047, 10057, 10070}) {
        const ColumnProperty* record = GetColProperty(id);
        EXPECT_EQ(record->width, 12) << id;
        EXPECT_EQ(record->styleWord & kFormatDecorationMask, 0x800) << id;
        // Left was chosen, but this mode keeps each column's bits: 0x26 gives 2 for the two
        // prepared columns, while 10047 keeps its dictionary value with both bits set, 3.
        EXPECT_EQ(record->dataFormat & 0x3, id == 10047 ? 0x3 & 0x27 : 0x2) << id;
    }
    EXPECT_EQ(GetColProperty(10057)->colourId, 5);
    EXPECT_EQ(GetColProperty(10070)->colourId, 5);
    // The label was edited to 涨幅 earlier, but that text never reached the record.
    EXPECT_STREQ(GetColProperty(10057)->headingText, "涨幅%") << "all-fields mode keeps the names";
    ::CheckDlgButton(wnd, CDlgColumnFormat::kAllFields, BST_UNCHECKED);
    ::SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(CDlgColumnFormat::kAllFields, BN_CLICKED), 0);
    EXPECT_EQ(Text(wnd, IDOK), "确定");
    // Back in single-field mode the controls are filled again, and the width shows the 12 just
    // saved.
    EXPECT_EQ(Text(wnd, CDlgColumnFormat::kWidthEdit), "12");
    // A modeless dialog doesn't end by itself here, so it is destroyed while its owner window
    // still exists.
    dialog.DestroyWindow();
}

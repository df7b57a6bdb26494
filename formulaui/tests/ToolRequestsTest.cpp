// VelOpenExpress's requests answered by the real manager in this process: one table of request
// types and what each opens or answers; the name exports ZqFindExpression and ZqShowExpression.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formulaui/CalcforgeApi.h"
#include "formulaui/FormulaManagerAccess.h"
#include "formulaui/manager/DlgFormulaEdit.h"
#include "formulaui/manager/DlgFormulaFind.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/DlgIndicatorNote.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaToolOpeners.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "formulaui/manager/ControlColors.h"
#include "formulaui/manager/EditEidolon.h"
#include "formulaui/manager/EditorBackground.h"
#include "formulaui/manager/ReportListCtrl.h"
#include "formulaui/screening/DlgConditionSelStock.h"
#include "formulaui/manager/FormulaTab.h"
#include "shared/market/ControlColourBlock.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "platform/classlib/tests/ThreadWindow.h"

namespace {

// The tree behind the window handle that a tree request answers.
CFormulaTree* EmbeddedTree(LRESULT window) {
    return dynamic_cast<CFormulaTree*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(window)));
}

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) bytes.append(buffer, got);
    ::CloseHandle(file);
    return bytes;
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

LRESULT ThrowingWizard(CDlgFormulaMan*, OpenExpressRequest*) { throw std::runtime_error("wizard"); }

class ToolRequests : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ToolRequestsMain";
        ::RegisterClassA(&wc);
        main_ = ::CreateWindowExA(0, wc.lpszClassName, "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, NULL, NULL,
                                  wc.hInstance, nullptr);
        // The manager loads only an empty set of trees: the map holds what the test adds.
        for (const char* tree : {"技术指标", "交易系统", "条件选股", "五彩Ｋ线"})
            ::DeleteFileA((std::string(GetFolderPath(kFolderSetting).GetString()) + tree + ".exp").c_str());
        InstallIndicatorNoteMaker();
        InstallFormulaEditMaker();
        InstallFormulaFindMaker();
        manager_ = CreateFormulaManager(main_, nullptr);
        ASSERT_NE(nullptr, manager_);
        macd_ = Add("MACD", 1);
        kdj_ = Add("KDJ", 1);
        macd_->SetNotes("用法");
        macd_->m_flags &= ~8u;
        kdj_->m_flags &= ~8u;
        // The 技术指标 tree holds just these two (whatever an earlier run saved).
        CFormulaTree* tree = manager_->GetTreeByType(1);
        ASSERT_NE(nullptr, tree);
        tree->Clear();
        tree->AddFormulaItem("技术指标", 1, "其它", Holder(macd_));
    }
    void TearDown() override {
        RegisterFormulaToolOpener(0x950, nullptr);
        VelCloseCompile(0);
        ResetSharedObjects();
        ClearManagerDialogMakers();
        ::DestroyWindow(main_);
    }
    // The formula of the name in the map (the trees the manager loaded may hold it already).
    CExpression* Add(const char* name, int kind) {
        CExpressionMap* map = GetManagerFormulaMap();
        CObject* existing = nullptr;
        if (map->Lookup(MakeFormulaKey(name, kind), existing) && static_cast<CValue*>(existing)->GetExpression() != nullptr)
            return static_cast<CValue*>(existing)->GetExpression();
        auto* formula = new CExpression(map, GetManagerSecondMap(), GetManagerFunctionMap());
        formula->SetName(name);
        formula->m_kind = static_cast<uint8_t>(kind);
        formula->SetSource("X:C;");
        auto* holder = new CExpValue();
        holder->SetFormula(formula);
        map->SetAt(formula->GetKey(), holder);
        return formula;
    }
    CValue* Holder(CExpression* formula) {
        CObject* object = nullptr;
        GetManagerFormulaMap()->Lookup(formula->GetKey(), object);
        return static_cast<CValue*>(object);
    }
    LRESULT Request(uint16_t type, void* argument = nullptr, int extra = 0, int mode = 0) {
        OpenExpressRequest request(type);
        request.argument = argument;
        request.first = extra;
        return VelOpenExpress(mode, &request);
    }
    bool NoteShown(int mode) {
        FormulaNoteWindow* note = ExistingNoteWindow(mode);
        return note != nullptr && ::IsWindowVisible(note->GetDialogWindow());
    }

    HWND main_ = NULL;
    CDlgFormulaMan* manager_ = nullptr;
    CExpression* macd_ = nullptr;
    CExpression* kdj_ = nullptr;
};

TEST_F(ToolRequests, EachTypeReachesItsOperation) {
    // 0x100: the formula to update in its tree, as WM_USER+104 (2) to the manager.
    const int updates = manager_->GetUpdateCount();
    EXPECT_EQ(0, Request(0x100, macd_));
    EXPECT_EQ(updates + 1, manager_->GetUpdateCount());

    // 0x200 / 0x300 / 0x1200: the note dialogs of a held formula; 0 without one.
    EXPECT_EQ(0, Request(0x200));
    int stranger = 0;
    EXPECT_EQ(0, Request(0x200, &stranger)) << "an address the map does not hold is not read";
    EXPECT_EQ(1, Request(0x200, macd_));
    EXPECT_TRUE(NoteShown(kUsageNoteMode));
    ExistingNoteWindow(kUsageNoteMode)->Show(0);
    EXPECT_EQ(1, Request(0x1200, macd_)) << "the bits 0xF00 come first";
    EXPECT_TRUE(NoteShown(kUsageNoteMode));
    EXPECT_EQ(0, Request(0x300));
    EXPECT_EQ(1, Request(0x300, kdj_));
    EXPECT_TRUE(NoteShown(kParamNoteMode));

    // 0x410: a tree embedded in the caller's window for choosing formulas.
    macd_->m_flags |= 8;  // drawn over the main chart: the copy flags' filter keeps it
    manager_->GetTreeByType(1)->AddFormulaItem("技术指标", 1, "其它", Holder(kdj_));
    HWND host = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, main_, NULL, NULL, nullptr);
    auto* tree = EmbeddedTree(Request(0x411, host));
    ASSERT_NE(nullptr, tree);
    EXPECT_EQ(host, ::GetParent(tree->GetSafeHwnd()));
    EXPECT_EQ(1001, ::GetDlgCtrlID(tree->GetSafeHwnd()));
    RECT placed;
    ::GetWindowRect(tree->GetSafeHwnd(), &placed);
    EXPECT_EQ(200, placed.right - placed.left) << "filling the parent";
    EXPECT_EQ(150, placed.bottom - placed.top);
    const EmbeddedTreeRecord* record = manager_->FindEmbeddedRecord(tree);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(0x90008, record->copyFlags);
    EXPECT_NE(nullptr, tree->FindFormulaItem(macd_)) << "filled from the 技术指标 tree";
    EXPECT_EQ(nullptr, tree->FindFormulaItem(kdj_)) << "without flag 8";
    auto* filtered = EmbeddedTree(Request(0x411, host, 0x1000000));
    ASSERT_NE(nullptr, filtered);
    record = manager_->FindEmbeddedRecord(filtered);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(0x220000, record->copyFlags & 0x220000);
    EXPECT_EQ(0, record->copyFlags & 0x80000);
    EXPECT_EQ(0, Request(0x410, nullptr)) << "no parent, no tree";

    // 0x600 before any 0x500: no wizard, nothing shown.
    EXPECT_EQ(0, Request(0x600));

    // 0x2000 saves the trees; 0x3000 and 0x905 do nothing.
    const std::string file = std::string(GetFolderPath(kFolderSetting).GetString()) + "技术指标.exp";
    ::DeleteFileA(file.c_str());
    const int dialogs = CDlgFormulaFind::LiveDialogs();
    EXPECT_EQ(0, Request(0x3000));
    EXPECT_EQ(0, Request(0x905));
    EXPECT_FALSE(Exists(file));
    EXPECT_EQ(0, Request(0x2000));
    EXPECT_TRUE(Exists(file));

    // 0xD00: a find dialog over all types for the main window.
    EXPECT_EQ(0, Request(0xD00));
    EXPECT_EQ(dialogs + 1, CDlgFormulaFind::LiveDialogs());
    EXPECT_NE(nullptr, FindThreadWindow(nullptr, "公式查找"));

    // 0xF00: a new indicator on the main program's request (open mode 12).
    const HWND editor = reinterpret_cast<HWND>(Request(0xF00));
    ASSERT_NE(nullptr, editor);
    auto* edit = dynamic_cast<CDlgFormulaEdit*>(ExistingEditWindow());
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(editor, edit->m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(editor));
    EXPECT_STREQ("技术指标-新建", edit->GetCaption());
    EXPECT_EQ(12, edit->GetOpenMode());
}

// The colour of a pixel near the lower right corner of a window's client area, as it paints.
COLORREF PaintedCornerPixel(HWND window) {
    RECT client;
    ::GetClientRect(window, &client);
    HDC screen = ::GetDC(window);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    const COLORREF pixel = ::GetPixel(dc, client.right - 6, client.bottom - 6);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(window, screen);
    return pixel;
}

// The program's colours applied (its block, through the export), the formula trees shown and
// those made afterwards paint their background in the tree pair's colour; a block of the old,
// shorter size leaves the trees' colour as it was instead of reading past its end.
TEST_F(ToolRequests, TheTreesPaintTheTreeBackgroundOfTheColoursApplied) {
    HWND host = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, main_, NULL, NULL, nullptr);
    auto* before = EmbeddedTree(Request(0x411, host));
    ASSERT_NE(nullptr, before);
    ASSERT_NE(nullptr, manager_->GetTreeByType(1));
    ASSERT_NE(RGB(250, 240, 200), PaintedCornerPixel(before->GetSafeHwnd()));
    ControlColourBlock block = {};
    block.size = sizeof(block);
    for (int pair = 0; pair < kControlColourPairs; ++pair)
        SetControlColourPair(block, pair, RGB(20, 20, 20), RGB(0, 0, 0), 0);
    SetControlColourPair(block, kPairTree, RGB(250, 240, 200), RGB(0, 0, 80), 0);
    SetControlColor(0, &block);
    ::ShowWindow(main_, SW_SHOWNOACTIVATE);
    EXPECT_EQ(RGB(250, 240, 200), PaintedCornerPixel(before->GetSafeHwnd())) << "a tree already shown follows";
    EXPECT_EQ(RGB(250, 240, 200), PaintedCornerPixel(manager_->GetTreeByType(1)->GetSafeHwnd())) << "the manager's";
    auto* tree = EmbeddedTree(Request(0x411, host));
    ASSERT_NE(nullptr, tree);
    EXPECT_EQ(RGB(250, 240, 200), PaintedCornerPixel(tree->GetSafeHwnd()));
    {
        // 综合选股 made afterwards: its formula tree takes the same colour.
        CDlgConditionSelStock dialog(nullptr, manager_, nullptr, CDlgConditionSelStock::ModeSelect);
        dialog.SetMainWindow(main_);
        ASSERT_TRUE(dialog.Create(kConditionSelTemplate, nullptr));
        dialog.ShowWindow(SW_SHOWNOACTIVATE);
        ASSERT_NE(nullptr, dialog.GetTab().GetTree());
        EXPECT_EQ(RGB(250, 240, 200), PaintedCornerPixel(dialog.GetTab().GetTree()->GetSafeHwnd()));
        dialog.DestroyWindow();
    }

    std::vector<uint8_t> shorter(128, 0);
    const uint32_t size = 128;
    std::memcpy(shorter.data(), &size, 4);
    SetControlColor(0, shorter.data());
    auto* second = EmbeddedTree(Request(0x411, host));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(RGB(250, 240, 200), PaintedCornerPixel(second->GetSafeHwnd())) << "nothing read past 128 bytes";

    SetControlColor(1, shorter.data());
    auto* kept = EmbeddedTree(Request(0x411, host));
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), PaintedCornerPixel(kept->GetSafeHwnd()))
        << "a kept block without the trees' group leaves the tree its own colour";
    SetControlColor(1, nullptr);
    ReleaseControlColorBrushes();
}

// The source editor, the parameter grid, the parameter wizard and the report lists paint with
// one group of the colours applied, the list-box pair at 104; the edit pair beside it (84) colours
// none of them, whether the groups were copied or only the block was kept.
TEST_F(ToolRequests, TheEditorsAndTheWizardPaintWithOneGroupOfTheColoursApplied) {
    ControlColourBlock block = {};
    block.size = sizeof(block);
    for (int pair = 0; pair < kControlColourPairs; ++pair)
        SetControlColourPair(block, pair, RGB(20, 20, 20), RGB(0, 0, 0), 0);
    SetControlColourPair(block, kPairEdit, RGB(200, 10, 10), RGB(0, 0, 0), 0);
    SetControlColourPair(block, kPairListBox, RGB(10, 200, 10), RGB(0, 0, 90), 0);
    SetControlColor(0, &block);

    CEditEidolon wizard;
    ASSERT_TRUE(wizard.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 120), CWnd::FromHandle(main_), 1001));
    auto wizardCorner = [&] {
        HDC screen = ::GetDC(NULL);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 200, 120);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        wizard.Draw(dc);
        const COLORREF pixel = ::GetPixel(dc, 194, 114);
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        ::ReleaseDC(NULL, screen);
        return pixel;
    };
    CReportListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 100, 100), CWnd::FromHandle(main_), 1002));

    EXPECT_EQ(RGB(10, 200, 10), GetEditorBackground()) << "the source editor's and the parameter grid's";
    EXPECT_EQ(RGB(10, 200, 10), wizardCorner()) << "the wizard's";
    EXPECT_EQ(RGB(10, 200, 10), list.GetBkColor()) << "the report list's";
    EXPECT_EQ(RGB(0, 0, 90), GetEditorTextColour()) << "the wizard's text: the same group's";

    // Only kept (kind 1): the block's group is read where it lies, for all of them alike.
    SetControlColourPair(block, kPairListBox, RGB(10, 10, 220), RGB(0, 0, 90), 0);
    SetControlColor(1, &block);
    EXPECT_EQ(RGB(10, 10, 220), GetEditorBackground());
    EXPECT_EQ(RGB(10, 10, 220), wizardCorner());
    SetControlColor(1, nullptr);
    list.DestroyWindow();
    wizard.DestroyWindow();
    ReleaseControlColorBrushes();
}

TEST_F(ToolRequests, TheTradingTestWizardsFailureIsLoggedAndAnswersNull) {
    RegisterFormulaToolOpener(0x950, &ThrowingWizard);
    const std::string log = GetRunLogPath().GetString();
    const size_t before = ReadBytes(log).size();
    EXPECT_EQ(0, Request(0x950));
    const std::string added = ReadBytes(log).substr(before);
    EXPECT_NE(std::string::npos, added.find("交易系统 other Exception: ")) << added;
    EXPECT_NE(std::string::npos, added.find("FormulaManDll"));
    EXPECT_NE(std::string::npos, added.find("DlgFormulaMan"));
}

TEST_F(ToolRequests, NameExportsFindAFormulaWhoseNameHoldsTheText) {
    EXPECT_EQ(macd_, ZqFindExpression("ACD"));
    EXPECT_EQ(macd_, ZqFindExpression("macd")) << "upper-cased";
    EXPECT_EQ(nullptr, ZqFindExpression("NOSUCH"));
    EXPECT_EQ(nullptr, ZqFindExpression(""));
    CFormulaTree* tree = manager_->GetTreeByType(1);
    ASSERT_NE(nullptr, tree);
    tree->SelectItem(NULL);
    EXPECT_EQ(nullptr, ZqShowExpression("NOSUCH"));
    EXPECT_EQ(nullptr, tree->GetSelectedItem()) << "nothing changed";
    EXPECT_EQ(macd_, ZqShowExpression("MAC"));
    EXPECT_EQ(tree->FindFormulaItem(macd_), tree->GetSelectedItem());
}

}  // namespace

// The parameter grid as the edit dialog uses it: its shape, MACD's parameters filled and stored,
// empty values, full-width digits, appending after named rows, cleared names, more parameters
// than rows, and the library's row height and background.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/NumericValue.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "formulaui/manager/EditorBackground.h"
#include "formulaui/manager/FormulaParamGrid.h"
#include "formulaui/manager/VelInPlaceEdit.h"

namespace {

std::string Cell(CGridCtrl& grid, int row, int column) { return grid.GetItemText(row, column).GetString(); }

CNumericValue* Numeric(double value, double minimum, double maximum, double step) {
    auto* v = new CNumericValue();
    v->SetValue(value);
    v->SetMinimum(minimum);
    v->SetMaximum(maximum);
    v->SetStep(step);
    return v;
}

class ParamGrid : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.CreateEx(0, nullptr, "params", WS_POPUP | WS_VISIBLE, 0, 0, 500, 300, NULL, NULL));
        ASSERT_TRUE(grid_.Create(CRect(0, 0, 480, 280), &host_, kParamGridId));
        grid_.SetupParamGrid(kParamGridRows);
        RegisterBuiltinFunctions(&functions_);
        SetSharedNameMaps(nullptr, &functions_);
        ASSERT_TRUE(BuildDefaultFormulaTree("技术指标", nodes_));
        for (size_t i = 0; i < nodes_.Size(); ++i) {
            CValue* holder = nodes_.At(i).holder;
            if (holder != nullptr && holder->GetExpression() != nullptr &&
                holder->GetExpression()->GetName() == "MACD")
                macd_ = holder->GetExpression();
        }
        ASSERT_NE(nullptr, macd_);
    }
    void TearDown() override {
        SetEditorBackgroundSource(nullptr);
        host_.DestroyWindow();
        SetSharedNameMaps(nullptr, nullptr);
        DestroyMap(&functions_, false);
    }
    CWnd host_;
    CFormulaParamGrid grid_;
    CExpressionMap functions_;
    FormulaNodeList nodes_;
    CExpression* macd_ = nullptr;
};

TEST_F(ParamGrid, SetupGivesHeadersRowNumbersAndTheLibraryRowHeight) {
    EXPECT_EQ(101, grid_.GetRowCount());
    EXPECT_EQ(6, grid_.GetColumnCount());
    EXPECT_EQ(1, grid_.GetFixedRowCount());
    EXPECT_EQ(1, grid_.GetFixedColumnCount());
    const char* headers[] = {"", "参数名", "最小", "最大", "当前值", "步长"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(headers[c], Cell(grid_, 0, c));
    for (int r = 1; r <= 100; ++r) EXPECT_EQ(std::to_string(r), Cell(grid_, r, 0));
    EXPECT_EQ(UINT(DT_WORDBREAK), grid_.GetItemFormat(0, 3));
    EXPECT_EQ(UINT(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS), grid_.GetItemFormat(7, 0));
    EXPECT_EQ(UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS), grid_.GetItemFormat(7, 4));
    // Rows are four fifths of a cell's extent; row 0 the height of "A".
    EXPECT_EQ(grid_.GetCellExtent(5, 0).cy / 5 * 4, grid_.GetRowHeight(5));
    EXPECT_LT(grid_.GetRowHeight(0), grid_.GetCellExtent(0, 1).cy);
    EXPECT_GT(grid_.GetRowHeight(0), 0);
    // The background follows the library's colour.
    SetEditorBackgroundSource([](COLORREF* c) {
        *c = RGB(1, 2, 3);
        return true;
    });
    EXPECT_EQ(RGB(1, 2, 3), grid_.GetDefaultBackground(false));
    EXPECT_EQ(RGB(1, 2, 3), grid_.GetDefaultBackground(true));
}

TEST_F(ParamGrid, MacdFillsThreeRowsAndStoresThemBack) {
    grid_.FillParams(macd_->GetParamMap(), FALSE);
    const char* rows[][5] = {{"SHORT", "2", "200", "12", "1"}, {"LONG", "2", "250", "26", "1"}, {"M", "2", "200", "9", "1"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(rows[r][c], Cell(grid_, r + 1, c + 1)) << r << "," << c;
    for (int r = 4; r <= 100; ++r)
        for (int c = 1; c <= 5; ++c) ASSERT_EQ("", Cell(grid_, r, c)) << r;
    EXPECT_EQ("4", Cell(grid_, 4, 0));
    CExpression stored;
    grid_.StoreParams(&stored);
    CExpressionMap* params = stored.GetParamMap();
    ASSERT_NE(nullptr, params);
    ASSERT_EQ(3, params->GetOrderCount());
    auto* lng = static_cast<CNumericValue*>(params->GetOrderAt(1));
    EXPECT_EQ(CString("LONG"), params->GetKeyOf(lng));
    EXPECT_EQ(26.0, lng->GetNumber(nullptr));
    EXPECT_EQ(2.0, lng->GetMinimum());
    EXPECT_EQ(250.0, lng->GetMaximum());
    EXPECT_EQ(1.0, lng->GetStep());
    // Cleared again: every row empty.
    grid_.FillParams(nullptr, FALSE);
    EXPECT_EQ("", Cell(grid_, 1, 1));
    EXPECT_EQ("1", Cell(grid_, 1, 0));
}

TEST_F(ParamGrid, NumbersReadAsTheirLeadingDecimalPart) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"", 0}, {"１２．５", 12.5}, {"３。５", 3.5}, {"-3", -3}, {"2.5e2x", 250}, {"abc", 0}, {"7日", 7},
                 {"+.5", 0.5}, {"1e", 1}, {".", 0}};
    for (const Case& c : cases) {
        grid_.SetItemText(1, 1, "N");
        grid_.SetItemText(1, 4, c.text);
        CString name;
        CNumericValue* value = grid_.ReadParamRow(1, name);
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(c.value, value->GetNumber(nullptr)) << c.text;
        delete value;
    }
    grid_.SetItemText(1, 1, "");
    CString name = "x";
    EXPECT_EQ(nullptr, grid_.ReadParamRow(1, name));
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(ParamGrid, ZeroShowsEmptyAndNumbersAreTrimmed) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0, ""}, {5, "5"}, {0.5, "0.5"}, {2.25, "2.25"}, {-3, "-3"}, {12.34, "12.34"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(grid_.SetItemNumber(2, 4, c.value));
        EXPECT_EQ(c.text, Cell(grid_, 2, 4)) << c.value;
    }
    EXPECT_FALSE(grid_.SetItemNumber(101, 1, 1));
    EXPECT_FALSE(grid_.SetItemNumber(1, 6, 1));
    EXPECT_FALSE(grid_.SetItemNumber(-1, 1, 1));
    // A zero value stores as 0.
    grid_.SetItemText(1, 1, "Z");
    CExpression stored;
    grid_.StoreParams(&stored);
    CObject* entry = nullptr;
    ASSERT_TRUE(stored.GetParamMap()->Lookup("Z", entry));
    EXPECT_EQ(0.0, static_cast<CNumericValue*>(entry)->GetNumber(nullptr));
}

TEST_F(ParamGrid, AppendStartsAfterTheNamedRowsAndClearedNamesDropOnlyTheirRow) {
    grid_.SetItemText(1, 1, "A");
    grid_.SetItemText(2, 1, "B");
    grid_.FillParams(macd_->GetParamMap(), TRUE);
    EXPECT_EQ("A", Cell(grid_, 1, 1));
    EXPECT_EQ("B", Cell(grid_, 2, 1));
    EXPECT_EQ("SHORT", Cell(grid_, 3, 1));
    EXPECT_EQ("M", Cell(grid_, 5, 1));
    // Without append the grid is cleared first.
    grid_.FillParams(macd_->GetParamMap(), FALSE);
    EXPECT_EQ("SHORT", Cell(grid_, 1, 1));
    EXPECT_EQ("", Cell(grid_, 4, 1));
    grid_.SetItemText(2, 1, "");
    CExpression stored;
    grid_.StoreParams(&stored);
    CObject* entry = nullptr;
    EXPECT_TRUE(stored.GetParamMap()->Lookup("SHORT", entry));
    EXPECT_FALSE(stored.GetParamMap()->Lookup("LONG", entry));
    EXPECT_TRUE(stored.GetParamMap()->Lookup("M", entry)) << "rows below an unnamed one are stored";
}

TEST_F(ParamGrid, MoreParametersThanRowsFillAndStoreTheFirstHundred) {
    CExpression many;
    for (int i = 0; i < 120; ++i) many.AddParameter(("P" + std::to_string(i)).c_str(), Numeric(i, 0, 1000, 0));
    // A non-numeric entry is skipped.
    grid_.FillParams(many.GetParamMap(), FALSE);
    EXPECT_EQ("P0", Cell(grid_, 1, 1));
    EXPECT_EQ("P99", Cell(grid_, 100, 1));
    EXPECT_EQ("", Cell(grid_, 1, 5)) << "step 0 shows empty";
    CExpression stored;
    grid_.StoreParams(&stored);
    EXPECT_EQ(100, stored.GetParamMap()->GetOrderCount());
    CObject* entry = nullptr;
    EXPECT_FALSE(stored.GetParamMap()->Lookup("P100", entry));
}

TEST_F(ParamGrid, TypingInACellUsesTheLibrarysInPlaceEdit) {
    ::SetForegroundWindow(host_.GetSafeHwnd());
    grid_.SetFocus();
    grid_.SetFocusCell(1, 4);
    grid_.SendMessage(WM_CHAR, '8', 0);
    ASSERT_TRUE(grid_.IsEditing());
    HWND editor = ::GetFocus();
    EXPECT_NE(nullptr, dynamic_cast<CVelInPlaceEdit*>(CWnd::FromHandlePermanent(editor)));
    ::SendMessageA(editor, WM_KEYDOWN, VK_RETURN, 0);
    ::SendMessageA(editor, WM_KEYUP, VK_RETURN, 0);
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    EXPECT_EQ("8", Cell(grid_, 1, 4));
    EXPECT_FALSE(grid_.IsEditing());
}

}  // namespace

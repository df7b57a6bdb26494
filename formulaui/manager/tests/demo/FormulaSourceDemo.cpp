// For a person to look at (scripts/screenshot.sh formula_source_demo): the source view with
// MACD coloured, the completion list open for "MA", and the parameter grid with MACD's rows.
#include <windows.h>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "formulaui/manager/FormulaParamGrid.h"
#include "formulaui/manager/ScriptEditViewFormula.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CExpressionMap functions, formulas;
    RegisterBuiltinFunctions(&functions);
    SetSharedNameMaps(nullptr, &functions);
    FormulaNodeList nodes;
    BuildDefaultFormulaTree("技术指标", nodes);
    CExpression* macd = nullptr;
    for (size_t i = 0; i < nodes.Size(); ++i) {
        if (nodes.At(i).holder == nullptr) continue;
        CValue* holder = nodes.TakeHolder(i);
        formulas.SetAt(holder->GetKey(), holder);
        if (holder->GetExpression() != nullptr && holder->GetExpression()->GetName() == "MACD")
            macd = holder->GetExpression();
    }
    CWnd host;
    host.CreateEx(0, nullptr, "公式编辑器", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 720, 520, NULL, NULL);
    HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    host.SetFont(font);
    CFormulaParamGrid grid;
    grid.Create(CRect(10, 10, 690, 150), &host, kParamGridId);
    grid.SetupParamGrid(kParamGridRows);
    if (macd != nullptr) grid.FillParams(macd->GetParamMap(), FALSE);
    auto* view = new CScriptEditViewFormula();
    view->Create(WS_CHILD | WS_VISIBLE, CRect(10, 160, 690, 470), &host, kSourceViewId);
    view->m_pFormulaMap = &formulas;
    view->m_pFunctionMap = &functions;
    view->AddKeywords1(BuildFunctionKeywords(&functions));
    CString text = macd != nullptr ? macd->GetSource() : CString();
    text = "{ 平滑异同平均线 }\r\n" + CString(text.GetString()) + "\r\nTXT:=\"说明\";  // 注释\r\n";
    view->SetWindowText(text);
    view->ColorizeAll();
    const long end = view->GetRichEditCtrl().GetTextLength();
    view->GetRichEditCtrl().SetSel(end, end);
    // Typed once the window is up and active, so the list opens over it.
    static CScriptEditViewFormula* typing = view;
    ::SetTimer(NULL, 0, 1500, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(NULL, id);
        typing->SetFocus();
        typing->SendMessage(WM_CHAR, 'M', 0);
        typing->SendMessage(WM_CHAR, 'A', 0);
    });
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
        if (!::IsWindow(host.GetSafeHwnd())) break;
    }
    return 0;
}

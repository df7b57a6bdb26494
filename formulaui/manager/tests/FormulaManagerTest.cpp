#include <gtest/gtest.h>
#include <windows.h>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/FormulaObjectAlloc.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "formula/engine/ZqDataSource.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formula/functions/BuiltinFunctionTable.h"

namespace {

// A main window that answers "Compile Data" wParam 0 with a shared-objects array (or nothing).
class SharingMainWindow {
public:
    explicit SharingMainWindow(SharedFormulaObjects* answer) {
        s_answer = answer;
        s_requests = 0;
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZqSharingMainWindow";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, wc.lpszClassName, "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               wc.hInstance, nullptr);
        SetFormulaMainWindow(hwnd);
    }
    ~SharingMainWindow() {
        DestroyWindow(hwnd);
        SetFormulaMainWindow(nullptr);
    }
    static int Requests() { return s_requests; }
    HWND hwnd = nullptr;

private:
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == g_msgCompileData && wp == 0) {
            ++s_requests;
            return reinterpret_cast<LRESULT>(s_answer);
        }
        return DefWindowProcA(w, m, wp, lp);
    }
    static SharedFormulaObjects* s_answer;
    static int s_requests;
};
SharedFormulaObjects* SharingMainWindow::s_answer = nullptr;
int SharingMainWindow::s_requests = 0;

void* HostAllocate(void* argument, int kind) { return AllocFormulaObject(argument, kind); }
int HostRelease(void* object, int kind) { return FreeFormulaObject(object, kind); }

// After the start, a new formula resolves a built-in name and a formula of the formula map in
// the maps the start chose; an unknown name still fails.
void ExpectFormulasCompileAgainstStartedMaps() {
    CExpressionMap* formulas = GetManagerFormulaMap();
    ASSERT_NE(nullptr, formulas);
    auto* base = new CExpression();
    base->SetName("BASE");
    base->m_kind = kFormulaIndicator;
    base->SetSource("DIF:C-O;");
    auto* entry = new CExpValue();
    entry->SetFormula(base);
    formulas->SetAt(base->GetKey(), entry);

    CExpression user;
    EXPECT_EQ(0, SetSourceAndCompile(user, "X:\"BASE.DIF\"+MA(CLOSE,2);"));
    EXPECT_TRUE(user.HasCompiledBody());
    CExpression unknown;
    EXPECT_GT(SetSourceAndCompile(unknown, "X:NOSUCHNAME+1;"), 0);
    ClearCompileErrors();
    formulas->RemoveKey(base->GetKey());
    formulas->RemoveFromOrder(entry);
    delete entry;
}

class ManagerStartup : public ::testing::Test {
protected:
    void TearDown() override {
        ResetSharedObjects();
        SetDefaultDataSources(nullptr, nullptr);
        InstallFormulaObjectServices(&AllocFormulaObject, &FreeFormulaObject);
    }
};

TEST_F(ManagerStartup, TakesTheMainProgramsObjectsAndRegistersTheFunctionsOnce) {
    CExpressionMap formulas, second, functions;
    CZqDataSource source;
    int imageList = 0;
    SharedFormulaObjects shared;
    shared.SetAt(kSharedFormulaMap, &formulas);
    shared.SetAt(kSharedSecondMap, &second);
    shared.SetAt(kSharedFunctionMap, &functions);
    shared.SetAt(kSharedDefaultSource, &source);
    shared.SetAt(kSharedImageList, &imageList);
    shared.SetAllocServices(&HostAllocate, &HostRelease);
    SharingMainWindow main(&shared);

    InitSharedObjects();
    EXPECT_EQ(1, SharingMainWindow::Requests());
    EXPECT_TRUE(SharedObjectsFromMainProgram());
    EXPECT_EQ(&formulas, GetManagerFormulaMap());
    EXPECT_EQ(&functions, GetManagerFunctionMap());
    EXPECT_EQ(&formulas, GetSharedFormulaMap());
    EXPECT_EQ(&functions, GetSharedFunctionMap());
    EXPECT_EQ(&second, GetSharedSecondMap());
    EXPECT_EQ(&source, GetDefaultDataSource());
    EXPECT_EQ(&imageList, GetSharedImageList());
    EXPECT_EQ(&HostAllocate, GetFormulaAllocService());
    EXPECT_EQ(269, functions.GetCount());
    EXPECT_EQ(0, formulas.GetCount());

    InitSharedObjects();
    EXPECT_EQ(1, SharingMainWindow::Requests()) << "later starts return at once";
    EXPECT_EQ(269, functions.GetCount());
    ExpectFormulasCompileAgainstStartedMaps();
    ResetSharedObjects();
    DestroyMap(&functions, false);
}

// The main program builds its function map before the library starts: the nodes its formulas
// are bound to stay; only names it lacks are added. Entry 7 may be null, and entry 10 is the
// address of a global whose content is what the library keeps.
TEST_F(ManagerStartup, TheMainProgramsFunctionNodesStayAndEntryTenIsReadThrough) {
    CExpressionMap formulas, second, functions;
    RegisterBuiltinFunctions(&functions);
    CObject* ma = nullptr;
    ASSERT_TRUE(functions.Lookup("MA", ma));
    CObject* ema = nullptr;
    ASSERT_TRUE(functions.Lookup("EMA", ema));
    functions.RemoveKey("EMA");  // a name the main program's map lacks
    CZqDataSource source;
    int codeMap = 0;
    void* slot = &codeMap;
    SharedFormulaObjects shared;
    shared.SetAt(kSharedFormulaMap, &formulas);
    shared.SetAt(kSharedSecondMap, &second);
    shared.SetAt(kSharedFunctionMap, &functions);
    shared.SetAt(kSharedDefaultSource, &source);
    shared.SetAt(kSharedFieldNameMap, nullptr);
    shared.SetAllocServices(&HostAllocate, &HostRelease);
    shared.SetAt(kSharedStockCodeMap, &slot);
    SharingMainWindow main(&shared);

    InitSharedObjects();
    ASSERT_TRUE(SharedObjectsFromMainProgram()) << "an 11-entry answer with entry 7 null is taken";
    CObject* after = nullptr;
    ASSERT_TRUE(functions.Lookup("MA", after));
    EXPECT_EQ(ma, after) << "the main program's node is not replaced";
    ASSERT_TRUE(functions.Lookup("EMA", after));
    EXPECT_NE(nullptr, after) << "the missing name is added";
    EXPECT_EQ(269, functions.GetCount());
    EXPECT_EQ(&codeMap, GetSharedStockCodeMap());
    ExpectFormulasCompileAgainstStartedMaps();
    ResetSharedObjects();
    delete ema;
    DestroyMap(&functions, false);
}

TEST_F(ManagerStartup, WithoutAnAnswerTheLibraryUsesMapsOfItsOwn) {
    // Only the whole array is an answer: shorter ones (of 8, or the 9 and 10 a build that
    // stopped at a null extra gives) are not.
    SharedFormulaObjects tooShort, nine, ten;
    tooShort.SetSize(8);
    CExpressionMap a, b, c;
    for (SharedFormulaObjects* cut : {&nine, &ten}) {
        cut->SetAt(kSharedFormulaMap, &a);
        cut->SetAt(kSharedSecondMap, &b);
        cut->SetAt(kSharedFunctionMap, &c);
    }
    nine.SetSize(9);
    ten.SetSize(10);
    for (SharedFormulaObjects* answer : {static_cast<SharedFormulaObjects*>(nullptr), &tooShort, &nine, &ten}) {
        SharingMainWindow main(answer);
        InitSharedObjects();
        EXPECT_EQ(1, SharingMainWindow::Requests());
        EXPECT_FALSE(SharedObjectsFromMainProgram());
        ASSERT_NE(nullptr, GetManagerFunctionMap());
        EXPECT_NE(GetManagerFormulaMap(), GetManagerSecondMap());
        EXPECT_EQ(269, GetManagerFunctionMap()->GetCount());
        EXPECT_EQ(GetManagerFunctionMap(), GetSharedFunctionMap());
        EXPECT_EQ(&AllocFormulaObject, GetFormulaAllocService());
        ResetSharedObjects();
        EXPECT_EQ(nullptr, GetManagerFunctionMap());
    }
    InitSharedObjects();  // no main window at all
    EXPECT_EQ(269, GetManagerFunctionMap()->GetCount());
    ExpectFormulasCompileAgainstStartedMaps();
}

TEST_F(ManagerStartup, FormulasAreFoundByNameOfAnyKind) {
    InitSharedObjects();
    CExpressionMap* formulas = GetManagerFormulaMap();
    ASSERT_NE(nullptr, formulas);
    struct Stored { const char* name; int kind; };
    const Stored stored[] = {{"MACD", 1}, {"PICK", 2}, {"TRADE", 4}, {"KLINE", 8}};
    for (const Stored& s : stored) {
        auto* formula = new CExpression();
        formula->SetName(s.name);
        formula->m_kind = static_cast<uint8_t>(s.kind);
        auto* entry = new CExpValue();
        entry->SetFormula(formula);
        formulas->SetAt(MakeFormulaKey(s.name, s.kind), entry);
    }
    for (const Stored& s : stored) {
        CExpression* found = FindFormulaByName(s.name);
        ASSERT_NE(nullptr, found) << s.name;
        EXPECT_STREQ(s.name, found->GetName().GetString());
    }
    EXPECT_EQ(nullptr, FindFormulaByName("NOSUCH"));
    EXPECT_EQ(nullptr, FindFormulaByName(""));
    EXPECT_EQ(nullptr, FindFormulaByName(nullptr));
}

TEST_F(ManagerStartup, AnAnswerOfFewerThanElevenEntriesIsNoAnswer) {
    for (int size : {9, 10}) {
        CExpressionMap formulas, second, functions;
        SharedFormulaObjects shared;
        shared.SetAt(kSharedFormulaMap, &formulas);
        shared.SetAt(kSharedSecondMap, &second);
        shared.SetAt(kSharedFunctionMap, &functions);
        shared.SetAllocServices(&HostAllocate, &HostRelease);
        shared.SetSize(size);
        SharingMainWindow main(&shared);
        InitSharedObjects();
        EXPECT_FALSE(SharedObjectsFromMainProgram()) << size;
        EXPECT_NE(&formulas, GetManagerFormulaMap()) << size;
        EXPECT_NE(nullptr, GetManagerFormulaMap());
        EXPECT_EQ(&AllocFormulaObject, GetFormulaAllocService()) << "the library's own callbacks";
        EXPECT_EQ(0, functions.GetCount()) << "nothing registered into a map not taken";
        ResetSharedObjects();
    }
}

// The host's maps hold formulas the library made: the library's end deletes each of them
// with its own code and leaves the host its (empty) map objects.
TEST_F(ManagerStartup, TheManagersEndEmptiesTheHostsMapsAndKeepsTheirObjects) {
    CExpressionMap formulas, second, functions;
    SharedFormulaObjects shared;
    shared.SetAt(kSharedFormulaMap, &formulas);
    shared.SetAt(kSharedSecondMap, &second);
    shared.SetAt(kSharedFunctionMap, &functions);
    shared.SetAllocServices(&HostAllocate, &HostRelease);
    SharingMainWindow main(&shared);
    CDlgFormulaMan* cell = nullptr;
    auto* manager = new CDlgFormulaMan(&cell);
    cell = manager;
    ASSERT_TRUE(manager->Create(kFormulaManagerTemplate, main.hwnd, WS_POPUP));
    ASSERT_EQ(&formulas, GetManagerFormulaMap());
    for (const char* name : {"A1", "A2"}) {
        auto* formula = new CExpression(&formulas, &second, &functions);
        formula->SetName(name);
        formula->m_kind = kFormulaIndicator;
        auto* entry = new CExpValue();
        entry->SetFormula(formula);
        formulas.SetAt(formula->GetKey(), entry);
    }
    EXPECT_GT(functions.GetCount(), 0);
    manager->DestroyWindow();
    EXPECT_EQ(nullptr, cell);
    EXPECT_EQ(0, formulas.GetCount());
    EXPECT_EQ(0, functions.GetCount());
    EXPECT_EQ(nullptr, GetManagerFormulaMap()) << "a later start asks again";
}

TEST(FormulaManagerWindow, HiddenDialogThatForgetsItselfWhenDestroyed) {
    CDlgFormulaMan* cell = nullptr;
    auto* manager = new CDlgFormulaMan(&cell);
    cell = manager;
    ASSERT_TRUE(manager->Create(kFormulaManagerTemplate, NULL, WS_CHILD)) << "no parent: a pop-up instead";
    HWND window = manager->GetSafeHwnd();
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_POPUP);
    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof(caption));
    EXPECT_STREQ("公式管理", caption);

    int formula = 0;
    EXPECT_EQ(0, SendMessageA(window, kManagerUpdateFormula, kUpdateFormulaInTree, reinterpret_cast<LPARAM>(&formula)));
    SendMessageA(window, kManagerUpdateFormula, 1, reinterpret_cast<LPARAM>(&formula));
    SendMessageA(window, kManagerUpdateFormula, kUpdateFormulaInTree, 0);
    EXPECT_EQ(1, manager->GetUpdateCount());

    manager->DestroyWindow();
    EXPECT_EQ(nullptr, cell) << "the dialog deleted itself and cleared the cell";
    ResetSharedObjects();
}

}  // namespace

/*
 * Gives each test a real source view in a host window, working on function and formula maps that
 * the fixture owns. Two recorder windows stand for the result dialog and the main window, and a
 * prompt handler stands for message boxes; what they receive goes into global vectors that SetUp
 * empties. Tests drive the view with window messages, which are handled before the send returns,
 * so the records can be read right after. Modal dialogs hold the test inside such a call, so
 * EditorDialogAnswer answers them from a timer.
 */
#include "SourceEditorFixture.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"

std::vector<SentMessage> g_resultMessages;
std::vector<SentMessage> g_mainMessages;
std::vector<PromptRecord> g_editorPrompts;

namespace {

LRESULT CALLBACK ResultProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_USER + 101) {
        g_resultMessages.push_back({m, wp, lp});
        return 0;
    }
    return ::DefWindowProcA(w, m, wp, lp);
}

LRESULT CALLBACK MainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // The message number is a variable and not a constant, so it is compared here and could not be
    // a case label.
    if (m == g_msgCompileUpdateData) {
        g_mainMessages.push_back({m, wp, lp});
        return 0;
    }
    return ::DefWindowProcA(w, m, wp, lp);
}

HWND MakeRecorder(const char* name, WNDPROC proc) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    ::RegisterClassA(&wc);
    // From the second test on the class is already registered and registering fails; the window is
    // then created from the class left by the first.
    return ::CreateWindowExA(0, name, name, WS_POPUP, 0, 0, 10, 10, NULL, NULL, wc.hInstance, nullptr);
}

// The texts are copied into strings, so a record outlives the caller's buffers. No box opens that
// would hold up the test.
int RecordPrompt(HWND, const char* text, const char* caption, UINT) {
    g_editorPrompts.push_back({text, caption});
    return IDOK;
}

}  // namespace

void SourceEditorTest::SetUp() {
    g_resultMessages.clear();
    g_mainMessages.clear();
    g_editorPrompts.clear();
    SetFormulaPromptHandler(&RecordPrompt);
    RegisterBuiltinFunctions(&functions_);
    SetSharedNameMaps(&second_, &functions_);
    ASSERT_TRUE(BuildDefaultFormulaTree("技术指标", nodes_));
    for (size_t i = 0; i < nodes_.Size(); ++i)
        if (nodes_.At(i).holder != nullptr) {
            // The holder leaves the node list for the map, which TearDown destroys.
            CValue* holder = nodes_.TakeHolder(i);
            formulas_.SetAt(holder->GetKey(), holder);
        }
    results_ = MakeRecorder("EditorResults", &ResultProc);
    main_ = MakeRecorder("EditorMain", &MainProc);
    SetFormulaMainWindow(main_);
    ASSERT_TRUE(host_.CreateEx(0, nullptr, "source", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, NULL, NULL));
    view_ = new CScriptEditViewFormula();
    ASSERT_TRUE(view_->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &host_, kSourceViewId));
    view_->m_pFormulaMap = &formulas_;
    view_->m_pSecondMap = &second_;
    view_->m_pFunctionMap = &functions_;
    view_->m_hResultWindow = results_;
    view_->AddKeywords1(BuildFunctionKeywords(&functions_));
    ::SetForegroundWindow(host_.GetSafeHwnd());
    view_->SetFocus();
}

// The view goes first because it points into the maps destroyed at the end. The shared settings
// are process-wide and would otherwise carry over into the next test.
void SourceEditorTest::TearDown() {
    SetRememberedEditDialog(nullptr);
    host_.DestroyWindow();  // the view deletes itself with its window
    ::DestroyWindow(results_);
    ::DestroyWindow(main_);
    SetFormulaMainWindow(NULL);
    SetFormulaPromptHandler(nullptr);
    SetSharedCompileGate(nullptr);
    SetSharedNameMaps(nullptr, nullptr);
    DestroyMap(&formulas_, false);
    DestroyMap(&functions_, false);
}

CExpression* SourceEditorTest::Formula(const char* name, int kind) {
    CObject* entry = nullptr;
    if (!LookupFormula(&formulas_, name, kind, entry) || entry == nullptr) return nullptr;
    return static_cast<CValue*>(entry)->GetExpression();
}

void SourceEditorTest::SetText(const char* text) {
    view_->SetWindowText(text);
    view_->ColorizeAll();
}

std::string SourceEditorTest::Text() const { return view_->GetText().GetString(); }

void SourceEditorTest::Type(const char* text) {
    // The cast keeps bytes from 0x80 up from being sign-extended in wParam.
    for (const char* p = text; *p != 0; ++p)
        view_->SendMessage(WM_CHAR, static_cast<unsigned char>(*p), 0);
}

void SourceEditorTest::Key(UINT key) {
    view_->SendMessage(WM_KEYDOWN, key, 0);
    view_->SendMessage(WM_KEYUP, key, 0);
}

// The format can be read just for a selection, so one character is selected for a moment;
// m_colouring stays raised until the user's selection is back.
CHARFORMATA SourceEditorTest::FormatAt(long position) {
    CHARRANGE kept = {};
    view_->GetRichEditCtrl().GetSel(kept);
    view_->m_colouring = 1;
    view_->GetRichEditCtrl().SetSel(position, position + 1);
    CHARFORMATA format = {};
    view_->GetRichEditCtrl().GetSelectionCharFormat(format);
    view_->GetRichEditCtrl().SetSel(kept);
    view_->m_colouring = 0;
    return format;
}

// Rows are read whether or not the list is visible, so a test has to check CompletionShown first.
std::vector<std::string> SourceEditorTest::CompletionRows() {
    std::vector<std::string> rows;
    CFormulaNameListCtrl* list = view_->GetCompletionList();
    if (list == nullptr) return rows;
    for (int i = 0; i < list->GetItemCount(); ++i) rows.push_back(list->GetItemText(i, 0).GetString());
    return rows;
}

namespace {
std::string g_answerCaption;
void (*g_answerStep)(HWND) = nullptr;
int g_answerSeen = 0;
UINT_PTR g_answerTimer = 0;

BOOL CALLBACK FindCaption(HWND window, LPARAM found) {
    char caption[128] = {};
    ::GetWindowTextA(window, caption, sizeof(caption));
    if (::IsWindowVisible(window) && g_answerCaption == caption) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerTick(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = NULL;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindCaption, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == NULL || g_answerStep == nullptr) return;
    ++g_answerSeen;
    auto step = g_answerStep;
    // Cleared before the step runs, so a tick that arrives while the step is at work does not
    // answer twice.
    g_answerStep = nullptr;
    step(dialog);
}
}  // namespace

EditorDialogAnswer::EditorDialogAnswer(const char* caption, void (*step)(HWND)) {
    g_answerCaption = caption;
    g_answerStep = step;
    g_answerSeen = 0;
    // A timer without a window ignores the given id and returns a new one, which KillTimer needs.
    g_answerTimer = ::SetTimer(NULL, 0, 20, &AnswerTick);
}

EditorDialogAnswer::~EditorDialogAnswer() {
    ::KillTimer(NULL, g_answerTimer);
    g_answerStep = nullptr;
}

int EditorDialogAnswer::Seen() { return g_answerSeen; }

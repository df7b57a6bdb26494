// CInfoTextCtrl: the read-only text view of the information page (control id 256). It shows
// plain information texts in the F10 colours, takes the content answers addressed to its
// page, scrolls by itself on request and passes navigation keys on to the pages around it.
// Texts are always set as plain text: a text that looks like RTF is shown as its characters.
#pragma once
#include <cstdint>
#include <algorithm>
#include <vector>
#include "platform/classlib/RichEditView.h"
#include "shared/market/StockKey.h"

struct CommNotify;
class CViewInfo;
class CMenu;
class CViewCutPage;
class StockEntry;

// Messages of the page to its text view.
constexpr UINT kInfoTextMessage = 11027;        // 0x2B13
constexpr WPARAM kInfoTextClear = 11027;
constexpr WPARAM kInfoTextStockKey = 11028;     // 0x2B14
constexpr UINT kInfoTextQuery = 11026;
constexpr UINT kInfoTextControlId = 256;
// Automatic scrolling commands.
constexpr UINT kAutoScrollStop = 32793;
constexpr UINT kAutoLineUp = 32794;
constexpr UINT kAutoLineDown = 32795;
constexpr UINT kAutoPageUp = 32798;
constexpr UINT kAutoPageDown = 32799;
constexpr UINT kInfoTextBack = 30219;
constexpr UINT kInfoTextMemo = 10019;
constexpr UINT kInfoTextSelectAll = 32789;
constexpr UINT kInfoTextCopy = 32790;
constexpr int32_t kAutoPageSecondsOption = 26165;

// The default character format's height and baseline offset (twips) of the text view that
// last applied its colours; the scroll arithmetic of every text view reads it.
struct InfoLineMetric {
    int32_t height = 0;
    int32_t offset = 0;
};
InfoLineMetric& SharedInfoLineMetric();

// Lines of one automatic page step for a formatting rectangle h pixels high.
int InfoPageStep(int h, const InfoLineMetric& metric);
// The page-step interval (ms) of option 26165's text; a value that is missing, 0, negative or
// above an hour is reset to "1" (*reset set) and gives 1000 ms.
int InfoPageInterval(const char* optionText, bool* reset);
// "r,g,b" in decimal, components clamped to 0-255, missing ones 0; false for an empty text.
bool ParseInfoColor(const char* text, COLORREF* color);
// The four print margins (twips) of the profile's byte block: the stored ones only when the
// block is exactly 16 bytes, else 612, 1440, 1179, 1440.
void DecodeInfoMargins(const uint8_t* bytes, size_t size, int32_t margins[4]);

class CInfoTextCtrl : public CRichEditView {
    DECLARE_DYNAMIC(CInfoTextCtrl)
public:
    CInfoTextCtrl();
    ~CInfoTextCtrl() override;

    // Creates the window with the view's own styles, read-only and in plain-text mode.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Shows the text as plain text, caret at the start.
    void SetText(const CString& text);
    CString GetText() const;
    // The selected characters; empty without a selection.
    CString GetSelectedText() const;
    void ApplyTextColors(BOOL preview);
    void ApplyBackColor(BOOL preview);
    COLORREF GetBackColor() const { return m_backColor; }
    COLORREF GetTextColor() const { return m_textColor; }
    const CString& GetCaption() const { return m_strCaption; }

    // Automatic scrolling: the step (lines per tick, 0 stopped) and the timer's interval.
    void StartAutoScroll(UINT command);
    int GetScrollStep() const { return m_nScrollStep; }
    int GetScrollInterval() const { return m_nScrollInterval; }
    // One tick of the own timer (what WM_TIMER runs).
    void OnAutoScrollTick();
    bool IsAtStart() const;
    bool IsAtEnd() const;

    // A "VEL Comm Data" notice: the answers for its page; always 0.
    LRESULT OnCommData(const CommNotify* pNotify);
    // The context menu (menu 7003's "__RICHEDIT__") with its greyed states; the caller owns it.
    HMENU BuildContextMenu();
    void ShowContextMenu(CPoint screen);

    const int32_t* GetMargins() const { return m_margins; }
    // Printing through the control: each page from the character where the last one ended,
    // inside the margins; in a preview the margins show as dotted guides.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // Formats one page from character first into the DC (drawn only with render); the first
    // character of the next page (the text's length when it all fit).
    long PrintPage(CDC* pDC, long first, BOOL preview, BOOL render);
    void SetMargins(const int32_t margins[4]) { std::copy(margins, margins + 4, m_margins); }
    // Set while a print preview of the text runs.
    void SetPreview(BOOL preview);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC*) override {}

private:
    CViewInfo* GetInfoPage() const;
    LRESULT OnPageMessage(WPARAM wParam, LPARAM lParam);
    bool OnKey(UINT key);
    const StockEntry* GetPageStock() const;
    CViewCutPage* ShowOnQuotePage(const StockEntry* stock);
    void PassKeyToQuotePage(UINT key);
    void OpenTrendPage();
    void GoBack();
    void OpenMemo();
    bool ReadsProfileColors() const;
    void LoadMargins();
    void SaveMargins();

    CString m_strCaption;
    int m_nScrollStep = 0;
    int m_nScrollInterval = 0;
    int32_t m_margins[4] = {612, 1440, 1179, 1440};
    COLORREF m_backColor = RGB(0, 0, 0);
    COLORREF m_textColor = RGB(255, 255, 0);
    BOOL m_bPreview = FALSE;
    struct RefusingCallback;
    RefusingCallback* m_pRefusing;
    std::vector<long> m_pageStarts;  // the first character of each printed page
};

// CRichEditViewExt: a plain rich-text view for dialogs: a click inside it activates no view.
class CRichEditViewExt : public CRichEditView {
    DECLARE_DYNAMIC(CRichEditViewExt)
public:
    CRichEditViewExt() = default;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

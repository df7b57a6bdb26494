// CCutRIndicatorPane: a page of the right-hand bottom pane in three kinds: 0 the cost
// distribution beside the K-line (one figure over the pane), 1 a figure of the formula
// "testcm" over the upper two thirds, 2 no figure. Its text area lists the icon and note
// outputs of formula lines at one bar, handed on by the right-hand pane manager.
#pragma once
#include <map>
#include <memory>
#include <vector>
#include "chartlib/objects/CutBase.h"

class CDrawTechKLine;
class ChartIcons;
struct CalcValue;
struct IndicatorLine;

constexpr int kRightOutputMessage = 1;
constexpr uint32_t kRightCostPainterFlags = 0x40041;
constexpr uint32_t kRightFormulaPainterFlags = 0x50051;
constexpr uint32_t kRightFormulaFigureStyle = 0x2002;
constexpr int kRightIconNoteGap = 20;  // between one icon row and the next
constexpr int kRightIconHeight = 16;

// One output of a formula line at a bar, as the manager hands it.
struct RightOutputRecord {
    const int32_t* outputIndex = nullptr;
    int32_t barIndex = -1;
    int32_t word = 0;  // must be nonzero
    const IndicatorLine* line = nullptr;
    const char* formulaName = nullptr;
};

// What a stored text asks to draw.
struct RightIconText {
    CString icon;
    int dx = 0;
    int dy = 0;
    CString note;
};

class CCutRIndicatorPane : public CCutBase {
public:
    CCutRIndicatorPane(const RECT& rect, CZqView* pHost, int paneKind);
    ~CCutRIndicatorPane() override;

    void Serialize(CArchive&) override {}
    void ReleaseData() override {}
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    int OnKeyMessage(UINT, UINT, UINT) override { return 0; }
    void Draw(CDC* pDC, const CRect& clip) override;
    int Layout(const RECT* rect, CZqView* pHost, int flag) override;
    // The slot the page's main K-line pane fills with its data set (kinds 0 and 1).
    void* LookupItem(WPARAM a, LPARAM b) override;
    // Kind 0 rebuilds the colour steps of the distribution; then the pane is drawn again.
    void Refresh(CZqView* pHost);
    // Stores the figure as the main data object's cost source (kind 0 slot 0, kind 1 slot
    // 1); the figure with wantFigure, else the pane.
    CZqBase* RegisterFigure(bool wantFigure);
    CDrawTechKLine* Figure() const;

    // 1 when the value was stored (or replaced the one of its key).
    int SetOutputValue(int message, const RightOutputRecord* record);
    static RightIconText ParseIconText(const CString& text);
    // A name the program's picture folder may hold: no separators, drive or parent parts.
    static bool IsPlainIconName(const CString& name);

    int kind = 0;
    std::vector<std::unique_ptr<CalcValue>> outputs;  // in order of first arrival
    std::map<CString, CalcValue*> outputMap;           // "%s%i": formula name, output index
    ChartIcons* icons = nullptr;                       // null: the program's
};

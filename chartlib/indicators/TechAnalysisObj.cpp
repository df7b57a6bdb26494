/*
 * Binds a named formula to a set of lines, fills them over the bars, finds their value range and
 * passes drawing, hit tests and commands to the figure or the view. SetFormula builds the records,
 * SetDataCount gives them their elements, Evaluate calculates into them, and CalcRange sets the
 * m_max and m_min by which DrawLines and HitTest scale. Record i belongs to entry i of the formula
 * body, so an entry that draws nothing still takes a place. A series may keep moveable integer
 * buffers instead of lines.
 */
#include "chartlib/indicators/TechAnalysisObj.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/indicators/FigurePainter.h"
#include "chartlib/indicators/TechAnalysisFigure.h"
#include "chartlib/indicators/TechAnalysisKLine.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SettingsFiles.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/ElementPool.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/Value.h"
#include "formula/engine/ZqDataSource.h"

IMPLEMENT_DYNCREATE(CTechAnalysisObj, CObject)

namespace {

constexpr uint32_t kFormulaOverMainChart = 8;          // the formula's "主图叠加"
constexpr uint32_t kFormulaFinanceOutput = 0x10000000;  // "设置公式为财务数据输出"

// Shared by all series and not owned here: the list must outlive its use. Null selects the
// indicator colours of the public data.
const CTechAnalysisObj::LineStyleList* g_lineStyles = nullptr;
constexpr int16_t kSeriesStyleColourId = 4;

bool IsAcceptedType(int type) { return type == 1 || type == 2 || type == 4 || type == 8; }
// The unset marker, NaN and infinities are kept out of the range, since a single one would spoil
// the scale.
bool IsCountedValue(double x) { return !IsInvalidValue(x) && std::isfinite(x); }

int StyleCount()
{
    if (g_lineStyles != nullptr)
        return static_cast<int>(g_lineStyles->size());
    return kIndicatorLineColorCount;
}

// Null past the last style is the sign by which AssignLineColour turns to a random colour.
const ColorItem* StyleAt(int index)
{
    if (index < 0 || index >= StyleCount())
        return nullptr;
    if (g_lineStyles != nullptr)
        return (*g_lineStyles)[static_cast<size_t>(index)];
    return GetPublicData()->GetIndicatorLineColor(index);
}

void CopyStyle(IndicatorLine* record, const ColorItem& style)
{
    record->styleId = style.id;
    record->color = style.color;
    record->penStyle = style.penStyle;
    record->penWidth = style.penWidth;
    record->styleName = style.name;
}

// A colourless line takes the next line style, or a random colour with a solid pen.
void AssignLineColour(IndicatorLine* record, int* counter)
{
    const ColorItem* style = StyleAt((*counter)++);
    if (style != nullptr) {
        CopyStyle(record, *style);
        return;
    }
    record->penStyle = 0;
    const int blue = std::rand() & 0xFF, green = std::rand() & 0xFF, red = std::rand() & 0xFF;
    record->color = RGB(red, green, blue);
}

// Returns -1 for an attribute that is absent or does not fit an int, so a real -1 counts as absent
// too. The limits are tested before the cast because converting a double out of range is
// undefined. Fractions are cut: 2.9 gives 2.
int AttributeInt(CValue* node)
{
    if (node == nullptr)
        return -1;
    const double x = node->GetNumber(nullptr);
    if (!std::isfinite(x) || x >= 2147483648.0 || x < -2147483648.0)
        return -1;
    return static_cast<int>(x);
}

// "%.3f" without trailing zeros and point.
CString ParamValueText(double x)
{
    CString text;
    text.Format("%.3f", x);
    return StripTrailingZeros(text);
}

// Counts the entries flagged as output, which can be fewer than the entries of the body. Callers
// take 0 to mean that the formula has nothing to draw.
int DrawnLineCount(CExpressionMap* body)
{
    int drawn = 0;
    for (int i = 0; i < body->GetOrderCount(); ++i) {
        auto* entry = dynamic_cast<CValue*>(body->GetOrderAt(i));
        if (entry != nullptr && entry->TestFlags(kValueOutputLine))
            ++drawn;
    }
    return drawn;
}

// For these three types DrawLines draws nothing, DrawTitle lists no lines and HitTest sets an
// extra flag.
bool IsFormulaKindOnly(int type) { return type == 2 || type == 4 || type == 8; }

// The two tests are independent on purpose: starting from the empty markers, the first value has
// to set both bounds.
void Fold(double& max, double& min, double value)
{
    if (value > max)
        max = value;
    if (value < min)
        min = value;
}

}  // namespace

CTechAnalysisObj::CTechAnalysisObj()
{
    // The default style: the display settings' background colour, complemented.
    if (const ColorItem* base = GetPublicData()->GetColorMember(kSeriesStyleColourId)) {
        m_formulaRef.style = *base;
        const COLORREF c = base->color;
        // Each channel is inverted, so a background of 0, 0, 0 gives 255, 255, 255.
        m_formulaRef.style.color = RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c));
    }
}

CTechAnalysisObj::~CTechAnalysisObj()
{
    m_lines.clear();
    // The lines free themselves with their vector, but the global memory blocks need an explicit
    // release.
    FreeIntBuffers();
    m_dataCount = 0;
    m_max = kNoMaximum;
    m_min = kNoMinimum;
}

void CTechAnalysisObj::SetLineStyleList(const LineStyleList* list) { g_lineStyles = list; }

void CTechAnalysisObj::CopyText(char* buffer, size_t size, LPCSTR text)
{
    if (size == 0)
        return;
    // snprintf cuts a long text to size - 1 characters and terminates it; a null text is stored as
    // an empty one.
    std::snprintf(buffer, size, "%s", text != nullptr ? text : "");
}

BOOL CTechAnalysisObj::IsOwnClass() const { return IsKindOf(RUNTIME_CLASS(CTechAnalysisObj)); }

// Binding ---------------------------------------------------------------------------------

int CTechAnalysisObj::SetFormula(LPCSTR name, int type)
{
    // Cleared before the checks, so a refused call leaves it at 0 too; it is set again only at the
    // end of a binding.
    m_financeOutput = 0;
    const CString text(name != nullptr ? name : "");
    if (text.IsEmpty() || !IsAcceptedType(type))
        return 0;
    // A series that has a name accepts only that name, in any case, and only a type whose bit it
    // already carries. Another formula needs another series.
    if (!m_formulaRef.name.IsEmpty() &&
        (text.CompareNoCase(m_formulaRef.name) != 0 || (m_formulaRef.typeFlags & type) == 0))
        return 0;
    m_formulaRef.typeFlags &= ~kFormulaRefMissing;
    CExpression* formula = FindExpressionByName(text, type);
    m_formulaType = type;
    m_formulaRef.typeFlags |= static_cast<uint16_t>(type);
    if (formula != nullptr && formula->m_kind == 1) {
        m_formulaRef.displayName = formula->GetDescription();
        m_formulaRef.typeFlags |= kFormulaRefDisplayName;
    }
    // This comes before the lines are built because BuildLine adds the levels of a REFLINE to the
    // same painter.
    if (m_owner != nullptr && m_owner->GetFigurePainter() != nullptr)
        m_owner->GetFigurePainter()->AddLevel(0, true);
    CExpressionMap* body = FindExpressionDataByName(text, m_formulaRef.typeFlags & kFormulaRefTypeMask);
    // A formula that cannot be found yet is not a failure: the name is kept, 1 is returned, and
    // the flag makes Evaluate try the binding again.
    if (body == nullptr || body->GetOrderCount() == 0) {
        m_formulaRef.typeFlags |= kFormulaRefMissing;
    } else {
        // A body without output lines is different: the lines go and the result is 0, though the
        // name is still recorded.
        if (DrawnLineCount(body) == 0) {
            m_lines.clear();
            m_formulaRef.name = text;
            return 0;
        }
        // Only surplus records are dropped; those that remain are reused along with their
        // elements.
        TruncateLines(body->GetOrderCount());
        // Random colours can be needed only when there are more entries than styles, so the
        // generator is seeded just for that case.
        if (body->GetOrderCount() > StyleCount())
            std::srand(static_cast<unsigned>(std::time(nullptr)));
        // Counts the styles handed out, not the entries, so a line that brings its own colour uses
        // none up.
        int colourCounter = 0;
        for (int i = 0; i < body->GetOrderCount(); ++i)
            BuildLine(body, formula, i, &colourCounter);
    }
    m_formulaRef.name = text;
    if (CExpression* bound = FindExpressionByName(text, m_formulaRef.typeFlags & kFormulaRefTypeMask))
        m_financeOutput = bound->TestFlags(kFormulaFinanceOutput) != 0 ? 1 : 0;
    return 1;
}

void CTechAnalysisObj::BuildParamText(CExpressionMap* body)
{
    auto* entry = dynamic_cast<CValue*>(body->GetOrderAt(0));
    CExpression* lineFormula = entry != nullptr ? entry->GetExpression() : nullptr;
    // Without an expression the earlier parameter text stays; with one it is rebuilt below, and
    // becomes empty if there are no numeric parameters.
    if (lineFormula == nullptr)
        return;
    CString values;
    CExpressionMap* params = lineFormula->GetParamMap();
    for (int i = 0; params != nullptr && i < params->GetOrderCount(); ++i) {
        auto* param = dynamic_cast<CValue*>(params->GetOrderAt(i));
        if (param == nullptr || !param->TestFlags(kValueNumeric))
            continue;
        if (!values.IsEmpty())
            values += ",";
        // Numeric parameters are joined by commas, so 12, 26 and 9 end up as "(12,26,9)".
        values += ParamValueText(param->GetNumber(nullptr));
    }
    m_formulaRef.paramText.Empty();
    if (!values.IsEmpty())
        m_formulaRef.paramText.Format("(%s)", (LPCSTR)values);
}

void CTechAnalysisObj::BuildLine(CExpressionMap* body, CExpression* formula, int index, int* colourCounter)
{
    auto* entry = dynamic_cast<CValue*>(body->GetOrderAt(index));
    if (entry == nullptr)
        return;
    if (index == 0)
        BuildParamText(body);
    // Fills up to this index, because entries skipped earlier may have left no record; the line's
    // position must equal the entry's.
    while (static_cast<int>(m_lines.size()) <= index)
        m_lines.push_back(std::make_unique<IndicatorLine>());
    IndicatorLine* record = m_lines[static_cast<size_t>(index)].get();
    // An entry that is not an output keeps its record as a place holder that is not drawn.
    if (!entry->TestFlags(kValueOutputLine)) {
        record->RemoveFlags(kLineDrawn);
        return;
    }
    record->AddFlags(kLineDrawn);
    record->name = entry->TestFlags(kValueUnnamedLine) ? CString() : body->GetKeyOf(entry);
    const bool isRefLine = record->name.CompareNoCase("REFLINE") == 0;
    auto* exp = dynamic_cast<CExpValue*>(entry);
    CExpressionMap* attributes = exp != nullptr ? exp->GetStyleItems() : nullptr;
    const int attributeCount = attributes != nullptr ? attributes->GetOrderCount() : 0;
    if (attributes != nullptr && !isRefLine) {
        // Attributes are read by position: line flags, colour, pen style, pen width, then a free
        // value. The order matters, since a style assigned for a missing colour also sets the pen,
        // which the next two attributes may then override.
        for (int k = 0; k < attributeCount && k < 5; ++k) {
            int v = AttributeInt(dynamic_cast<CValue*>(attributes->GetOrderAt(k)));
            switch (k) {
            case 0:
                if (v == -1)
                    break;
                // The no-draw bit works as an instruction: it clears kLineDrawn and is stripped,
                // so it does not end up among the line's flags.
                if (static_cast<uint32_t>(v) & kLineNoDrawAttribute) {
                    record->RemoveFlags(kLineDrawn);
                    v &= ~static_cast<int>(kLineNoDrawAttribute);
                }
                record->AddFlags(static_cast<uint32_t>(v));
                break;
            case 1:
                // An unreadable colour takes the next line style; a given one keeps its low 24
                // bits.
                if (v == -1)
                    AssignLineColour(record, colourCounter);
                else
                    record->color = static_cast<COLORREF>(v) & 0x00FFFFFF;
                break;
            case 2:
                // A pen style outside 0 to 5 falls back to 0, while an absent one leaves what the
                // colour step set.
                if (v != -1)
                    record->penStyle = v >= 0 && v <= 5 ? v : 0;
                break;
            case 3:
                if (v != -1)
                    record->penWidth = v >= 0 && v <= 10 ? v : 0;
                break;
            default:
                // Stored as read, -1 included; Evaluate tests bit 0 of it.
                record->attribute4 = static_cast<int16_t>(v);
                break;
            }
        }
    }
    if (isRefLine) {
        // A REFLINE is not drawn as a line. Its value and its attributes become painter levels,
        // which CalcRange takes into the range, unless the formula lies over the main chart.
        record->RemoveFlags(kLineDrawn);
        const bool overMain = formula != nullptr && formula->TestFlags(kFormulaOverMainChart) != 0;
        CChartPainter* painter = m_owner != nullptr ? m_owner->GetFigurePainter() : nullptr;
        if (!overMain && painter != nullptr) {
            painter->AddLevel(entry->GetNumber(nullptr), false);
            for (int k = 0; k < attributeCount; ++k) {
                auto* node = dynamic_cast<CValue*>(attributes->GetOrderAt(k));
                if (node != nullptr)
                    painter->AddLevel(node->GetNumber(nullptr), false);
            }
        }
    }
    // With no attribute or only the flags, the colour step above was not reached, so the colour is
    // assigned here. With two or more it has already been settled there.
    if (attributeCount < 2)
        AssignLineColour(record, colourCounter);
}

int CTechAnalysisObj::SetFormulaFromExpression(CExpression* formula)
{
    if (formula == nullptr)
        return 0;
    return SetFormula(formula->GetName(), formula->m_kind);
}

CExpression* CTechAnalysisObj::GetFormula() const
{
    if (m_formulaRef.name.IsEmpty())
        return nullptr;
    // The formula is looked up on each call and no pointer is kept, so callers have to expect null
    // once the name is no longer found.
    return FindExpressionByName(m_formulaRef.name, m_formulaRef.typeFlags & kFormulaRefTypeMask);
}

// Sizing ----------------------------------------------------------------------------------

void CTechAnalysisObj::TruncateLines(int n)
{
    if (n < 0)
        n = 0;
    while (static_cast<int>(m_lines.size()) > n)
        m_lines.pop_back();
}

IndicatorLine* CTechAnalysisObj::GetLine(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_lines.size()))
        return nullptr;
    return m_lines[static_cast<size_t>(index)].get();
}

void CTechAnalysisObj::SetDataCount(int n)
{
    if (UsesIntBuffers() == 0) {
        CExpressionMap* body = m_formulaRef.name.IsEmpty()
                                   ? nullptr
                                   : FindExpressionDataByName(m_formulaRef.name,
                                                              m_formulaRef.typeFlags & kFormulaRefTypeMask);
        if (body != nullptr && body->GetOrderCount() > 0) {
            // Nothing to draw means nothing to size: the lines and the count are both dropped.
            if (DrawnLineCount(body) == 0) {
                m_lines.clear();
                m_dataCount = 0;
                return;
            }
            TruncateLines(body->GetOrderCount());
            for (int i = 0; i < body->GetOrderCount(); ++i) {
                if (body->GetOrderAt(i) == nullptr)
                    continue;
                // Records are padded up to i, so an entry that was skipped does not shift the ones
                // after it.
                while (static_cast<int>(m_lines.size()) <= i)
                    m_lines.push_back(std::make_unique<IndicatorLine>());
                IndicatorLine* record = m_lines[static_cast<size_t>(i)].get();
                // The record's own count: a buffer is kept only when it holds n elements.
                record->SetElements(n, record->IsEmpty() ? m_dataCount : record->count);
            }
            m_dataCount = n > 0 ? n : 0;
            return;
        }
        // With no body the count alone is remembered. Evaluate uses it to size the lines once the
        // formula can be bound.
        m_dataCount = n;
        return;
    }
    ResizeIntBuffers(n);
}

void CTechAnalysisObj::AllocateIntBuffers(int count)
{
    FreeIntBuffers();
    m_bufferCount = count;
    const int entries = m_dataCount > 0 ? m_dataCount : 0;
    for (int b = 0; b < count; ++b) {
        HGLOBAL block = entries > 0 ? ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(entries) * sizeof(int32_t))
                                    : nullptr;
        if (block != nullptr) {
            auto* p = static_cast<int32_t*>(::GlobalLock(block));
            // Entries start out as the invalid marker, so bars that are not calculated read as
            // unset.
            std::fill(p, p + entries, kInvalidValueInt);
            ::GlobalUnlock(block);
        }
        // A block that could not be allocated is stored as null, which keeps the buffer numbers in
        // place; LockBuffer then returns null for it.
        m_buffers.push_back(block);
    }
}

void CTechAnalysisObj::FreeIntBuffers()
{
    for (HGLOBAL block : m_buffers)
        if (block != nullptr)
            ::GlobalFree(block);
    m_buffers.clear();
}

void CTechAnalysisObj::ResizeIntBuffers(int n)
{
    // An unchanged length keeps the blocks as they are. Zero is let through so that the branch
    // below can still release them.
    if (n > 0 && n == m_dataCount)
        return;
    if (n <= 0) {
        FreeIntBuffers();
        // Empty slots stay behind, one per buffer, so that a later growth allocates each of them
        // again.
        m_buffers.assign(static_cast<size_t>(m_bufferCount), nullptr);
        m_dataCount = 0;
        return;
    }
    for (HGLOBAL& block : m_buffers) {
        HGLOBAL fresh = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(n) * sizeof(int32_t));
        if (fresh == nullptr)
            continue;
        auto* to = static_cast<int32_t*>(::GlobalLock(fresh));
        // Bytes of 0xFF make each entry -1 until the old values are copied over the front.
        std::memset(to, 0xFF, static_cast<size_t>(n) * sizeof(int32_t));
        if (block != nullptr) {
            const auto* from = static_cast<const int32_t*>(::GlobalLock(block));
            // Growing from 100 to 120 bars copies 100 values and leaves 20 at -1; shrinking to 80
            // keeps the first 80.
            std::memcpy(to, from, static_cast<size_t>(std::min(n, m_dataCount)) * sizeof(int32_t));
            ::GlobalUnlock(block);
            ::GlobalFree(block);
        }
        ::GlobalUnlock(fresh);
        block = fresh;
    }
    m_dataCount = n;
}

int32_t* CTechAnalysisObj::LockBuffer(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_buffers.size()) || m_buffers[static_cast<size_t>(index)] == nullptr)
        return nullptr;
    // The memory is moveable, so the pointer holds only while the lock does; each successful lock
    // needs its UnlockBuffer.
    return static_cast<int32_t*>(::GlobalLock(m_buffers[static_cast<size_t>(index)]));
}

void CTechAnalysisObj::UnlockBuffer(int index) const
{
    // The same tests as in LockBuffer, so unlocking an index that could not be locked does
    // nothing.
    if (index >= 0 && index < static_cast<int>(m_buffers.size()) && m_buffers[static_cast<size_t>(index)] != nullptr)
        ::GlobalUnlock(m_buffers[static_cast<size_t>(index)]);
}

// Evaluation ------------------------------------------------------------------------------

int CTechAnalysisObj::Evaluate(const uint8_t* bars, int start, int end, int* status, TechAnalysisFigure* figure)
{
    // A finance formula may be evaluated without bars, over the empty range 0 to 0. Other calls
    // need a non-empty range inside the series.
    if (m_financeOutput != 0 && bars == nullptr && start == 0 && end == 0)
        m_drawnLineCount = 0;
    else if (!(start >= 0 && start < end && end <= m_dataCount))
        return 0;
    if ((m_formulaRef.typeFlags & kFormulaRefMissing) != 0 && SetFormula(m_formulaRef.name, m_formulaType) == 1 &&
        (m_formulaRef.typeFlags & kFormulaRefMissing) == 0) {
        // Bound late: the new lines are sized at once, so the formula draws from this pass.
        const int count = m_dataCount;
        // The count goes to 0 first because SetDataCount passes it on as the old length of records
        // that are still empty.
        m_dataCount = 0;
        SetDataCount(count);
    }
    CExpressionMap* body = m_formulaRef.name.IsEmpty()
                               ? nullptr
                               : FindExpressionDataByName(m_formulaRef.name,
                                                          m_formulaRef.typeFlags & kFormulaRefTypeMask);
    if (body == nullptr || body->GetOrderCount() == 0)
        return 0;
    if (DrawnLineCount(body) == 0) {
        m_lines.clear();
        return 0;
    }
    TechAnalysisFigure* target = figure != nullptr ? figure : m_owner;
    CZqDataSource* source = target != nullptr ? target->GetDataSource() : nullptr;
    ElementPoolScope pool;
    // The scope receives the figure's own source, even a null one. The default chosen below serves
    // only the drawing area call.
    ThreadDataSourceScope sourceScope(source);
    if (source == nullptr)
        source = GetDefaultDataSource();
    int local = 0;
    int computed = 0;
    for (int i = 0; i < body->GetOrderCount(); ++i) {
        auto* entry = dynamic_cast<CValue*>(body->GetOrderAt(i));
        IndicatorLine* record = GetLine(i);
        // A formula body can be longer than the records sized for it, so an entry without a record
        // is passed over.
        if (entry == nullptr || record == nullptr)
            continue;
        // Lines with bit 0 set depend on the plot rectangle and the visible bars. They are
        // calculated on each pass, and -1 in status reports that one was met.
        if ((record->attribute4 & 1) != 0) {
            if (target != nullptr && source != nullptr && target->GetFigurePainter() != nullptr) {
                const RECT plot = target->GetFigurePainter()->GetPlotRect();
                source->SetDrawingArea(plot.left, plot.top, plot.right, plot.bottom, target->GetFirstVisibleBar(),
                                       target->GetVisibleEnd(), static_cast<int>(target->GetDisplayUnitWord()));
                local = -1;
            }
        } else if (status != nullptr && *status == 1) {
            // A status of 1 on entry asks for a pass over the view-dependent lines alone, so the
            // rest keep their values.
            continue;
        }
        if (m_financeOutput == 0 && record->IsEmpty())
            continue;
        // The calculation begins at bar 0 whatever start is, and runs up to end.
        entry->Calculate(record, 0, end, nullptr);
        ++computed;
    }
    // The records outlive this pass but the formula's lines must not keep pointing at them.
    for (int i = 0; i < body->GetOrderCount(); ++i) {
        auto* entry = dynamic_cast<CExpValue*>(body->GetOrderAt(i));
        if (entry != nullptr && entry->TestFlags(kValueFormulaRef) && !entry->TestFlags(kValueCondition))
            entry->GetLastCalculation()->Clear();
    }
    // The argument carries the request in and the report out, so a caller that reuses the variable
    // must set it again.
    if (status != nullptr)
        *status = local;
    return computed;
}

// Value range -----------------------------------------------------------------------------

bool CTechAnalysisObj::BeginRange(int start, int end, int mode, int* result)
{
    m_drawnLineCount = 0;
    if (m_dataCount == 0) {
        m_max = kNoMaximum;
        m_min = kNoMinimum;
        *result = 0;
        return false;
    }
    // A bad range leaves the bounds untouched and reports the series length as the result.
    if (!(start >= 0 && start < end && end <= m_dataCount)) {
        *result = m_dataCount;
        return false;
    }
    // Mode 0 keeps the earlier bounds, so a range can be extended step by step; other modes start
    // afresh.
    if (mode != 0) {
        m_max = kNoMaximum;
        m_min = kNoMinimum;
    }
    return true;
}

int CTechAnalysisObj::CalcRange(TechAnalysisFigure* figure, int start, int end, int mode)
{
    int result = 0;
    if (!BeginRange(start, end, mode, &result))
        return result;
    TechAnalysisFigure* target = figure != nullptr ? figure : m_owner;
    // The range comes from the lines; a series that keeps integer buffers instead (MIKE)
    // computes its own range.
    if (!m_lines.empty()) {
        CChartPainter* painter = target != nullptr ? target->GetFigurePainter() : nullptr;
        // Painter levels restart the range even in mode 0, so the reference levels lie inside it
        // together with the lines.
        if (painter != nullptr && !painter->m_levels.empty()) {
            m_max = kNoMaximum;
            m_min = kNoMinimum;
            for (double level : painter->m_levels)
                Fold(m_max, m_min, level);
        }
        for (const auto& owned : m_lines) {
            IndicatorLine* line = owned.get();
            if (line->IsEmpty() || !line->TestFlags(kLineDrawn) || line->TestFlags(kLineOutOfRange))
                continue;
            ++m_drawnLineCount;
            line->ResetExtremes();
            // A line may hold fewer elements than the series, so the scan stops at its own count.
            const int last = std::min(end, line->count);
            for (int i = start; i < last; ++i) {
                const double x = line->elements[i].value;
                if (IsCountedValue(x))
                    Fold(line->max.value, line->min.value, x);
            }
            // A single bar gives a range without height, so it is stretched to include zero: 5
            // becomes 0 to 5, -3 becomes -3 to 0, and 0 becomes -1 to 1.
            if (line->max.value == line->min.value && line->min.value != kNoMinimum && end == 1) {
                if (line->max.value > 0) {
                    line->min.value = 0;
                } else if (line->max.value == 0) {
                    line->max.value = 1;
                    line->min.value = -1;
                } else {
                    line->max.value = 0;
                }
            }
            // A line without a valid value still carries the empty markers, which must not reach
            // the common range.
            if (line->max.value != kNoMaximum && line->max.value > m_max)
                m_max = line->max.value;
            if (line->min.value != kNoMinimum && line->min.value < m_min)
                m_min = line->min.value;
        }
    }
    if (target == nullptr)
        return 0;
    const int first = target->GetFirstVisibleBar();
    // The extreme bars are looked for among the visible bars, not over the range that was passed
    // in.
    return CalcExtremeBars(target, first, std::min(target->GetBarCount(), first + target->GetVisibleCount()));
}

int CTechAnalysisObj::CalcExtremeBars(TechAnalysisFigure*, int, int) { return 0; }

void CTechAnalysisObj::GetRange(double* min, double* max) const
{
    if (min != nullptr)
        *min = m_min;
    if (max != nullptr)
        *max = m_max;
}

int CTechAnalysisObj::GetMaxParameter()
{
    int best = 0;
    // The first parameter replaces the starting 0, so a list of negative values returns its
    // largest; without parameters the result is 0.
    for (int i = 0; i < m_paramCount && i < static_cast<int>(m_params.size()); ++i)
        best = i == 0 ? m_params[0] : std::max(best, m_params[static_cast<size_t>(i)]);
    return best;
}

namespace {

// The bound of a shared axis: low for the minimum, else the maximum.
double CommonBound(CTechAnalysisObj* self, bool low)
{
    const double own = low ? self->m_min : self->m_max;
    const double mark = low ? kNoMinimum : kNoMaximum;
    TechAnalysisFigure* owner = self->GetOwner();
    const std::vector<TechAnalysisFigure*> group =
        owner != nullptr ? owner->GetScaleGroup() : std::vector<TechAnalysisFigure*>{};
    // With no partner on the axis the series' own bound stands, and an empty marker becomes 0.
    if (group.size() < 2)
        return own == mark ? 0 : own;
    double r = mark;
    double unit = 1;
    auto fold = [&](double v) { r = low ? std::min(r, v) : std::max(r, v); };
    for (TechAnalysisFigure* figure : group) {
        CTechAnalysisObj* series = figure != nullptr ? figure->GetSeries() : nullptr;
        if (series == nullptr)
            continue;
        const double value = low ? series->m_min : series->m_max;
        if (series->IsPriceSeries() != 0) {
            // Price bounds are held in price units and are divided to compare with formula values:
            // 12500 with a unit of 1000 is folded in as 12.5.
            unit = figure->GetPriceUnit() != 0 ? figure->GetPriceUnit() : 1;
            fold(value / unit);
            continue;
        }
        CExpression* formula = series->GetFormula();
        if (series == self) {
            if (formula == nullptr)
                continue;
            // A formula that does not lie over the main chart leaves the shared axis at once and
            // keeps its own bound.
            if (formula->TestFlags(kFormulaOverMainChart) == 0)
                return own;
        }
        // Other formula series count only when they lie over the main chart.
        if (formula != nullptr && formula->TestFlags(kFormulaOverMainChart) != 0)
            fold(value);
    }
    // Nothing folded in, or nothing valid: no bound.
    if (r == mark || std::trunc(unit * r) == mark)
        return 0;
    // A price series gets the bound back in its own scale, so 13.1 with a unit of 1000 returns
    // 13100. The unit is that of the last price series in the group.
    return self->IsPriceSeries() != 0 ? r * unit : r;
}

}  // namespace

double CTechAnalysisObj::GetCommonMin() { return CommonBound(this, true); }
double CTechAnalysisObj::GetCommonMax() { return CommonBound(this, false); }

namespace {

double PercentBound(CTechAnalysisObj* self, TechAnalysisFigure* figure, double percent, bool low)
{
    CChartPainter* painter = figure != nullptr ? figure->GetFigurePainter() : nullptr;
    bool usable = painter != nullptr && (painter->m_flags & 0x2000000) == 0;
    if (usable && !low) {
        const std::vector<TechAnalysisFigure*> group = figure->GetScaleGroup();
        usable = std::find(group.begin(), group.end(), figure) != group.end();
    }
    if (usable) {
        double reference = figure->GetCursorBarValue();
        if (IsCountedValue(reference)) {
            // The reference is a raw price, so it is brought down to the scale of formula values
            // for a series that is not a price series.
            if (self->IsPriceSeries() == 0) {
                const int unit = figure->GetPriceUnit();
                reference /= unit != 0 ? unit : 1000;
            }
            // A reference of 10000 with a percent of -10 gives 9000, and with 10 it gives 11000.
            return reference * (1 + percent * 0.01);
        }
    }
    // Without a usable painter or reference price the shared bound of the scale group is used.
    return low ? self->GetCommonMin() : self->GetCommonMax();
}

}  // namespace

double CTechAnalysisObj::GetScaleMin(TechAnalysisFigure* figure, double percent)
{
    return PercentBound(this, figure, percent, true);
}

double CTechAnalysisObj::GetScaleMax(TechAnalysisFigure* figure, double percent)
{
    return PercentBound(this, figure, percent, false);
}

void CTechAnalysisObj::LoadParameters(LPCSTR key)
{
    if (key == nullptr || *key == 0)
        return;
    CString text;
    if (ReadProfileStringWithFallback(m_paramSection, key, text, "", nullptr) == 0 || text.IsEmpty())
        return;
    std::vector<int32_t> values;
    const char* p = text;
    while (*p != 0) {
        char* next = nullptr;
        const long v = std::strtol(p, &next, 10);
        // Reading stops at the first text that is not a number, and what was read before it is
        // kept. "12;26;9" gives 12, 26 and 9.
        if (next == p)
            break;
        values.push_back(static_cast<int32_t>(std::clamp<long>(v, INT32_MIN, INT32_MAX)));
        p = next;
        while (*p == ';' || *p == ' ')
            ++p;
    }
    if (values.empty())
        return;
    // Grown when short but never cut, so the copy below stays inside the vector.
    if (static_cast<int>(m_params.size()) < m_paramCount)
        m_params.resize(static_cast<size_t>(m_paramCount), 0);
    // Fewer stored values than parameters leave the remaining parameters as they were; extra
    // values are ignored.
    for (int i = 0; i < m_paramCount && i < static_cast<int>(values.size()); ++i)
        m_params[static_cast<size_t>(i)] = values[static_cast<size_t>(i)];
    // The short name follows the key only after values were read, so a failed load changes
    // neither.
    CopyText(m_shortName, sizeof m_shortName, key);
}

// Drawing and hit tests -------------------------------------------------------------------

int CTechAnalysisObj::DrawTitle(CDC* dc, TechAnalysisFigure* figure, int first, int second, int, int, int selected,
                                int extra)
{
    if (figure == nullptr || figure->GetFigurePainter() == nullptr)
        return 0;
    CFigurePainter* painter = figure->GetFigurePainter();
    painter->BeginPaint(dc);
    if (selected != 0)
        m_formulaRef.typeFlags |= kFormulaRefSelected;
    else
        m_formulaRef.typeFlags &= ~kFormulaRefSelected;
    IndicatorTitle title;
    // The title holds pointers to this series' formula reference and lines, so it is valid only
    // while those exist and is dropped after the call.
    title.formula = &m_formulaRef;
    title.expression = GetFormula();
    if (!IsFormulaKindOnly(m_formulaType))
        for (const auto& line : m_lines)
            title.lines.push_back(line.get());
    title.barIndex = first;
    title.decimals = second;
    title.flags = 3u | static_cast<uint32_t>(GetTitleSelectFlag());
    title.formulaType = m_formulaType;
    title.extra = extra;
    title.ownFirstSeries = figure->GetSeries() == this && IsPriceSeries() != 0;
    const int result = painter->DrawIndicatorTitle(title);
    painter->EndPaint(dc);
    return result;
}

void CTechAnalysisObj::DrawLines(CDC* dc, const RECT& rect, TechAnalysisFigure* figure, int start, int count)
{
    TechAnalysisFigure* target = figure != nullptr ? figure : m_owner;
    if (target == nullptr || IsFormulaKindOnly(m_formulaType) || start < 0 || count <= 0 ||
        start + count > m_dataCount)
        return;
    int drawn = 0;
    for (const auto& owned : m_lines) {
        IndicatorLine* line = owned.get();
        // The figure receives a bare pointer to the element at start, so a line with fewer than
        // start + count elements has to be left out.
        if (line->IsEmpty() || !line->TestFlags(kLineDrawn) || line->count < start + count)
            continue;
        ColorItem style;
        style.id = line->styleId;
        style.color = line->color;
        style.penStyle = line->penStyle;
        style.penWidth = line->penWidth;
        style.name = line->styleName;
        // The position counts the lines drawn so far, not their index, so hidden lines leave no
        // gap.
        target->DrawSeriesLine(line->flags, dc, rect, style, &line->elements[start], m_max, m_min, start, count,
                               drawn++, m_financeOutput != 0 ? &m_drawnLineCount : nullptr, line);
    }
}

INT_PTR CTechAnalysisObj::HitTest(TechAnalysisFigure* figure, int x, int y, int start, int count, int mode, int param)
{
    TechAnalysisFigure* target = figure != nullptr ? figure : m_owner;
    // Equal bounds give no scale on which a point could be matched to a value.
    if (target == nullptr || start < 0 || count <= 0 || start + count > m_dataCount || m_max == m_min)
        return -1;
    int tested = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        IndicatorLine* line = m_lines[i].get();
        if (line->IsEmpty() || !line->TestFlags(kLineDrawn) || line->count < start + count)
            continue;
        uint32_t flags = static_cast<uint32_t>(mode) | line->flags;
        if (IsFormulaKindOnly(m_formulaType))
            flags |= 0x40000;
        const bool finance = m_financeOutput != 0;
        // For finance output the position counts the lines tested, as in drawing; otherwise it is
        // the line's index.
        const int result = target->HitTestSeriesLine(x, y, flags, &line->elements[start], m_max, m_min, param, count,
                                                     finance ? tested : static_cast<int>(i),
                                                     finance ? &m_drawnLineCount : nullptr, line);
        ++tested;
        if (result == -1)
            continue;
        // Without the flag the figure's result is returned as a number. With it the result is a
        // pointer to a new SeriesHit, which the caller has to delete; the line inside still
        // belongs to this series.
        if ((mode & kHitTestWantsRecord) == 0)
            return result;
        auto* hit = new (std::nothrow) SeriesHit{result, line};
        return reinterpret_cast<INT_PTR>(hit);
    }
    return -1;
}

int CTechAnalysisObj::HitTestTitle(TechAnalysisFigure* figure, POINT point)
{
    CFigurePainter* painter = figure != nullptr ? figure->GetFigurePainter() : nullptr;
    // The item found is remembered for GetTitleTip, so the tip has to be asked for after the hit
    // test; without a painter the memory is reset to -1.
    m_lastTitleHit = painter != nullptr ? painter->HitTestTitleItem(point) : -1;
    return m_lastTitleHit >= 0 ? 1 : -1;
}

CString CTechAnalysisObj::GetTitleTip(TechAnalysisFigure* figure)
{
    CFigurePainter* painter = figure != nullptr ? figure->GetFigurePainter() : nullptr;
    if (painter == nullptr || m_lastTitleHit < 0)
        return CString();
    return painter->GetTitleItemText(m_lastTitleHit);
}

void CTechAnalysisObj::ApplyScale(CChartPainter* painter, double min, double max, double third, double base,
                                  int divisor, int decimals, int seventh, void*)
{
    if (painter != nullptr)
        painter->SetScale(min, max, third, base, divisor, decimals, seventh);
}

// Commands --------------------------------------------------------------------------------

int CTechAnalysisObj::OnCommand(int id, void* param)
{
    // The copies need only the series and its figure (param: the figure of the interval).
    if (id == kCmdCopySeriesData)
        return CopyAllToClipboard();
    if (id == kCmdCopyRangeData)
        return CopyRangeToClipboard(param != nullptr ? static_cast<TechAnalysisFigure*>(param) : m_owner);
    // Other commands belong to the chart view and return 0 when the main data object is missing or
    // is not a chart view.
    MainDataObject* view = GetMainDataObject();
    if (view == nullptr || !view->IsChartViewObject())
        return 0;
    return view->OnIndicatorCommand(id, &m_formulaRef);
}

INT_PTR CTechAnalysisObj::OpenParameterDialog()
{
    MainDataObject* view = GetMainDataObject();
    if (view == nullptr || !view->IsChartViewObject())
        return 0;
    return view->OnIndicatorCommand(kCmdIndicatorParams, &m_formulaRef);
}

// Creation --------------------------------------------------------------------------------

CTechAnalysisObj* CreateTechAnalysisObj(LPCSTR kind, bool kindOnly)
{
    static const struct {
        const char* kind;
        int style;
    } kKinds[] = {{"KLINE", 28724}, {"CLOSE", 28725},    {"BAR", 28726}, {"TWR", 28727},
                  {"CNDEQV", 28728}, {"NEWPRICE", 28730}, {"XO", 28731}};
    // The names are compared without regard to case. A match gives a price series that differs
    // from the others only in its drawing style.
    if (kind != nullptr)
        for (const auto& k : kKinds)
            if (_stricmp(kind, k.kind) == 0) {
                auto* series = new CTechAnalysisKLine;
                series->SetStyle(k.style);
                return series;
            }
    // An unknown name gives null only under kindOnly. Otherwise, and also for a null or empty
    // name, the result is a plain series still to be bound by SetFormula. The caller owns the new
    // object.
    if (kindOnly && kind != nullptr && *kind != 0)
        return nullptr;
    return new CTechAnalysisObj;
}

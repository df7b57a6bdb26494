/*
 * Draws one page of a chart's right-hand column: at most one K-line figure, picked by the page
 * kind, plus rows of icons and notes taken from formula results. SetOutputValue copies a formula's
 * value at one bar into the pane and asks for a redraw; Draw then turns the stored texts into rows
 * through ParseIconText. RegisterFigure lends the figure's data set to the main data object, and
 * the destructor takes that pointer back.
 */
#include "chartlib/panes/CutRIndicatorPane.h"
#include <algorithm>
#include <cstdlib>
#include "chartlib/indicators/ChartIcons.h"
#include "chartlib/indicators/ColourSteps.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/panes/RightCostSources.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CalcValue.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"

namespace {
constexpr int16_t kTextFontId = 2003;  // "固定文本"

// Null means there is nothing to draw: the value is invalid or zero, has no attachment, or its
// text is empty. The pointer leads into the value's attachment, so do not keep it across
// SetOutputValue.
const CString* TextOf(const CalcValue& value)
{
    if (value.value == kInvalidValue || value.value == 0.0 || value.attachment == nullptr)
        return nullptr;
    const CString* text = value.attachment->text;
    return text != nullptr && !text->IsEmpty() ? text : nullptr;
}

std::vector<CString> Split(const CString& text, char separator)
{
    std::vector<CString> parts;
    int start = 0;
    // Runs one step past the last character so that the final part is stored too. Empty parts are
    // kept: "a||b" gives three parts and an empty text gives one, so part numbers stay fixed.
    for (int i = 0; i <= text.GetLength(); ++i)
        if (i == text.GetLength() || text[i] == separator) {
            parts.push_back(text.Mid(start, i - start));
            start = i + 1;
        }
    return parts;
}
}  // namespace

CCutRIndicatorPane::CCutRIndicatorPane(const RECT& rect, CZqView* pHost, int paneKind) : CCutBase(rect)
{
    host = pHost;
    kind = paneKind;
    CDrawTechKLine* figure = nullptr;
    uint32_t painterFlags = 0;
    if (kind == 0) {
        figure = new CDrawTechKLine();
        painterFlags = kRightCostPainterFlags;
        SetName("[个股-右小图成]");
    } else if (kind == 1) {
        figure = new CDrawTechKLine(RECT{}, pHost, "testcm", 0, nullptr, nullptr);
        painterFlags = kRightFormulaPainterFlags;
        figure->style = kRightFormulaFigureStyle;
    }
    if (figure == nullptr)
        return;
    if (figure->GetPainter() != nullptr)
        figure->GetPainter()->SetFlags(painterFlags);
    figure->SetHost(pHost);
    AddFigure(figure);
}

CDrawTechKLine* CCutRIndicatorPane::Figure() const
{
    return figures.GetSize() > 0 ? dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(figures.GetAt(0))) : nullptr;
}

// Clears the main data object's slot only while it still points at this pane's data set, so a
// source registered since by another pane is left in place.
CCutRIndicatorPane::~CCutRIndicatorPane()
{
    // The main data object must not keep a slot into a figure that goes.
    if (CDrawTechKLine* figure = Figure())
        if (MainDataObject* data = GetMainDataObject(host))
            if (GetRightCostSource(data, kind) == &figure->dataSet)
                SetRightCostSource(data, kind, nullptr);
    // The elements' texts go back through the formula services with them.
    outputMap.clear();
    // The map holds bare pointers into outputs, so it is emptied before the values are destroyed.
    outputs.clear();
}

int CCutRIndicatorPane::SetBounds(const RECT* rect, CZqView* pHost)
{
    if (rect == nullptr)
        return 0;
    CZqDrawObj::SetBounds(rect, pHost);
    Layout(rect, pHost, 0);
    return 1;
}

int CCutRIndicatorPane::Layout(const RECT* rect, CZqView* pHost, int)
{
    CDrawTechKLine* figure = Figure();
    if (rect == nullptr || figure == nullptr)
        return 1;
    RECT area = *rect;
    // Divides before multiplying: a height of 100 gives 100 / 3 * 2 = 66, and the rest below stays
    // free of the figure.
    if (kind == 1)
        area.bottom = area.top + (area.bottom - area.top) / 3 * 2;
    figure->SetBounds(&area, pHost);
    return 1;
}

void* CCutRIndicatorPane::LookupItem(WPARAM, LPARAM)
{
    CDrawTechKLine* figure = Figure();
    return figure != nullptr ? &figure->dataSet : nullptr;
}

void CCutRIndicatorPane::Refresh(CZqView* pHost)
{
    if (kind == 0)
        BuildColourSteps();
    if (pHost != nullptr)
        Redraw(pHost);
}

CZqBase* CCutRIndicatorPane::RegisterFigure(bool wantFigure)
{
    CDrawTechKLine* figure = Figure();
    if (figure != nullptr)
        if (MainDataObject* data = GetMainDataObject(host))
            SetRightCostSource(data, kind, &figure->dataSet);
    if (wantFigure)
        return figure;
    return this;
}

int CCutRIndicatorPane::SetOutputValue(int message, const RightOutputRecord* record)
{
    if (message != kRightOutputMessage || record == nullptr || record->outputIndex == nullptr || record->word == 0 ||
        record->line == nullptr || record->formulaName == nullptr || *record->outputIndex < 0)
        return 0;
    const IndicatorLine& line = *record->line;
    // The bar must lie within the line: with a count of 50, bars 0 to 49 pass and the default of
    // -1 is refused.
    if (line.elements == nullptr || line.count <= 0 || record->barIndex < 0 || record->barIndex >= line.count)
        return 0;
    CString key;
    key.Format("%s%i", record->formulaName, *record->outputIndex);
    // A new key gets a null entry, which the reference then fills. A known key, such as "ABC0" for
    // formula ABC and output 0, has its value overwritten in place, so its row keeps its position
    // in Draw.
    CalcValue*& stored = outputMap[key];
    if (stored == nullptr) {
        outputs.push_back(std::make_unique<CalcValue>());
        stored = outputs.back().get();
    }
    stored->CopyFrom(&line.elements[record->barIndex]);
    if (host != nullptr)
        Redraw(host);
    return 1;
}

// "up|12,Buy|4|.bmp" gives the icon "up.bmp", dx 12, dy 4 and the note "Buy". The number and the
// note can share a part because atoi stops at the comma. With fewer than four parts the whole text
// is the icon name, with no offset and no note; parts after the fourth are ignored.
RightIconText CCutRIndicatorPane::ParseIconText(const CString& text)
{
    RightIconText out;
    const std::vector<CString> parts = Split(text, '|');
    if (parts.size() < 4) {
        out.icon = text;
        return out;
    }
    out.icon = parts[0] + parts[3];
    out.dx = std::atoi(parts[1]);
    out.dy = std::atoi(parts[2]);
    const int comma = parts[1].Find(',');
    if (comma >= 0)
        out.note = parts[1].Mid(comma + 1);
    return out;
}

bool CCutRIndicatorPane::IsPlainIconName(const CString& name)
{
    return !name.IsEmpty() && name.Find('\\') < 0 && name.Find('/') < 0 && name.Find(':') < 0 && name.Find("..") < 0;
}

void CCutRIndicatorPane::Draw(CDC* pDC, const CRect&)
{
    if (pDC == nullptr || outputs.empty())
        return;
    ChartIcons* painter = icons != nullptr ? icons : GetDefaultChartIcons();
    HDC dc = pDC->GetSafeHdc();
    const FontItem* font = GetPublicData()->GetFontMember(kTextFontId);
    HGDIOBJ oldFont = font != nullptr && font->font != nullptr ? ::SelectObject(dc, font->font->GetSafeHandle()) : NULL;
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const CRect area(bounds);
    const CString folder = GetChartProgramFolder();
    int y = area.top;
    for (const auto& element : outputs) {
        const CString* text = TextOf(*element);
        if (text == nullptr)
            continue;
        RightIconText item = ParseIconText(*text);
        // Offsets come from formula text: kept inside the pane.
        item.dx = std::clamp(item.dx, 0, std::max(0, area.Width()));
        // std::clamp needs its lower limit not to exceed the upper one; the inner max ensures that
        // when the pane's area is inverted.
        item.dy = std::clamp(item.dy, 0, std::max(0, area.Height()));
        SIZE noteSize{0, 0};
        if (!item.note.IsEmpty())
            ::GetTextExtentPoint32A(dc, item.note, item.note.GetLength(), &noteSize);
        const int left = area.left + item.dx;
        const int top = y + item.dy;
        const int iconX = left + noteSize.cx;
        int iconHeight = 0;
        if (IsPlainIconName(item.icon)) {
            const CString path = ResolveFormulaPicture(folder, item.icon, true);
            if (!path.IsEmpty() && painter != nullptr && painter->DrawPicture(pDC, path, iconX, top, 0, 0))
                iconHeight = kRightIconHeight;
        }
        if (!item.note.IsEmpty()) {
            RECT box{left, top, iconX, top + std::max<int>(iconHeight, noteSize.cy)};
            ::DrawTextA(dc, item.note, item.note.GetLength(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        // The next row starts 16 + 20 = 36 units down when the icon was drawn and 20 when it was
        // not. dy shifts its own row without adding to y, and elements without text take no row.
        y += iconHeight + kRightIconNoteGap;
    }
    ::SetBkMode(dc, oldMode);
    if (oldFont != NULL)
        ::SelectObject(dc, oldFont);
}

/*
 * Derives a table of layer colours from one base colour. The display flags choose both the base
 * item and the formula, and each step applies that formula to its own index. The indices must
 * therefore be set before the first update.
 */
#include "chartlib/indicators/ColourSteps.h"
#include "chartlib/settings/PublicData.h"

namespace {

// The base items of the three layer modes, and the colour of the last five-layer step.
constexpr int16_t kOlderBaseId = 80;
constexpr int16_t kRecentBaseId = 81;
constexpr int16_t kFiveBaseId = 82;
constexpr int16_t kFixedLastId = 11;

int Wrap(int component)
{
    // The second modulo lifts negative remainders: -25 gives 231.
    return ((component % 256) + 256) % 256;
}

}  // namespace

void ColourStep::Update(COLORREF base, uint32_t displayFlags, COLORREF fixedLast)
{
    const int r = GetRValue(base), g = GetGValue(base), b = GetBValue(base);
    const int n = index;
    // Older wins over recent, and recent over five. For n = 3, older sets green to 56, recent sets
    // green to 84 and blue to 171, and five takes 75 off each component.
    if (displayFlags & kCostOlderLayers) {
        colour = n == 0 ? RGB(r, 255, 0) : RGB(r, Wrap((n * 7 - 7) * 4), b);
    } else if (displayFlags & kCostRecentLayers) {
        colour = n == 10 ? RGB(r, 255, 0) : RGB(r, Wrap(n * 28), Wrap(255 - n * 28));
    } else if (displayFlags & kCostFiveLayers) {
        colour = n == 10 ? fixedLast : RGB(Wrap(r - 25 * n), Wrap(g - 25 * n), Wrap(b - 25 * n));
    }
}

ColourStepTable& GetColourStepTable()
{
    static ColourStepTable table;
    return table;
}

void BuildColourSteps(ColourStepTable& table, uint32_t displayFlags)
{
    if (!table.built) {
        for (int i = 0; i < kColourStepCount; ++i)
            table.steps[i].index = static_cast<uint8_t>(i);
        table.built = true;
    }
    // Tests the modes in the same order as Update, so that base and formula belong together.
    const int16_t baseId = (displayFlags & kCostOlderLayers)    ? kOlderBaseId
                           : (displayFlags & kCostRecentLayers) ? kRecentBaseId
                                                                : kFiveBaseId;
    CPublicData* data = GetPublicData();
    // Without the item the table keeps its previous base.
    if (const ColorItem* base = data->GetColorMember(baseId))
        table.base = *base;
    const ColorItem* fixed = data->GetColorMember(kFixedLastId);
    const COLORREF fixedLast = fixed != nullptr ? fixed->color : RGB(255, 255, 255);
    for (ColourStep& step : table.steps)
        step.Update(table.base.color, displayFlags, fixedLast);
}

void BuildColourSteps()
{
    BuildColourSteps(GetColourStepTable(), GetPublicData()->m_displayFlags[0]);
}

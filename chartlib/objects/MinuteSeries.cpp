/*
 * Reaches the scale mode and fraction of the pane that owns a figure, and switches between its
 * scales with one saved fraction for the whole process.
 */
#include "chartlib/objects/MinuteSeries.h"
#include "chartlib/objects/CutBase.h"

namespace {

// Read and written on the application thread only.
double g_savedFraction = 0;
// A flag of its own, since a saved fraction may itself be 0.
int g_fractionSaved = 0;

}  // namespace

MinuteTrendOwner* GetTrendOwner(const CZqBase* figure)
{
    // The cast also gives null for an owner of another kind, so the two getters below need only
    // one check.
    return figure != nullptr ? dynamic_cast<MinuteTrendOwner*>(figure->owner) : nullptr;
}

uint8_t* GetPaneScaleMode(const CZqBase* figure)
{
    MinuteTrendOwner* pane = GetTrendOwner(figure);
    return pane != nullptr ? pane->GetPaneScaleMode() : nullptr;
}

double* GetPaneFraction(const CZqBase* figure)
{
    MinuteTrendOwner* pane = GetTrendOwner(figure);
    return pane != nullptr ? pane->GetPaneFraction() : nullptr;
}

void SwitchTrendScaleMode(double* fraction, uint8_t* mode, int newMode)
{
    if (fraction == nullptr || mode == nullptr)
        return;
    // With percentage mode and fraction 0.05, asking for mode 2 saves 0.05 and sets 0.1; asking
    // again restores both. Without a saved fraction the second request leads to automatic mode and
    // 0.
    if (newMode == kTrendScaleTenPercent && *mode == kTrendScalePercent) {
        *mode = kTrendScaleTenPercent;
        g_savedFraction = *fraction;
        g_fractionSaved = 1;
        *fraction = 0.1;
    } else if (newMode == kTrendScaleTenPercent && g_fractionSaved == 1) {
        *mode = kTrendScalePercent;
        *fraction = g_savedFraction;
        g_fractionSaved = 0;
        g_savedFraction = 0;
    } else if (*mode == kTrendScaleTenPercent) {
        *mode = kTrendScaleAuto;
        *fraction = 0;
    } else {
        *mode = static_cast<uint8_t>(newMode);
        *fraction = newMode == kTrendScaleTenPercent ? 0.1 : 0;
    }
}

void ResetSavedTrendFraction()
{
    g_savedFraction = 0;
    g_fractionSaved = 0;
}

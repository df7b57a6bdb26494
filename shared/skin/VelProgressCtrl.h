// CVelProgressCtrl: the skinned progress bar of the library's dialogs; it takes the share done
// as a fraction from 0 to 1.
#pragma once
#include "shared/skin/GradientProgressBar.h"

class CVelProgressCtrl : public CGradientProgressBar {
public:
    // Stores the fraction, repaints the bar from it and hands its integer part on as the
    // standard position.
    int SetPos(float fraction) { return SetPosition(fraction); }
    float GetFraction() const { return GetPosition(); }
};

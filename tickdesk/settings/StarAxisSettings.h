// The star chart's axis fields as the options dialog edits them: twenty column ids a side,
// "星空图X" keys 29400 to 29419 and "星空图Y" keys 29421 to 29440 of the program's profile.
#pragma once
#include <array>

constexpr int kStarAxisFields = 20;
using StarAxisIds = std::array<int, kStarAxisFields>;

struct StarAxes {
    StarAxisIds x{};
    StarAxisIds y{};
};

// Missing keys read as 0.
StarAxes ReadStarAxes(const char* profileFile);
// Every place of both sides: a non-zero id is written, a zero removes its key; one move of
// the profile, false leaving the file as it was.
bool WriteStarAxes(const char* profileFile, const StarAxes& axes);

// The star pictures of the star field (images 91 to 96 of the program's image list). Where the
// program's list lacks them, the star strip of the program's resources stands in.
#pragma once

class ChartIcons;

constexpr int kFirstStarImage = 91;
constexpr int kStarImageCount = 6;
constexpr unsigned kStarImagesBitmap = 28622;

// The icons the star figure's painter draws with: the program's image list, with the star strip
// for 91 to 96 when the list has no such images.
ChartIcons* GetStarIcons();

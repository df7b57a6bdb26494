#include "tickdesk/settings/StarAxisSettings.h"
#include <windows.h>
#include <cstdio>
#include "shared/market/ProfileWriteAside.h"

namespace {
constexpr char kSectionX[] = "星空图X";
constexpr char kSectionY[] = "星空图Y";
constexpr int kFirstXKey = 29400;
constexpr int kFirstYKey = 29421;

void Key(char (&key)[16], int first, int place) { std::snprintf(key, sizeof key, "%d", first + place); }
}  // namespace

StarAxes ReadStarAxes(const char* profileFile)
{
    StarAxes axes;
    if (profileFile == nullptr || profileFile[0] == '\0')
        return axes;
    for (int i = 0; i < kStarAxisFields; ++i) {
        char key[16];
        Key(key, kFirstXKey, i);
        axes.x[static_cast<size_t>(i)] = static_cast<int>(::GetPrivateProfileIntA(kSectionX, key, 0, profileFile));
        Key(key, kFirstYKey, i);
        axes.y[static_cast<size_t>(i)] = static_cast<int>(::GetPrivateProfileIntA(kSectionY, key, 0, profileFile));
    }
    return axes;
}

bool WriteStarAxes(const char* profileFile, const StarAxes& axes)
{
    if (profileFile == nullptr || profileFile[0] == '\0')
        return false;
    ProfileWriteAside aside(profileFile);
    const struct {
        const char* section;
        int first;
        const StarAxisIds& ids;
    } sides[] = {{kSectionX, kFirstXKey, axes.x}, {kSectionY, kFirstYKey, axes.y}};
    for (const auto& side : sides)
        for (int i = 0; i < kStarAxisFields; ++i) {
            char key[16];
            Key(key, side.first, i);
            const int id = side.ids[static_cast<size_t>(i)];
            char value[16];
            std::snprintf(value, sizeof value, "%d", id);
            aside.WriteString(side.section, key, id != 0 ? value : nullptr);
        }
    return aside.Commit();
}

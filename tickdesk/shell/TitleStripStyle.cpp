/*
 * Reads the strip's drawing settings from one profile section and keeps a single copy for the
 * process. The first request reads the file, and later ones return the same object until a reload
 * overwrites it.
 */
#include "tickdesk/shell/TitleStripStyle.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

constexpr const char* kSection = "自绘制顶部工具条设置";

TitleStripStyle& Instance()
{
    static TitleStripStyle style = TitleStripStyle::Read(GetAdvanceFilePath());
    return style;
}

} // namespace

TitleStripStyle TitleStripStyle::Read(const char* file)
{
    TitleStripStyle s;
    auto num = [file](const char* key, int fallback) { return ReadProfileInt(kSection, key, fallback, file); };
    auto col = [&num](const char* key, COLORREF fallback) {
        return static_cast<COLORREF>(num(key, static_cast<int>(fallback)));
    };
    // Each field passes its own default as the fallback, so an absent key leaves the value given
    // in the struct.
    s.mode = num("是否使用高级绘制", s.mode);
    s.height = num("高度", s.height);
    s.butMargin = num("ButMargin", s.butMargin);
    s.butGap = num("BubToButDist", s.butGap);
    s.clText = col("clText", s.clText);
    s.clSel = col("clSel", s.clSel);
    s.backBegin = col("backBegin", s.backBegin);
    s.backEnd = col("backEnd", s.backEnd);
    s.selBegin = col("selBegin", s.selBegin);
    s.selEnd = col("selEnd", s.selEnd);
    s.bkBegin = col("bkBegin", s.bkBegin);
    s.bkEnd = col("bkEnd", s.bkEnd);
    return s;
}

TitleStripStyle& GetTitleStripStyle() { return Instance(); }

// Assigns into the existing object, so references handed out earlier stay valid and see the new
// values.
void ReloadTitleStripStyle() { Instance() = TitleStripStyle::Read(GetAdvanceFilePath()); }

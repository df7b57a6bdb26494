/*
 * Draws the chart's icons by handing calls on to the default icons. A star index beyond the end of
 * the program's image list is drawn from a strip bitmap instead. The strip is loaded on first need
 * and kept by the one shared object.
 */
#include "chartlib/panes/StarImages.h"
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include "chartlib/indicators/ChartIcons.h"
#include "chartlib/settings/DrawingHelpers.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/ImageList.h"

namespace {

class StarIcons : public ChartIcons {
public:
    bool HasImageList() override { return Strip() != nullptr || GetDefaultChartIcons()->HasImageList(); }
    void DrawIcon(CDC* dc, int index, int x, int y, int style) override
    {
        CImageList* program = GetPublicData()->GetChartIconList();
        const bool star = index >= kFirstStarImage && index < kFirstStarImage + kStarImageCount;
        // With a list of 93 images, 91 and 92 still come from the list, while 93 to 96 use strip
        // positions 2 to 5. Without a strip such a star is left undrawn.
        if (star && (program == nullptr || program->GetImageCount() <= index)) {
            if (CImageList* strip = Strip())
                DrawImageListIcon(strip, dc, index - kFirstStarImage, x, y, style == 3 ? ILD_BLEND50 : ILD_TRANSPARENT,
                                  nullptr);
            return;
        }
        GetDefaultChartIcons()->DrawIcon(dc, index, x, y, style);
    }
    bool DrawPicture(CDC* dc, const CString& path, int x, int y, int width, int height) override
    {
        return GetDefaultChartIcons()->DrawPicture(dc, path, x, y, width, height);
    }

private:
    // Loaded once from the module's resources; null when the module has no strip.
    CImageList* Strip()
    {
        // The flag is set before the lookup, so a missing strip is not searched for again.
        if (!m_tried) {
            m_tried = true;
            if (::FindResourceA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kStarImagesBitmap), MAKEINTRESOURCEA(2)) != NULL) {
                auto list = std::make_unique<CImageList>();
                if (list->Create(kStarImagesBitmap, 16, 0, RGB(0, 128, 128)))
                    m_strip = std::move(list);
            }
        }
        return m_strip.get();
    }
    bool m_tried = false;
    std::unique_ptr<CImageList> m_strip;
};

}  // namespace

ChartIcons* GetStarIcons()
{
    static StarIcons icons;
    return &icons;
}

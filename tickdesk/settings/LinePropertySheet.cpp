/*
 * Copies the pen and any ratio levels out of a property list into two pages, runs them as a modal
 * sheet and passes the edited values to ApplyLineProperties on OK. The pages work on their own
 * copies, so a cancelled sheet leaves the list as it was.
 */
#include "tickdesk/settings/LinePropertySheet.h"
#include <cstring>
#include "chartlib/objects/DrawLineBase.h"
#include "shared/skin/ZqPropertySheetBase.h"
#include "tickdesk/settings/LineStyles.h"

int RunLinePropertySheet(CWnd* pParent, CZqView* pHost, void* items)
{
    auto* list = static_cast<LinePropertyItem*>(items);
    if (list == nullptr)
        return 0;
    const LOGPEN* pen = nullptr;
    const double* ratios = nullptr;
    // An item too short for its kind is skipped, which keeps the copies below within its data; of
    // two items of one kind the later wins.
    for (LinePropertyItem* item = list; item->data != nullptr; ++item) {
        if (item->kind == kLinePropPen && item->size >= static_cast<int32_t>(sizeof(LOGPEN)))
            pen = static_cast<const LOGPEN*>(item->data);
        else if (item->kind == kLinePropRatios && item->size >= static_cast<int32_t>(kLineRatioCount * sizeof(double)))
            ratios = static_cast<const double*>(item->data);
    }
    if (pen == nullptr)
        return 0;
    CZqPropertySheetBase sheet("属性", pParent);
    CLineStylePage style;
    std::memcpy(&style.m_pen, pen, sizeof(LOGPEN));
    sheet.AddPage(&style);
    CLineStatPage levels;
    if (ratios != nullptr) {
        std::memcpy(levels.m_levels, ratios, sizeof levels.m_levels);
        sheet.AddPage(&levels);
    }
    const INT_PTR result = sheet.DoModal();
    if (sheet.GetSafeHwnd() != NULL)
        sheet.DestroyWindow();
    if (result == IDOK)
        ApplyLineProperties(list, style.m_pen, ratios != nullptr ? levels.m_levels : nullptr, pHost);
    return 0;
}

// The painter's look-ups in its series list: the scale groups of the figures it draws.
#include "chartlib/indicators/ChartPainter.h"
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/objects/FigureGroup.h"

namespace {

// Groups are tried in list order and null entries are skipped, so an id listed in two groups
// belongs to the earlier one. A null list gives null, as does an id found nowhere.
CFigureGroup* FirstListing(const std::vector<CFigureGroup*>* list, int32_t id)
{
    if (list == nullptr)
        return nullptr;
    for (CFigureGroup* group : *list)
        if (group != nullptr && group->HasMember(id))
            return group;
    return nullptr;
}

}  // namespace

CFigureGroup* CChartPainter::FindSeriesOf(const CZqBase* figure) const
{
    // A null figure stands for the owner's own object; with no owner either, the answer is null.
    if (figure == nullptr && m_owner != nullptr)
        figure = m_owner->GetOwnerObject();
    return figure != nullptr ? FirstListing(m_series, figure->id) : nullptr;
}

bool CChartPainter::OwnsFirstSeries() const
{
    const CZqBase* own = m_owner != nullptr ? m_owner->GetOwnerObject() : nullptr;
    if (own == nullptr || m_series == nullptr || m_series->empty() || m_series->front() == nullptr)
        return false;
    // Only the first id of the first group counts: a figure that is a later member of that group
    // does not own it.
    const std::vector<int32_t>& ids = m_series->front()->memberIds;
    return !ids.empty() && ids.front() == own->id;
}

CZqBase* CChartPainter::FindAdjacentItem(const CZqBase* item, bool forward) const
{
    if (item == nullptr)
        return nullptr;
    CFigureGroup* group = FirstListing(m_series, item->id);
    if (group == nullptr)
        return nullptr;
    const std::vector<int32_t>& ids = group->memberIds;
    int at = -1;
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == item->id) {
            at = static_cast<int>(i);
            break;
        }
    // The search starts beside the item and ends at either end of the list without wrapping. With
    // ids {5, 7, 9} and item 7, forward starts at index 2 and backward at index 0.
    const int step = forward ? 1 : -1;
    for (int i = at + step; i >= 0 && i < static_cast<int>(ids.size()); i += step) {
        // Ids that give no object and hidden members are stepped over, and the test against item
        // keeps an id listed twice from returning the item itself.
        CZqBase* member = group->GetMember(i);
        if (member != nullptr && member != item && member->IsVisible() != 0)
            return member;
    }
    return nullptr;
}

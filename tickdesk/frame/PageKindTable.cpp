#include "tickdesk/frame/PageKindTable.h"
#include <cstring>
#include "platform/classlib/Object.h"

namespace {

constexpr PageKindRow kRows[] = {
    {"CViewNewSplit", 28497, 26018, 26031, PageKindExtra::None},
    {"CViewSuperStock", 28495, 26018, 26031, PageKindExtra::None},
    {"CViewCompare", 30109, 26018, 26031, PageKindExtra::None},
    {"CViewTLFX", 30268, 26018, 26031, PageKindExtra::None},
    {"CViewLevel2Quote", 30112, 26018, 26031, PageKindExtra::None},
    {"CViewQuote", -1, 26018, 26031, PageKindExtra::None},
    {"CViewTavoSmall", -1, 26018, 26031, PageKindExtra::None},
    {"CViewSzbSmall", -1, 26018, 26031, PageKindExtra::None},
    {"CViewReport", 26201, 26019, 26019, PageKindExtra::None},
    {"CViewMulti", 30066, 26020, 26020, PageKindExtra::None},
    {"CViewMenuPage", 30331, 26021, 26021, PageKindExtra::None},
    {"CZqHtmlView", 30331, 24101, 26021, PageKindExtra::None},
    {"CViewInfo", 28491, 26022, 26022, PageKindExtra::None},
    {"CViewSpecial", 26040, 26022, 7003, PageKindExtra::None},
    {"CViewDetail", 26023, 26022, 26023, PageKindExtra::None},
    {"CViewReportAnalysis", 26024, 26024, 26024, PageKindExtra::None},
    {"CZqGraphicFinanceView", 30859, 26022, 26024, PageKindExtra::None},
    {"CViewFinanceAnalysis", 26025, 26022, 26013, PageKindExtra::None},
    {"CFLHomeView", 26043, 26022, 26013, PageKindExtra::ClearLayoutFlag},
    {"CInfoTreeDisp", 28496, 26022, 26013, PageKindExtra::ClearLayoutFlag},
    {"CViewSearch", 26041, 26022, 26013, PageKindExtra::SearchSplitter},
    {"CZqSplitViewBase", 26043, 26043, 26043, PageKindExtra::SplitViewMenus},
};

}  // namespace

bool IsClassOrDerivedNamed(const CRuntimeClass* pClass, const char* className)
{
    for (; pClass != nullptr; pClass = pClass->m_pBaseClass)
        if (pClass->m_lpszClassName != nullptr && std::strcmp(pClass->m_lpszClassName, className) == 0)
            return true;
    return false;
}

const PageKindRow* FindPageKindRow(const CRuntimeClass* pViewClass)
{
    if (pViewClass == nullptr)
        return nullptr;
    for (const PageKindRow& row : kRows)
        if (IsClassOrDerivedNamed(pViewClass, row.viewClass))
            return &row;
    return nullptr;
}

// The service commands of the frame's data object: formula tools for a chart's formula, the
// cost-distribution display modes and the filing of after-hours data.
#include <cstring>
#include "chartlib/indicators/ColourSteps.h"
#include "chartlib/settings/FormulaRef.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "datastore/AfterHoursData.h"
#include "formulaui/CalcforgeApi.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/PageOperations.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/frame/ZqChildFrameServices.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr int kFileAfterHours = 3089;
constexpr int kCostDistribution = 30068;
constexpr int kOrderToContainer = 3344;
constexpr uint32_t kCostModeFlags = 0x3800000;
constexpr uint32_t kCostModeOff = 0x800000;
// The text a chart puts after a formula it could not find.
constexpr const char kUndefinedSuffix[] = "-公式未定义";

ServiceCommandHooks g_hooks;

struct FormulaTool {
    int command;
    uint16_t type;
    bool withFormula;
    bool withTitle;
};
constexpr FormulaTool kFormulaTools[] = {
    {28720, 0x200, true, false},
    {28721, 0x300, true, false},
    {28723, 0x100, true, true},
    {28735, 0xF00, false, false},
};

CExpression* FindReferencedFormula(FormulaRef& reference)
{
    const int kind = reference.typeFlags & kFormulaRefTypeMask;
    if (CExpression* formula = FindExpressionByName(reference.name, kind))
        return formula;
    const int at = reference.name.Find(kUndefinedSuffix);
    if (at < 0)
        return nullptr;
    const CString shorter = reference.name.Left(at);
    CExpression* formula = FindExpressionByName(shorter, kind);
    if (formula != nullptr)
        reference.name = shorter;
    return formula;
}

}  // namespace

ServiceCommandHooks& GetServiceCommandHooks() { return g_hooks; }

int CZqChildFrame::OnDataServiceCommand(int nCommand, void* pArgument)
{
    if (nCommand == kFileAfterHours) {
        auto* pFiling = static_cast<const AfterHoursFiling*>(pArgument);
        if (GetLocalCommLibrary() != nullptr && pFiling != nullptr)
            SaveAfterHoursData(&pFiling->head, pFiling->bars, pFiling->count);
        return 1;
    }
    if (nCommand == kCostDistribution) {
        const auto n = static_cast<int>(reinterpret_cast<intptr_t>(pArgument));
        uint32_t& flags = GetPublicData()->m_displayFlags[0];
        if (n == 27) {
            if ((flags & kCostModeOff) == 0 && g_hooks.runMoveCostDialog != nullptr)
                g_hooks.runMoveCostDialog();
            return 1;
        }
        if (n >= 57 && n <= 59) {
            flags &= ~kCostModeFlags;
            flags |= kCostModeOff << (n - 57);
            BuildColourSteps();
            if (g_hooks.recalcTechAnalysis != nullptr)
                g_hooks.recalcTechAnalysis(this);
        }
        if (CViewCutPage* pPage = GetActiveCutPage())
            GetPageOperations().RefreshPaneHost(pPage);
        return 1;
    }
    if (nCommand == kOrderToContainer) {
        // The order of a quote table's click: the main window opens the order bar with it.
        if (pArgument != nullptr && AfxGetMainWnd() != nullptr)
            SendInProcess(AfxGetMainWnd()->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileDragData), kOrderToContainer,
                          reinterpret_cast<LPARAM>(pArgument));
        return 0;
    }
    if (pArgument == nullptr) {
        SendMessage(WM_COMMAND, static_cast<WPARAM>(nCommand), 0);  // the main command handler
        return 0;
    }
    auto* pReference = static_cast<FormulaRef*>(pArgument);
    CExpression* pFormula = FindReferencedFormula(*pReference);
    if (pFormula == nullptr)
        return 0;
    if (nCommand == 28719)
        return 1;
    for (const FormulaTool& tool : kFormulaTools) {
        if (tool.command != nCommand)
            continue;
        OpenExpressRequest request(tool.type);
        if (tool.withTitle)
            request.text = pReference->name.GetString();
        if (tool.withFormula)
            request.argument = pFormula;
        GetExpressLibrary().OpenExpress(0, &request);
        return 1;
    }
    return 0;
}

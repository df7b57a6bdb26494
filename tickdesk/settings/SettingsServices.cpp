#include "tickdesk/settings/SettingsServices.h"
#include <memory>
#include <utility>
#include <vector>
#include "chartlib/settings/TemplateSettings.h"
#include "tickdesk/frame/FrameHelp.h"
#include "tickdesk/frame/SettingsDialogServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "shared/skin/DropColorPalette.h"
#include "tickdesk/pages/KeyboardSet.h"
#include "tickdesk/pages/SettingListBox.h"
#include "tickdesk/pages/TechUnionDlg.h"
#include "tickdesk/pages/ZqSplitViewBase.h"
#include "tickdesk/pages/ZqGraphicFinanceView.h"
#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "tickdesk/settings/DataDownloadTempl.h"
#include "tickdesk/settings/DataDownload.h"
#include "tickdesk/settings/DataOutput.h"
#include "tickdesk/settings/DlgColorSetting.h"
#include "tickdesk/settings/DlgDataMaintain.h"
#include "tickdesk/settings/DlgExRightManager.h"
#include "tickdesk/settings/DlgDrawLineList.h"
#include "tickdesk/settings/DlgIndexUserDef.h"
#include "tickdesk/pages/ZqStatusBarWnd.h"
#include "tickdesk/settings/DlgMassData.h"
#include "tickdesk/settings/DlgColumnFormat.h"
#include "tickdesk/settings/DlgShowFields.h"
#include "tickdesk/settings/DownloadData.h"
#include "tickdesk/settings/KeySet.h"
#include "tickdesk/settings/LinePropertySheet.h"
#include "tickdesk/settings/LineStyles.h"
#include "tickdesk/settings/OrnTabManageSet.h"
#include "tickdesk/info/DlgRealTimeInfoSetting.h"
#include "tickdesk/settings/SettingsStandInPage.h"
#include "tickdesk/settings/CommonTechSetDlg.h"
#include "tickdesk/settings/DlgAddExpPro.h"
#include "tickdesk/settings/SystemBaseSetPage.h"
#include "tickdesk/settings/SystemSetProSheet.h"

namespace {

SettingsSheetRunner& Runner()
{
    static SettingsSheetRunner runner;
    return runner;
}

// The sheet's pages in order, by key; a page without its dialog yet keeps a stand-in.
struct SettingsPageRow {
    int id;
    const char* title;
};
constexpr SettingsPageRow kSettingsPages[] = {
    {130, "色彩设置"},      {30853, "字体设置"},     {294, "基本参数设置"},
    {10102, "高级参数设置"}, {10161, "实时解盘设置"}, {10020, "外部程序"},
    {30849, "定义常用指标"}, {10091, "指标组合设置"}, {30851, "自定义键盘"},
};

std::unique_ptr<CPropertyPage> MakeSettingsPage(const SettingsPageRow& row, CZqChildFrame* pFrame)
{
    switch (row.id) {
    case CSystemBaseSetPage::kBasicPage:
    case CSystemBaseSetPage::kAdvancedPage:
        return std::make_unique<CSystemBaseSetPage>(static_cast<UINT>(row.id), pFrame);
    case CDlgAddExpPro::IDD:
        return std::make_unique<CDlgAddExpPro>(pFrame);
    case CCommonTechSetDlg::IDD:
        return std::make_unique<CCommonTechSetDlg>(pFrame);
    case CDlgColorSetting::kColourPage:
        return std::make_unique<CDlgColorSetting>(CDlgColorSetting::kColourPage, pFrame, CDlgColorSetting::kColourPageKind);
    case CDlgColorSetting::kFontPage:
        return std::make_unique<CDlgColorSetting>(CDlgColorSetting::kFontPage, pFrame, CDlgColorSetting::kFontPageKind);
    case 30851:
        return std::make_unique<CKeyboardSet>(pFrame);
    case CTechUnionDlg::IDD:
        return std::make_unique<CTechUnionDlg>(pFrame);
    case CDlgRealTimeInfoSetting::IDD:
        return std::make_unique<CDlgRealTimeInfoSetting>(pFrame);
    default:
        return std::make_unique<CSettingsStandInPage>(row.title);
    }
}

// The settings list's palette, dropped down at the swatch; the line-style half for a colour
// with a line style.
std::unique_ptr<CWnd> OpenSettingPalette(CSettingListBox* pList, CPoint screen, COLORREF initial, bool hasLineStyle)
{
    auto palette = std::make_unique<CFODropColorPaletteWnd>();
    if (!palette->DropDown(WS_POPUP | WS_VISIBLE | 1, CRect(screen, screen), pList, initial, 300, 200))
        return nullptr;
    palette->ShowLineStyleButton(hasLineStyle, TRUE);
    return palette;
}

class SheetServices : public SettingsDialogServices {
public:
    INT_PTR RunSystemSettingsSheet(CZqChildFrame* pFrame, int nStartPage) override
    {
        return ::RunSystemSettingsSheet(pFrame, nStartPage);
    }
    INT_PTR RunDataManageSheet(CZqChildFrame* pFrame) override { return ::RunDataManageSheet(pFrame); }
    INT_PTR RunDisplayFieldsDialog(CWnd* pOwner, UINT nTemplate) override { return RunFrameFieldsDialog(pOwner, nTemplate); }
    void ShowTransferRelays(int nShow) override { ::ShowTransferRelays(nShow); }
    bool OpenDataDownload() override { return OpenDataDownloadWindow(); }
    bool HasTransferRelay(int nKind) override { return FindTransferRelay(nKind) != nullptr; }
    bool QueueRelayRequest(int nKind, const void* pPacket, int nLength, uint16_t nOption) override
    {
        CDataDownloadTempl* relay = FindTransferRelay(nKind);
        return relay != nullptr && relay->QueueRequest(pPacket, nLength, nOption, nKind) != FALSE;
    }
    void OpenExRightManager(CZqChildFrame* pFrame, int nMode, const StockEntry* pStock) override
    {
        ::OpenExRightManager(pFrame, nMode, pStock);
    }
    void RunIndexBarSettings(CZqChildFrame*) override
    {
        if (CZqStatusBarWnd* bar = CZqStatusBarWnd::GetInstance())
            bar->OpenIndexSettings();
    }
};

}  // namespace

INT_PTR RunSystemSettingsSheet(CZqChildFrame* pFrame, int nStartPage)
{
    CSystemSetProSheet sheet("系统设置", pFrame);
    for (const SettingsPageRow& row : kSettingsPages)
        sheet.AddKeyedPage(MakeSettingsPage(row, pFrame).release(), row.id, 0);  // the sheet owns them
    if (!sheet.SetActivePageByKey(nStartPage))
        sheet.SetActivePage(0);
    const INT_PTR result = Runner() ? Runner()(sheet) : sheet.DoModal();
    if (sheet.GetSafeHwnd() != NULL)
        sheet.DestroyWindow();
    return result;
}

SettingsSheetRunner SetSettingsSheetRunner(SettingsSheetRunner runner) { return std::exchange(Runner(), std::move(runner)); }

void InstallSettingsServices()
{
    ReplaceSettingsDialogServices(std::make_unique<SheetServices>());
    CKeyboardSet::SetItemEditor(&EditHotKeyItem);
    SetReportTabManagerDialog(&RunReportTabManager);
    SetLinePropertiesDialog(&RunLinePropertySheet);
    SetDataMaintainDialog(&MakeDataMaintainWindow);
    SetFinanceExportHooks(&ChooseExportPicture, nullptr);
    SetMassDataDialog(&OpenMassDataWindow);
    SetDrawLineListDialog(&OpenDrawLineList);
    SetIndexSettingsDialog(&RunIndexUserDefDialog);
    SetExRightManagerDialog(&::OpenExRightManager);
    SettingListDialogs dialogs = SetSettingListDialogs({});
    dialogs.openPalette = &OpenSettingPalette;
    dialogs.editLineStyle = &EditColourLineStyle;
    dialogs.editValuedOption = &EditValuedOptionAlone;
    SetSettingListDialogs(std::move(dialogs));
    GridSettingsDialogs gridDialogs = GetGridSettingsDialogs();
    gridDialogs.runColumnFormat = &RunGridColumnFormat;
    gridDialogs.runFields = &RunGridFieldsDialog;
    SetGridSettingsDialogs(gridDialogs);
    SetLinkSettingsDialog(&RunLinkSettingsDialog);
    SetStyleTemplateLoader([](LPCSTR colour, LPCSTR font, int kind) { LoadTemplates(colour, font, kind, nullptr); });
}

// Command ids of the page frame's menus, page commands and frame commands.
#pragma once
#include <windows.h>
#include "shared/market/MarketType.h"

// Print commands; the preview ones are off on the multi-chart and menu pages.
constexpr UINT kPrintCommandFirst = 57600;
constexpr UINT kPrintCommandLast = 57609;
constexpr UINT kPrintPreviewFirst = 57606;
constexpr UINT kPrintPreviewLast = 57609;

// Tools and information menu.
constexpr UINT kToolsMenuFirst = 28490;
constexpr UINT kToolsMenuLast = 28691;
constexpr UINT kChangeInfoVendorCommand = 28502;  // 更换当前资讯商(&M)
constexpr UINT kChatHelperCommand = 28503;        // 畅聊助手
constexpr UINT kInfoTreeBarCommand = 28508;       // 资讯树\tCtrl+F1
constexpr UINT kServerInfoItemsPlaceholder = 28513;
constexpr UINT kUserMainMenuPlaceholder = 28573;
constexpr UINT kExternalLinksPlaceholder = 28574;  // 外部超连接设置, items from 28575
constexpr UINT kExternalTradePlaceholder = 28580;  // 外部委托设置, items from 28581
constexpr int kExternalListItems = 5;              // the ids up to the next placeholder

// User-function menu.
constexpr UINT kUserFunctionPlaceholder = 41122;
constexpr UINT kUserFunctionFirst = 41123;
constexpr UINT kUserFunctionLast = 41222;

// Frame command ranges.
constexpr UINT kFrameCommandFirst = 28752;
constexpr UINT kFrameCommandMiddle = 29002;
constexpr UINT kFrameCommandSecond = 29003;
constexpr UINT kFrameCommandLast = 30003;
constexpr UINT kFrameHkCommandFirst = 40821;
constexpr UINT kFrameHkCommandLast = 41121;
constexpr UINT kPageCommandFirst = 40500;
constexpr UINT kPageCommandLast = 40820;

constexpr UINT kMarketMenuFirst = 28754;
constexpr UINT kMarketMenuLast = 28772;
constexpr UINT kFontSmallerCommand = 28773;
constexpr UINT kFontLargerCommand = 28774;
constexpr UINT kWinningDecisionCommand = 28780;  // 制胜决策
constexpr UINT kTrendIndicatorsCommand = 28775;  // 趋势指标, 28776 摆动指标, 28777 量仓指标
constexpr UINT kHomeViewPageType = 28791;
constexpr UINT kComparisonDialogCommand = 28792;
constexpr UINT kFeedbackCommand = 29003;
constexpr UINT kSystemLinkFirst = 29005;
constexpr UINT kSystemLinkLast = 29035;
constexpr UINT kCommonIndicatorCommand = 29036;  // 设置常用指标
constexpr UINT kCommonIndicatorLast = 29066;
constexpr UINT kMaGroupCommand = 29443;  // MA
constexpr UINT kFontTemplatePlaceholder = 29088;
constexpr UINT kColourTemplatePlaceholder = 29089;
constexpr UINT kColourTemplateFirst = 29090;
constexpr UINT kColourTemplateLast = 29099;
constexpr UINT kFontTemplateFirst = 29100;
constexpr UINT kFontTemplateLast = 29110;
constexpr UINT kExternalProgramSettings = 29111;
constexpr UINT kExternalProgramPlaceholder = 29112;
constexpr UINT kExternalProgramLast = 29122;
constexpr UINT kPageListFirst = 29326;
constexpr UINT kPageListLast = 29366;
constexpr UINT kWindowListFirst = 29368;
constexpr UINT kWindowListLast = 29388;
constexpr UINT kChartObjectFirst = 29389;
constexpr UINT kChartObjectLast = 29448;
constexpr UINT kStarFieldXBase = 29400;  // X可选
constexpr UINT kStarFieldYBase = 29421;  // Y可选
constexpr int kStarFieldAxisItems = 20;
constexpr UINT kDisplayFieldsCommand = 29442;
// The display-fields dialog's forms the frame opens: 29442 the star chart's axes, 27220 the
// rank menu items.
constexpr UINT kStarAxesFieldsTemplate = 10138;
constexpr UINT kRankItemsFieldsTemplate = 30842;
constexpr UINT kRankItemsCommand = 27220;
constexpr UINT kChartMenu110Command = 29459;
constexpr UINT kChartMenu111Command = 29460;
constexpr UINT kInfoTreeToggleCommand = 29461;
constexpr UINT kPeriodMenuCommand = 29462;
constexpr UINT kNamedFormulaFirst = 29463;
constexpr UINT kNamedFormulaLast = 29467;
constexpr UINT kPeriodMenuResource = 26033;
constexpr UINT k180MinuteCommand = 30063;  // 180分钟线

// Page commands.
constexpr UINT kNewPageCommand = 40502;
constexpr UINT kNothingPageCommand = 40503;
constexpr UINT kSavePageCommand = 40504;
constexpr UINT kSavePageAsCommand = 40505;
constexpr UINT kOpenPageCommand = 40506;
constexpr UINT kClosePageCommand = 40507;
constexpr UINT kPageStylePlaceholder = 40612;
constexpr UINT kPageStyleFirst = 40613;
constexpr UINT kPageStyleLast = 40623;
constexpr UINT kPageFileItemFirst = 40625;
constexpr UINT kPageFileItemLast = 40645;

// Hong Kong index list.
constexpr UINT kHongKongIndexPlaceholder = 40822;  // 港股指数
constexpr UINT kHongKongIndexFirst = 40831;
constexpr UINT kHongKongIndexLast = 40930;
constexpr MarketType kHongKongIndexMarket = 0x2300;

// The NewTechList.ini lines and the STockMenu.ini items.
constexpr UINT kNewTechListFirstCommand = 28858;
constexpr UINT kNewTechListLastCommand = 28951;
constexpr UINT kStockMenuFirstCommand = 28953;
constexpr UINT kStockMenuLastCommand = 28991;

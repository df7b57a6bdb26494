// The screening tools the manager's tool requests open, entered in its table of openers at
// the library's start.
#pragma once

// Requests 0x700-0x8FF: the formula chooser, modal, with the request.
inline constexpr int kRequestChooseFirst = 0x700;
inline constexpr int kRequestChooseLast = 0x8FF;
// 0x900: 综合选股; 0xA00-0xAFF: the same dialog sorting by an indicator.
inline constexpr int kRequestConditionSelection = 0x900;
// 0x980 (plug-in screening, command 30078): the same dialog with 自动执行 (template 7126).
inline constexpr int kRequestAutomaticSelection = 0x980;
// 0x920: 指标选股; 0x930: 智能选股.
inline constexpr int kRequestIndicatorSelection = 0x920;
inline constexpr int kRequestIntelligentSelection = 0x930;
// 0x1000-0x1FFF (no tool in the bits 0xF00): the active view's stocks added to an alert.
inline constexpr int kRequestAddToAlarmFirst = 0x1000;
inline constexpr int kRequestAddToAlarmLast = 0x1FFF;
inline constexpr int kRequestIndicatorSortFirst = 0xA00;
inline constexpr int kRequestIndicatorSortLast = 0xAFF;

// 0xE00-0xEFF: the formula alert manager, one window, shown.
inline constexpr int kRequestAlarmFirst = 0xE00;
inline constexpr int kRequestAlarmLast = 0xEFF;

// 0xB00-0xBFF: 板块分析, one modeless window, shown again by later requests.
inline constexpr int kRequestBlockAnalysisFirst = 0xB00;
inline constexpr int kRequestBlockAnalysisLast = 0xBFF;

// 0xC00-0xCFF: 联动分析, a new window per request over the manager.
inline constexpr int kRequestLinkedAnalysisFirst = 0xC00;
inline constexpr int kRequestLinkedAnalysisLast = 0xCFF;

class CDlgAlarmMan;
class CDlgBlockAnalysis;
// The block analysis while its window exists (null otherwise).
CDlgBlockAnalysis* GetBlockAnalysis();
// The alert manager once a request made it (null before and after it).
CDlgAlarmMan* GetAlarmManager();

void InstallScreeningTools();

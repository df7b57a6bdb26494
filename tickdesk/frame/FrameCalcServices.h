// The page frame's "Compile Data" services that start and stop the background calculations, the
// alert scan and the exchange calculation. Their parameters are addresses: the frame hands a
// message here only once it is known to come from a sender of this process.
#pragma once
#include <windows.h>

class CPtrArray;
class CWnd;
struct CalcRequest;
struct RangeItem;

// Codes of the services.
enum FrameCalcService : int {
    kFrameCalcStop = 9,
    kFrameCalcStart = 16,           // lParam: a CalcRequest, the frame is the requesting window
    kFrameAlertStart = 25,          // lParam: the alert list (CPtrArray of AlertRecord*)
    kFrameAlertStop = 26,
    kFrameExchangeCalc = 66,        // lParam: an ExchCalcRequest; answers its return code
    kFrameAnalysisStop = 72,
};

// True when code is one of the services; *result gets the answer. frame is the page frame, and
// table the report-analysis table of its active page (null without one).
bool HandleFrameCalcService(CWnd* frame, CWnd* table, WPARAM code, LPARAM lParam, LRESULT* result);
// Starts the request with window as its requesting window: the formula maps of the program's
// shared data, the range collected from the request's range list. What StartFormulaCalc answers.
int StartCalcFor(CalcRequest* request, HWND window);
// The program's own built-in function table, registered once, which statistic columns name.
void EnsureMainFunctionMap();
// The securities of a range entry: a market category's stocks in list order, or a block's
// members read from its block file. The range lists of the tables are resolved with it.
void FrameRangeStocks(const RangeItem& item, CPtrArray& stocks);
// Makes FrameRangeStocks the program's range source.
void InstallFrameRangeSource();

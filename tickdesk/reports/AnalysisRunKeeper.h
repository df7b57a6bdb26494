// Keeps the state of a run whose table went away while the calculation still reads its
// request, range, columns and formulas: freed only when the run has ended.
#pragma once
#include <windows.h>
#include <memory>

class AnalysisSession;
struct CalcRequest;

class AnalysisRunKeeper {
public:
    // Takes a running session (its host detached); a session that is not running is freed.
    static void Keep(std::unique_ptr<AnalysisSession> session);
    // The table of a session goes away: while it runs, the page frame is asked to stop the run
    // ("Compile Data" 72) and the session is kept whatever it answers, since the worker may go
    // on reading until it has ended. The frame's answer (0 without a run or a frame).
    static LRESULT StopAndKeep(std::unique_ptr<AnalysisSession> session, HWND frame);
    // The calculation's launcher, when the worker of the request has ended: frees its session.
    // true when one was kept.
    static bool RunEnded(const CalcRequest* request);
    static int GetKeptCount();
    // At program end.
    static void ReleaseAll();
};

// Keeps the state of a run whose table went away while the calculation still reads its
// request, range, columns and formulas: freed only when the run has ended.
#pragma once
#include <memory>

class AnalysisSession;
struct AnalysisRequest;

class AnalysisRunKeeper {
public:
    // Takes a running session (its host detached); a session that is not running is freed.
    static void Keep(std::unique_ptr<AnalysisSession> session);
    // The calculation's launcher, when the worker of the request has ended: frees its session.
    // true when one was kept.
    static bool RunEnded(const AnalysisRequest* request);
    static int GetKeptCount();
    // At program end.
    static void ReleaseAll();
};

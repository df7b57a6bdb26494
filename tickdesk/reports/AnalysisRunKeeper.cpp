#include "tickdesk/reports/AnalysisRunKeeper.h"
#include <mutex>
#include <vector>
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/reports/AnalysisSession.h"

namespace {
// The calculation's launcher may report from its own thread.
std::mutex g_lock;

std::vector<std::unique_ptr<AnalysisSession>>& Kept()
{
    static std::vector<std::unique_ptr<AnalysisSession>> kept;
    return kept;
}
}  // namespace

void AnalysisRunKeeper::Keep(std::unique_ptr<AnalysisSession> session)
{
    if (!session)
        return;
    session->SetHost(nullptr);
    if (!session->IsRunning())
        return;
    std::lock_guard<std::mutex> hold(g_lock);
    Kept().push_back(std::move(session));
}

LRESULT AnalysisRunKeeper::StopAndKeep(std::unique_ptr<AnalysisSession> session, HWND frame)
{
    if (!session || !session->IsRunning())
        return 0;
    session->SetHost(nullptr);
    LRESULT answer = 0;
    if (frame != nullptr && ::IsWindow(frame))
        answer = SendInProcess(frame, GetRegisteredMessageId(kMsgCompileData), kAnalysisStop, 0);
    Keep(std::move(session));
    return answer;
}

bool AnalysisRunKeeper::RunEnded(const CalcRequest* request)
{
    std::unique_ptr<AnalysisSession> ended;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        auto& kept = Kept();
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (&(*it)->GetRequest() == request) {
                ended = std::move(*it);
                kept.erase(it);
                break;
            }
        }
    }
    return ended != nullptr;
}

int AnalysisRunKeeper::GetKeptCount()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return static_cast<int>(Kept().size());
}

void AnalysisRunKeeper::ReleaseAll()
{
    std::vector<std::unique_ptr<AnalysisSession>> released;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        released.swap(Kept());
    }
}

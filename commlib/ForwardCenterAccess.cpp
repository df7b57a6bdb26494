#include "commlib/ForwardCenterAccess.h"

#include <memory>
#include <vector>
#include "commlib/DataForwardCenter.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

constexpr uint32_t kCloseCentre = 0x100005;

struct Centres {
    DataForwardCenter* current = nullptr;
    std::vector<std::unique_ptr<DataForwardCenter>> made;  // the current one and the closed
};

Centres& TheCentres()
{
    static Centres centres;
    return centres;
}

} // namespace

int RunTavoCommand(uint32_t code, INT_PTR a, INT_PTR b, INT_PTR c)
{
    Centres& centres = TheCentres();
    if (code == kCloseCentre) {
        if (centres.current != nullptr)
            centres.current->Close();
        centres.current = nullptr;
        return 0;
    }
    if (centres.current == nullptr) {
        centres.made.push_back(std::make_unique<DataForwardCenter>());
        centres.current = centres.made.back().get();
    }
    if (centres.current->m_hWnd == nullptr)
        return 0;
    TavoCommand command{code, a, b, c};
    const UINT message = DataForwardCenter::CommDataMessage();
    return static_cast<int>(
        AfxSendInProcess(centres.current->m_hWnd, message, message, reinterpret_cast<LPARAM>(&command)));
}

DataForwardCenter* GetForwardCenter()
{
    return TheCentres().current;
}

void ReleaseForwardCenters()
{
    Centres& centres = TheCentres();
    centres.current = nullptr;
    for (std::unique_ptr<DataForwardCenter>& centre : centres.made) {
        // A window of another thread cannot be destroyed here: the object is left to the process.
        HWND window = centre->m_hWnd;
        if (window != nullptr && GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
            centre.release();
    }
    centres.made.clear();
}

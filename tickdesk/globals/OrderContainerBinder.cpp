#include "tickdesk/globals/OrderContainerBinder.h"
#include "tickdesk/globals/GlobalReleases.h"

DealcaseLibrary& UseOrderContainerBinder()
{
    static const bool registered = [] {
        // Its entry points cleared and the library freed, after whatever was built later.
        GlobalReleases::Instance().Register("g_orderContainer", [] { GetDealcaseLibrary().Release(); });
        return true;
    }();
    (void)registered;
    return GetDealcaseLibrary();
}

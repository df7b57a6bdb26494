#include "tickdesk/globals/OrderContainerBinder.h"

DealcaseLibrary& UseOrderContainerBinder()
{
    // Its release at exit is registered with the other globals', in their build order.
    return GetDealcaseLibrary();
}

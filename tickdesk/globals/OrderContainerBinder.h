// The program's binder of the outside order-entry library as its users take it: the first
// use registers the binder's release at exit with the other global objects.
#pragma once
#include "shared/market/DealcaseLibrary.h"

DealcaseLibrary& UseOrderContainerBinder();

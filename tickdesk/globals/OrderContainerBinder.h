// The program's binder of the outside order-entry library as its users take it; its release at
// exit stands in the catalogue of global objects.
#pragma once
#include "shared/market/DealcaseLibrary.h"

DealcaseLibrary& UseOrderContainerBinder();

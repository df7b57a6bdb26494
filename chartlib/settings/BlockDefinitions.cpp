#include "chartlib/settings/BlockDefinitions.h"

int RebuildBlockDefinitions()
{
    // The block lists and block files are not built yet: until then block.def stays as it is.
    return 1;
}

#include "shared/skin/PrintOptions.h"

PrintOptions* GetPrintOptions()
{
    static PrintOptions options;
    return &options;
}

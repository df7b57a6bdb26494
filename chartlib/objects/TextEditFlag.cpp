#include "chartlib/objects/TextEditFlag.h"

namespace {
int g_textEditFlag = 0;
}

void SetTextEditFlag(int value) { g_textEditFlag = value; }
int GetTextEditFlag() { return g_textEditFlag; }

bool TakeTextEditFlag()
{
    const bool set = g_textEditFlag != 0;
    g_textEditFlag = 0;
    return set;
}

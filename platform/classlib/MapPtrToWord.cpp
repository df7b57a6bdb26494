#include "platform/classlib/MapPtrToWord.h"

IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)

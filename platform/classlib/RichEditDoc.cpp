#include "platform/classlib/RichEditDoc.h"

IMPLEMENT_DYNAMIC(CRichEditDoc, CDocument)

// Creates the static library's class by name, as a file being loaded would. Exit code:
// 0 when the class was found and created, 3 when the link dropped it, 4 when it was found
// but could not be created.
#include "platform/classlib/Object.h"
#include <memory>

int main()
{
    CRuntimeClass* pClass = CRuntimeClass::FromName("CWholeLinkedShape");
    if (pClass == nullptr)
        return 3;
    std::unique_ptr<CObject> pOb(pClass->CreateObject());
    if (!pOb || !pOb->IsKindOf(pClass))
        return 4;
    return 0;
}

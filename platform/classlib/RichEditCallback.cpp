#include "platform/classlib/RichEditCallback.h"

HRESULT CRichEditCallback::QueryInterface(REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRichEditOleCallback)) {
        *object = static_cast<IRichEditOleCallback*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT CRichEditCallback::GetNewStorage(LPSTORAGE* storage)
{
    if (storage != nullptr)
        *storage = nullptr;
    return E_NOTIMPL;
}

HRESULT CRichEditCallback::GetInPlaceContext(LPOLEINPLACEFRAME* frame, LPOLEINPLACEUIWINDOW* document,
                                             LPOLEINPLACEFRAMEINFO)
{
    if (frame != nullptr)
        *frame = nullptr;
    if (document != nullptr)
        *document = nullptr;
    return E_NOTIMPL;
}

HRESULT CRichEditCallback::GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT* data)
{
    // The control's own clipboard data.
    if (data != nullptr)
        *data = nullptr;
    return E_NOTIMPL;
}

HRESULT CRichEditCallback::GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU* menu)
{
    if (menu != nullptr)
        *menu = NULL;
    return S_OK;
}

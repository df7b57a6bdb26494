#include "platform/classlib/OleDropTarget.h"

namespace {
// A drop target answers only with an effect the source allows.
DWORD Allowed(DWORD wanted, DWORD allowed) { return (wanted & allowed) != 0 ? (wanted & allowed) : DROPEFFECT_NONE; }
POINT ToPoint(POINTL at) { return POINT{at.x, at.y}; }
}  // namespace

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(HWND window) {
    if (window == NULL || m_window != NULL) return FALSE;
    if (FAILED(::RegisterDragDrop(window, this))) return FALSE;
    m_window = window;
    return TRUE;
}

void COleDropTarget::Revoke() {
    if (m_window == NULL) return;
    ::RevokeDragDrop(m_window);
    m_window = NULL;
}

DWORD COleDropTarget::OnDragEnter(HWND, IDataObject*, DWORD, POINT) { return DROPEFFECT_NONE; }
DWORD COleDropTarget::OnDragOver(HWND, IDataObject*, DWORD, POINT) { return DROPEFFECT_NONE; }
BOOL COleDropTarget::OnDrop(HWND, IDataObject*, DWORD, POINT) { return FALSE; }
void COleDropTarget::OnDragLeave(HWND) {}

HRESULT STDMETHODCALLTYPE COleDropTarget::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE COleDropTarget::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&m_refs)); }
ULONG STDMETHODCALLTYPE COleDropTarget::Release() { return static_cast<ULONG>(::InterlockedDecrement(&m_refs)); }

HRESULT STDMETHODCALLTYPE COleDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) {
    if (effect == nullptr) return E_INVALIDARG;
    m_data = data;
    *effect = Allowed(OnDragEnter(m_window, data, keys, ToPoint(at)), *effect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleDropTarget::DragOver(DWORD keys, POINTL at, DWORD* effect) {
    if (effect == nullptr) return E_INVALIDARG;
    *effect = Allowed(OnDragOver(m_window, m_data, keys, ToPoint(at)), *effect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleDropTarget::DragLeave() {
    OnDragLeave(m_window);
    m_data = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleDropTarget::Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) {
    if (effect == nullptr) return E_INVALIDARG;
    const DWORD wanted = Allowed(OnDragOver(m_window, data, keys, ToPoint(at)), *effect);
    const BOOL taken = wanted != DROPEFFECT_NONE && OnDrop(m_window, data, wanted, ToPoint(at));
    *effect = taken ? wanted : DROPEFFECT_NONE;
    m_data = nullptr;
    return S_OK;
}

// COleDropTarget: a window's OLE drop target. The object is owned by its user (it is not
// deleted by its reference count); Register ties it to a window and Revoke (or destruction)
// unties it. The overridables get the point in screen coordinates.
#pragma once
#include <windows.h>
#include <ole2.h>

class COleDropTarget : public IDropTarget {
public:
    COleDropTarget() = default;
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // FALSE when OLE refuses (not initialised on the thread, or a target is registered already).
    BOOL Register(HWND window);
    void Revoke();
    HWND GetWindow() const { return m_window; }

    // The effect the drop would have; DROPEFFECT_NONE refuses.
    virtual DWORD OnDragEnter(HWND window, IDataObject* data, DWORD keys, POINT at);
    virtual DWORD OnDragOver(HWND window, IDataObject* data, DWORD keys, POINT at);
    // TRUE when the drop was taken.
    virtual BOOL OnDrop(HWND window, IDataObject* data, DWORD effect, POINT at);
    virtual void OnDragLeave(HWND window);

    // IUnknown and IDropTarget.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL at, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override;

private:
    HWND m_window = NULL;
    IDataObject* m_data = nullptr;  // of the drag in progress, not held
    LONG m_refs = 0;
};

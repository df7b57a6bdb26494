#include "platform/classlib/OleDataSource.h"
#include <shlobj.h>
#include <algorithm>
#include <cstring>
#include <new>

namespace {

HGLOBAL CopyToGlobal(const std::vector<BYTE>& bytes)
{
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, std::max<size_t>(bytes.size(), 1));
    if (block == NULL)
        return NULL;
    if (void* p = ::GlobalLock(block)) {
        if (!bytes.empty())
            std::memcpy(p, bytes.data(), bytes.size());
        ::GlobalUnlock(block);
        return block;
    }
    ::GlobalFree(block);
    return NULL;
}

// The data object a source hands to OLE: a snapshot of its entries.
class SourceDataObject : public IDataObject {
public:
    explicit SourceDataObject(const std::vector<COleDataSource::Entry>& entries) : m_entries(entries) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
            *object = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG refs = --m_refs;
        if (refs == 0)
            delete this;
        return refs;
    }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (format == nullptr || medium == nullptr)
            return E_INVALIDARG;
        const COleDataSource::Entry* entry = Find(*format);
        if (entry == nullptr)
            return DV_E_FORMATETC;
        HGLOBAL block = CopyToGlobal(entry->bytes);
        if (block == NULL)
            return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        return format != nullptr && Find(*format) != nullptr ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        if (out != nullptr)
            out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        for (const auto& entry : m_entries)
            formats.push_back(FORMATETC{entry.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    virtual ~SourceDataObject() = default;
    const COleDataSource::Entry* Find(const FORMATETC& format) const
    {
        if ((format.tymed & TYMED_HGLOBAL) == 0)
            return nullptr;
        for (const auto& entry : m_entries)
            if (entry.format == format.cfFormat)
                return &entry;
        return nullptr;
    }

    ULONG m_refs = 1;
    std::vector<COleDataSource::Entry> m_entries;
};

// Ends the drag when the left button is let go (drop) or Esc is pressed (cancel).
class DropSource : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource)) {
            *object = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of DoDragDrop.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keyState) override
    {
        if (escape)
            return DRAGDROP_S_CANCEL;
        if ((keyState & MK_LBUTTON) == 0)
            return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

}  // namespace

COleDataSource::COleDataSource() = default;
COleDataSource::~COleDataSource() = default;

BOOL COleDataSource::CacheBytes(CLIPFORMAT format, const void* data, size_t size)
{
    if (data == nullptr && size != 0)
        return FALSE;
    try {
        Entry entry{format, {}};
        entry.bytes.resize(size + 1, 0);
        if (size != 0)
            std::memcpy(entry.bytes.data(), data, size);
        for (auto& existing : m_entries)
            if (existing.format == format) {
                existing = std::move(entry);
                return TRUE;
            }
        m_entries.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

IDataObject* COleDataSource::GetDataObject()
{
    return new (std::nothrow) SourceDataObject(m_entries);
}

BOOL COleDataSource::SetClipboard()
{
    if (m_entries.empty())
        return FALSE;
    if (IDataObject* object = GetDataObject()) {
        // Flushed at once, so that the blocks stay after the source is gone.
        const bool done = SUCCEEDED(::OleSetClipboard(object)) && SUCCEEDED(::OleFlushClipboard());
        object->Release();
        if (done)
            return TRUE;
    }
    // Without OLE in this thread the plain clipboard takes the same blocks.
    if (!::OpenClipboard(NULL))
        return FALSE;
    ::EmptyClipboard();
    BOOL ok = TRUE;
    for (const auto& entry : m_entries) {
        HGLOBAL block = CopyToGlobal(entry.bytes);
        if (block == NULL || ::SetClipboardData(entry.format, block) == NULL) {
            if (block != NULL)
                ::GlobalFree(block);
            ok = FALSE;
        }
    }
    ::CloseClipboard();
    return ok;
}

DWORD COleDataSource::DoDragDrop(DWORD allowedEffects)
{
    IDataObject* object = GetDataObject();
    if (object == nullptr)
        return DROPEFFECT_NONE;
    DropSource source;
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = ::DoDragDrop(object, &source, allowedEffects, &effect);
    object->Release();
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

COleDataObject::~COleDataObject()
{
    Release();
}

BOOL COleDataObject::AttachClipboard()
{
    Release();
    m_open = ::OpenClipboard(NULL);
    return m_open;
}

void COleDataObject::Release()
{
    if (m_open)
        ::CloseClipboard();
    m_open = FALSE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) const
{
    return m_open && ::IsClipboardFormatAvailable(format);
}

BOOL COleDataObject::GetText(std::vector<BYTE>& bytes) const
{
    if (!GetBytes(CF_TEXT, bytes))
        return FALSE;
    bytes.erase(std::find(bytes.begin(), bytes.end(), BYTE{0}), bytes.end());
    return TRUE;
}

BOOL COleDataObject::GetBytes(CLIPFORMAT format, std::vector<BYTE>& bytes) const
{
    bytes.clear();
    if (!m_open)
        return FALSE;
    HANDLE block = ::GetClipboardData(format);
    if (block == NULL)
        return FALSE;
    const SIZE_T size = ::GlobalSize(block);
    const BYTE* p = static_cast<const BYTE*>(::GlobalLock(block));
    if (p == nullptr)
        return FALSE;
    BOOL ok = TRUE;
    try {
        bytes.assign(p, p + size);
    } catch (const std::bad_alloc&) {
        ok = FALSE;
    }
    ::GlobalUnlock(block);
    return ok;
}

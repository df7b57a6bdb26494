// COleDataSource: data offered to the clipboard or to a drag, as global memory blocks by
// clipboard format. It is a small IDataObject of our own over the real OLE calls.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <vector>

class COleDataSource {
public:
    COleDataSource();
    virtual ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Takes a copy of size bytes under format (a zero byte is added after them, so that
    // a reader of text stops inside the block).
    BOOL CacheBytes(CLIPFORMAT format, const void* data, size_t size);
    size_t GetFormatCount() const { return m_entries.size(); }

    // Puts the data on the clipboard, where it stays after this object is gone.
    BOOL SetClipboard();
    // Runs the OLE drag with the allowed effects; the effect chosen, or DROPEFFECT_NONE.
    DWORD DoDragDrop(DWORD allowedEffects = DROPEFFECT_COPY);

    // The IDataObject (one reference for the caller).
    IDataObject* GetDataObject();

    struct Entry {
        CLIPFORMAT format;
        std::vector<BYTE> bytes;  // what the block holds, the added zero byte included
    };
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

// COleDataObject: reads what the clipboard holds. A block is read only up to its size.
class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    BOOL AttachClipboard();
    void Release();
    BOOL IsDataAvailable(CLIPFORMAT format) const;
    // The bytes of format's block, as many as its size says.
    BOOL GetBytes(CLIPFORMAT format, std::vector<BYTE>& bytes) const;
    // The text block up to its first zero byte, or its whole size when it has none.
    BOOL GetText(std::vector<BYTE>& bytes) const;

private:
    BOOL m_open = FALSE;
};

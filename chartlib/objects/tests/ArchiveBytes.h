// The bytes that a store archive receives from a writer.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"

template <class Writer>
std::vector<uint8_t> ArchiveBytes(Writer&& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const auto size = static_cast<size_t>(file.GetLength());
    BYTE* bytes = file.Detach();
    std::vector<uint8_t> out(bytes, bytes + size);
    free(bytes);
    return out;
}

// Reads the bytes with a load archive; the archive exception's cause, or 0 when none.
template <class Reader>
int LoadArchive(std::vector<uint8_t> bytes, Reader&& read)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        read(ar);
        ar.Close();
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return 0;
}

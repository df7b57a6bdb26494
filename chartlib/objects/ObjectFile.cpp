/*
 * Loads and stores one object per file, always with the header ahead of the object's own data.
 * Loading reads straight from the file and moves it aside if reading fails; storing builds the
 * whole image in memory before the disk is touched.
 */
#include "chartlib/objects/ObjectFile.h"
#include "chartlib/objects/SerialFileHeader.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/File.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/Object.h"
#include "platform/classlib/String.h"
#include "shared/market/FileWriteAside.h"

namespace {

int LoadObjectFile(CObject* pObject, LPCSTR lpszPath)
{
    // Tells a file that could not be opened, which is left alone, from one that opened but could
    // not be read.
    bool opened = false;
    {
        CFile file;
        if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            return 0;
        opened = true;
        try {
            CArchive ar(&file, CArchive::load, 4096);
            SerialFileHeader header;
            header.Serialize(ar);
            pObject->Serialize(ar);
            ar.Close();
            return 1;
        } catch (CException* e) {
            // The exception arrives as a pointer, and whoever catches it has to release it.
            e->Delete();
        } catch (...) {
        }
    }
    // Closed now: the user's data stays on disk for a later look, out of the next load's way.
    if (opened)
        SetObjectFileAside(lpszPath);
    return 0;
}

int StoreObjectFile(CObject* pObject, LPCSTR lpszPath)
{
    // An object that throws halfway through Serialize leaves nothing on disk, because only memory
    // has been written so far.
    CMemFile memory;
    try {
        CArchive ar(&memory, CArchive::store, 4096);
        SerialFileHeader header;
        header.Serialize(ar);
        pObject->Serialize(ar);
        // Closing flushes the archive's buffer into the memory file, so it must come before the
        // buffer and length are taken.
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return 0;
    } catch (...) {
        return 0;
    }
    return WriteFileAside(lpszPath, memory.GetBuffer(), static_cast<size_t>(memory.GetLength())) ? 1 : 0;
}

CString AsideName(LPCSTR lpszPath) { return CString(lpszPath) + ".bad"; }

}  // namespace

bool SetObjectFileAside(LPCSTR lpszPath)
{
    return ::MoveFileExA(lpszPath, AsideName(lpszPath), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool CopyObjectFileAside(LPCSTR lpszPath) { return ::CopyFileA(lpszPath, AsideName(lpszPath), FALSE) != FALSE; }

int SaveLoadObjectFile(CObject* pObject, LPCSTR lpszPath, BOOL bLoad)
{
    if (pObject == nullptr || lpszPath == nullptr || *lpszPath == '\0')
        return 0;
    return bLoad ? LoadObjectFile(pObject, lpszPath) : StoreObjectFile(pObject, lpszPath);
}

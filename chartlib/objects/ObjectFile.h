// Object files: a serialisable object kept in a file of its own behind a SerialFileHeader.
#pragma once
#include <windows.h>

class CObject;

// Loading (bLoad non-zero) reads the object from the file; a file that cannot be read whole
// is set aside as "<file>.bad" (replacing an older one) and the result is 0. Saving writes
// the object beside the file and replaces the file only once the new one is complete; a
// failed save leaves the old file whole. 1 on success, else 0.
int SaveLoadObjectFile(CObject* pObject, LPCSTR lpszPath, BOOL bLoad);

// Moves an unreadable file aside to "<file>.bad", replacing an older one; true when moved.
bool SetObjectFileAside(LPCSTR lpszPath);
// Copies a file to "<file>.bad" and keeps the original in place; true when copied.
bool CopyObjectFileAside(LPCSTR lpszPath);

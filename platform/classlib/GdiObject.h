// CGdiObject: owner of one GDI object handle (pen, brush, font, bitmap, palette, region).
#pragma once
#include <windows.h>
#include "platform/classlib/Object.h"

class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // Takes over a handle; FALSE when this object already holds one or the handle is null.
    BOOL Attach(HGDIOBJ hObject);
    // Gives the handle up without deleting it.
    HGDIOBJ Detach();
    // Deletes the held handle; FALSE when there is none.
    BOOL DeleteObject();

    // The object's description (LOGPEN, LOGBRUSH, LOGFONTA, BITMAP, ...): bytes written.
    int GetObject(int nCount, LPVOID lpObject) const;
    UINT GetObjectType() const;
    // Holds a stock object; stock objects are never deleted.
    BOOL CreateStockObject(int nIndex);
    BOOL UnrealizeObject();

    HGDIOBJ m_hObject = nullptr;

protected:
    // Replaces the held handle with a new one (the old one deleted); FALSE for null.
    BOOL AttachNew(HGDIOBJ hObject);

private:
    bool m_bStock = false;
};

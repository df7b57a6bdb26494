// The interfaces a chart object carries beside its primary operations: it receives answers
// and notices, it has a display name, and drawable objects follow a history replay.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

class CDC;
class CZqView;

class ZqDataReceiver {
public:
    virtual ~ZqDataReceiver() = default;
    // The own host, or the main data object's default host.
    virtual CZqView* GetHost() const = 0;
    // Both hand the answer to OnUpdate and return -1.
    virtual int OnUpdateEx(int a, void* pNewData, CZqView* pView, int b) = 0;
    virtual int OnUpdateExAlt(int a, void* pNewData, CZqView* pView, int b) = 0;
    // A server answer (a "VEL Comm Data" notification record).
    virtual int OnUpdate(void* pNewData, CZqView* pView) = 0;
    // A notice that is not an answer.
    virtual int OnNotifyData(WPARAM a, LPARAM b) = 0;
};

class ZqNamed {
public:
    virtual ~ZqNamed() = default;
    // The name formatted from text; null text changes nothing and gives null.
    virtual const CString* SetName(LPCSTR text) = 0;
    virtual CString GetName() const = 0;
};

class ZqReplay {
public:
    virtual ~ZqReplay() = default;
    virtual bool IsInReplay() const = 0;
    virtual int GetReplayLast() const = 0;
    virtual int GetReplayFirst() const = 0;
    virtual void BeginReplay() = 0;
    virtual void EndReplay() = 0;
    virtual void ReplayStep(int position) = 0;
    virtual bool GetBarDate(int a, int b) const = 0;
    // The bar nearest to the date, -1 when the object has none.
    virtual int FindNearestByDate(int date) const = 0;
    virtual void DrawReplay(CDC* pDC, UINT flags) = 0;
};

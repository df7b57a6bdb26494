#include "tickdesk/frame/GradedService.h"
#include "shared/market/SeamRegistry.h"
#include "shared/market/PlainFileName.h"

namespace {
CString& Prefix()
{
    static CString prefix;
    return prefix;
}
}  // namespace

GradedServiceTables& GetGradedServiceTables()
{
    static GradedServiceTables tables;
    return tables;
}

CString GetGradePrefix() { return Prefix(); }
void SetGradePrefix(const CString& prefix) { Prefix() = prefix; }

CString GetLeftPageFileName()
{
    const CString name = Prefix() + "leftinfo.htm";
    return IsPlainFileName(name) ? name : CString();
}

namespace {
InfoServiceUserSource g_userSource = nullptr;
}

ZQ_SEAM(InfoServiceUserSource);
void SetInfoServiceUserSource(InfoServiceUserSource source) { ZQ_SEAM_SET(InfoServiceUserSource, source); g_userSource = source; }
CString GetInfoServiceUserNumber() { return g_userSource != nullptr ? g_userSource() : CString(); }

/*
 * Turns archive cause codes into Chinese message text and raises them as heap-allocated exceptions
 * that carry the cause and the archive's name until GetErrorMessage puts both into one message.
 */
#include "platform/classlib/ArchiveException.h"

IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

LPCSTR CauseText(int cause)
{
    switch (cause) {
    case CArchiveException::none: return "没有错误";
    case CArchiveException::readOnly: return "试图写入正在读取的存档";
    case CArchiveException::endOfFile: return "读取时意外到达文件末尾";
    case CArchiveException::writeOnly: return "试图读取正在写入的存档";
    case CArchiveException::badIndex: return "文件格式无效";
    case CArchiveException::badClass: return "文件中的对象类型不符";
    case CArchiveException::badSchema: return "文件中的对象版本不符";
    // genericException ends here, as does a number outside the enum, so the result is never null.
    default: return "存档读写失败";
    }
}

}  // namespace

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return GiveNamedMessage(m_strFileName, "存档", CauseText(m_cause), lpszError, nMaxError, pnHelpContext);
}

void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

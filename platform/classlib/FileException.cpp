#include "platform/classlib/FileException.h"

IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {

LPCSTR CauseText(int cause)
{
    switch (cause) {
    case CFileException::none: return "没有错误";
    case CFileException::fileNotFound: return "找不到文件";
    case CFileException::badPath: return "路径无效";
    case CFileException::tooManyOpenFiles: return "打开的文件过多";
    case CFileException::accessDenied: return "拒绝访问";
    case CFileException::invalidFile: return "文件句柄无效";
    case CFileException::removeCurrentDir: return "不能删除当前目录";
    case CFileException::directoryFull: return "目录已满";
    case CFileException::badSeek: return "文件定位失败";
    case CFileException::hardIO: return "硬件读写错误";
    case CFileException::sharingViolation: return "共享冲突";
    case CFileException::lockViolation: return "锁定冲突";
    case CFileException::diskFull: return "磁盘已满";
    case CFileException::endOfFile: return "已到文件末尾";
    default: return "文件操作失败";
    }
}

}  // namespace

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return GiveNamedMessage(m_strFileName, "文件", CauseText(m_cause), lpszError, nMaxError, pnHelpContext);
}

int CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_CANNOT_MAKE: return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_READY: return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName)
{
    throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

// Installing a financial report data file: its statement records distributed over the
// per-stock files of the FinancialData folder.
#include <cstring>
#include "datastore/DataInstall.h"
#include "datastore/DataProgress.h"
#include "datastore/FinanceStatmentFile.h"
#include "platform/classlib/File.h"
#include "platform/classlib/FileException.h"
#include "shared/market/FolderTree.h"

namespace {

constexpr int32_t kAcceptedType = 20040401;
constexpr int32_t kAcceptedVersion = 2;
constexpr int kDataHeadSize = 16;

}  // namespace

CString InstallFinancialStatements(CString& result, const InstallRequest& request, int32_t* goOn)
{
    CFile data;
    if (!data.Open(request.path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        result = "无法打开指定的文件，请确定文件是否存在或是否有足够的访问权限！";
        return result;
    }
    const UINT message = GetDownloadDataMessage();
    try {
        int32_t head[4] = {};
        const UINT got = data.Read(head, sizeof(head));
        if (got < sizeof(head) || (head[0] != kAcceptedType && head[2] != kAcceptedVersion)) {
            result.Format("试图安装错误类型(或版本)的数据文件,\t\t\t\t\t\t\t\t  失败!\r\n文件类型:%d 版本:%d", head[0], head[2]);
            return result;
        }
        const ULONGLONG length = data.GetLength();
        const ULONGLONG available = length - kDataHeadSize;
        if (available <= static_cast<ULONGLONG>(kStatementSize - 1)) {
            result = "试图安装没有数据的文件,失败!";
            return result;
        }
        const CString folder = GetStatementFilePath(nullptr);
        DeleteFolderTree(folder);
        WriteNewestStatementDate(0);
        const ULONGLONG records = available / kStatementSize;
        const ULONGLONG total = records * kStatementSize;
        const int32_t totalValue = static_cast<int32_t>(total > 0x7FFFFFFF ? 0x7FFFFFFF : total);
        CFinanceStatmentFile files;
        for (ULONGLONG o = 0; o < total; o += kStatementSize) {
            SendDataProgress(request.window, message, kProgressStep, totalValue, static_cast<int32_t>(o), request.path);
            if (!GoOn(goOn)) {
                if (o > 0)
                    result.Format("被用户强制终止,但已成功安装了%d个数据,请到%s查看安装结果\r\n\r\n",
                                  static_cast<int>(o / kStatementSize), static_cast<LPCSTR>(folder));
                else
                    result = "被用户强制终止, 没有安装任何数据!";
                files.CloseAll();
                return result;
            }
            StatementRecord record;
            if (data.Read(&record, sizeof(record)) != sizeof(record))
                break;
            files.InsertStatements(&record, 1);
        }
        files.CloseAll();
        result.Format("成功安装了%d个数据,请到%s查看安装结果", static_cast<int>(records), static_cast<LPCSTR>(folder));
        data.Close();
        SendDataProgress(request.window, message, kProgressStep, totalValue, totalValue, request.path);
    } catch (CException* e) {
        LogStatementException(__LINE__, e);
        e->Delete();
    }
    return result;
}

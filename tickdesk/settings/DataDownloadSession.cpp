#include "tickdesk/settings/DataDownloadSession.h"
#include <cstdio>
#include "shared/market/RunLog.h"
#include "tickdesk/settings/DownloadRequest.h"

namespace {

DownloadStart Refuse(const char* text, DownloadFocus focus, bool box = false)
{
    DownloadStart start;
    start.message = text;
    start.focus = focus;
    start.box = box;
    return start;
}

bool Before(const DownloadDay& a, const DownloadDay& b)
{
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    return a.day < b.day;
}

}  // namespace

DataDownloadSession::DataDownloadSession(uint32_t requester, StockCount stockCount)
    : m_requester(requester), m_stockCount(std::move(stockCount))
{
}

DownloadStart DataDownloadSession::Start(const DownloadChoice& choice, bool confirmed)
{
    if (!choice.hasConnection) return Refuse("没有连接服务器，请关闭重新打开!", DownloadFocus::None);
    if (!choice.connected) return Refuse("没有连接服务器，请重新连接!", DownloadFocus::None);
    if (choice.code < 1) return Refuse("", DownloadFocus::Operation);
    const DownloadOperation* op = FindDownloadOperation(choice.code);
    // The server's own day files and the edits take the server edition's roads.
    if (op == nullptr || (op->operation == kOperationServerFiles && !choice.serverFiles) ||
        op->operation == kOperationEdit)
        return Refuse("", DownloadFocus::Operation);

    DownloadRequestFields fields;
    fields.requester = m_requester;
    fields.operation = op->operation;
    fields.kind = op->kind;
    fields.password = choice.password;
    fields.skipToday = choice.skipToday;
    fields.wantTicks = choice.wantTicks;
    const bool deletion = IsDeleteDownloadCode(choice.code);
    if (deletion || !choice.fillAll) {
        if (Before(choice.last, choice.first)) return Refuse("起始终止日期不对", DownloadFocus::FirstDate, true);
        const bool daily = IsDailyDownloadCode(choice.code);
        fields.first = DownloadDate(choice.first.year, choice.first.month, choice.first.day, daily, false);
        fields.last = DownloadDate(choice.last.year, choice.last.month, choice.last.day, daily, true);
    }
    if (!choice.hasRoot) return Refuse("没有选中要下载的项,同时确认是否连接到服务器!", DownloadFocus::Tree);
    if (choice.checked.empty()) return Refuse("没有选中要下载的项!", DownloadFocus::Tree);
    if (deletion && !confirmed) {
        DownloadStart start;
        start.needsConfirm = true;
        start.message = "您执行了删除服务器数据的操作，确认是否继续?";
        return start;
    }

    m_markets.clear();
    int expected = 0;
    for (const StockKey& key : choice.checked) {
        if (key.code[0] == '\0') {
            m_markets.push_back(key.type);
            expected += m_stockCount ? m_stockCount(key.type) : 0;
        } else {
            ++expected;
        }
    }
    DownloadStart start;
    start.started = true;
    start.packet = BuildDownloadRequest(fields, choice.checked);
    start.expected = expected;
    m_running = true;
    m_operation = op->operation;
    m_done = 0;
    m_expected = expected;
    return start;
}

DownloadStep DataDownloadSession::Stop()
{
    DownloadStep step;
    m_running = false;
    step.line = "用户终止";
    step.lineSet = true;
    step.counterSet = true;
    return step;
}

DownloadStep DataDownloadSession::OnAnswer(const uint8_t* packet, size_t size, const DownloadFiling& filing)
{
    DownloadStep step;
    DownloadAnswer answer;
    CString reason;
    if (!ParseDownloadAnswer(packet, size, &answer, &reason)) {
        // One line per dropped packet; the transfer goes on.
        WriteRunLog(CString("download answer dropped: ") + reason);
        return step;
    }
    switch (answer.kind) {
    case kAnswerNotice:
        step.notice = answer.name;
        step.noticeSet = true;
        return step;
    case kAnswerMarkets:
        step.markets = true;
        step.marketList = answer.markets;
        step.lineSet = true;
        return step;
    case kAnswerBars:
    case kAnswerMergeBars: {
        step.progress = m_done++;
        CString path;
        step.lineSet = true;
        if (FileDownloadAnswer(answer, filing, &path, &reason)) {
            step.line = path;
        } else {
            WriteRunLog(CString("download data not filed: ") + reason);
            step.line = reason;
        }
        step.counter = answer.key.GetCode();
        step.counterSet = true;
        return step;
    }
    case kAnswerDeleted:
        step.progress = m_done++;
        step.line = CString("正在删除： ") + answer.key.GetCode();
        step.lineSet = true;
        return step;
    case kAnswerFile: {
        step.progress = 0;
        CString path;
        step.lineSet = true;
        if (FileDownloadAnswer(answer, filing, &path, &reason)) {
            step.line = answer.name;
        } else {
            WriteRunLog(CString("server file skipped: ") + reason);
            step.line = CString("跳过文件：") + reason;
        }
        return step;
    }
    case kAnswerEnd:
        if (!m_running) return step;
        m_running = false;
        step.ended = true;
        step.line = "顺利完成";
        step.lineSet = true;
        step.counterSet = true;
        step.progress = m_operation == kOperationServerFiles ? 100 : m_expected;
        return step;
    default:
        return step;
    }
}

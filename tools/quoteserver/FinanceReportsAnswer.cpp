#include "tools/quoteserver/FinanceReportsAnswer.h"
#include <cstring>

std::vector<uint8_t> BuildFinanceReportsAnswer(const uint8_t* request, size_t length,
                                               const std::vector<FinanceReportRecord>& reports)
{
    if (request == nullptr || length < 28)
        return {};
    const size_t count = reports.size() > 0x7FFF ? 0x7FFF : reports.size();
    std::vector<uint8_t> answer(kFinanceReportAnswerHead + count * sizeof(FinanceReportRecord));
    std::memcpy(answer.data(), request, kFinanceReportAnswerHead);
    const int16_t n = static_cast<int16_t>(count);
    std::memcpy(&answer[16], &n, 2);
    answer[18] = answer[19] = 0;
    if (count > 0)
        std::memcpy(&answer[kFinanceReportAnswerHead], reports.data(), count * sizeof(FinanceReportRecord));
    return answer;
}

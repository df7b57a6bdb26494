#include "tickdesk/reports/AnalysisFormulaDialog.h"
#include "formulaui/CalcforgeApi.h"
#include "shared/market/FormulaEngineLibrary.h"

void*& ScreeningDialogPointer()
{
    static void* dialog = nullptr;
    return dialog;
}

bool BuildFormulaDialogRequest(int command, OpenExpressRequest* request)
{
    if (request == nullptr)
        return false;
    static const struct {
        int command;
        uint16_t type;
        const char* text;
    } kDialogs[] = {{30074, 0x900, nullptr},
                    {30075, 0x910, nullptr},
                    {30076, 0x920, nullptr},
                    {30077, 0x930, nullptr},
                    {30080, 0x721, "请选择技术指标"},
                    {30081, 0x731, "请选择添加技术指标"}};
    for (const auto& dialog : kDialogs) {
        if (dialog.command != command)
            continue;
        *request = OpenExpressRequest(dialog.type);
        request->text = dialog.text;
        if (dialog.text == nullptr)
            request->argument = &ScreeningDialogPointer();
        return true;
    }
    return false;
}

LRESULT OpenFormulaDialog(int command)
{
    OpenExpressRequest request;
    if (!BuildFormulaDialogRequest(command, &request))
        return 0;
    return GetFormulaEngineLibrary().VelOpenExpress(0, &request);
}

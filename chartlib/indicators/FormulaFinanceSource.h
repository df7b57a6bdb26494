// The formula engine's finance records in this program: copied from the program's own finance
// map (curfinance.fin and the 0x0801 answers), also on the calculation thread.
#pragma once

void InstallFormulaFinanceSource();

// What Calcforge's VelcedifExpress answers; the main program opens the formula manager only
// when it gets this. Both modules include this one definition.
#pragma once
#include <cstdint>

inline constexpr int32_t kFormulaEngineIdentity = 0x43464731;

// The name of the column template a report table starts with and falls back to.
#pragma once

constexpr char kDefaultTemplate[] = "缺省";

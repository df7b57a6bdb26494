#include "shared/market/StockKey.h"
#include "shared/market/FixedText.h"

CString StockKey::GetCode() const
{
    return FixedFieldText(code, sizeof(code));
}

void StockKey::SetCode(const char* text)
{
    SetFixedField(code, sizeof(code), text ? text : "", text ? std::strlen(text) : 0);
}

CString GetStockCodeText(const StockKey* key)
{
    return key ? key->GetCode() : CString();
}

int GetStockCodeLength(const StockKey* key)
{
    if (!key)
        return 0;
    const void* zero = std::memchr(key->code, 0, sizeof(key->code));
    return zero ? static_cast<int>(static_cast<const char*>(zero) - key->code) : 6;
}

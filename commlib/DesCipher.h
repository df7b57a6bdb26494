// Single DES (FIPS 46) on one 64-bit block. The key's parity bits are ignored.
#pragma once
#include <cstdint>

void DesEncryptBlock(const uint8_t key[8], const uint8_t in[8], uint8_t out[8]);
void DesDecryptBlock(const uint8_t key[8], const uint8_t in[8], uint8_t out[8]);

// The password proof of the login request: 32 upper-case hexadecimal characters made by three
// DES decryptions keyed from the proof text and the password.
#pragma once
#include <string>

std::string MakeLoginProof(const std::string& password, const std::string& proofText);

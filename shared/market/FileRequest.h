// The file request (0x0505) that asks a server for one synchronised file by name.
#pragma once
#include <cstdint>

constexpr uint16_t kFileRequestType = 0x0505;
constexpr int kFileRequestLength = 436;

// A new 436-byte request for the file name of the path (the folder part is not sent); null
// for an empty name. Unless noStamp is set, the download stamp recorded for the file (in
// the path's folder, the Setting folder for a bare name) goes to offsets 20 to 35 and the
// int32 at 32 becomes 1, also when no stamp is recorded (20 to 31 then stay zero); a forced
// request (noStamp) leaves 20 to 35 zero. A non-zero stamp override then replaces the int32
// at offset 20.
uint8_t* BuildFileRequest(const char* path, uint8_t sequence, int16_t* length, bool noStamp, int32_t stampOverride);
// The same with the stamp wanted.
uint8_t* BuildFileRequest(const char* path, uint8_t sequence, int16_t* length, int32_t stampOverride);

/* A stand-in for the main program in the update tests: appends the path it runs from and
   its command line to started.txt beside it. Given "hold MS", it first stays alive for MS
   milliseconds and then records in held.txt what A.DLL beside it holds at that moment. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void Folder(char* out, DWORD size)
{
    DWORD n = GetModuleFileNameA(NULL, out, size);
    while (n > 0 && out[n - 1] != '\\')
        --n;
    out[n] = 0;
}

static void AppendLine(const char* file, const char* a, const char* b)
{
    FILE* f = fopen(file, "ab");
    if (!f)
        return;
    fprintf(f, "%s|%s\n", a, b);
    fclose(f);
}

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmd, int show)
{
    char folder[2048], self[2048], file[2300];
    (void)inst; (void)prev; (void)show;
    Folder(folder, sizeof folder);
    GetModuleFileNameA(NULL, self, sizeof self);
    snprintf(file, sizeof file, "%sstarted.txt", folder);
    AppendLine(file, self, cmd ? cmd : "");
    if (cmd && strncmp(cmd, "hold ", 5) == 0) {
        char dll[2300], text[256] = {0};
        FILE* f;
        Sleep((DWORD)atoi(cmd + 5));
        snprintf(dll, sizeof dll, "%sA.DLL", folder);
        f = fopen(dll, "rb");
        if (f) {
            size_t n = fread(text, 1, sizeof text - 1, f);
            text[n] = 0;
            fclose(f);
        }
        snprintf(file, sizeof file, "%sheld.txt", folder);
        AppendLine(file, text, "");
    }
    return 0;
}

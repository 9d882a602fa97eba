/* A program importing two Windows 8 functions, one the headers guard
   (CreateFile2) and one they do not (GetSystemTimePreciseAsFileTime), beside
   older ones: scripts/check-win-imports must name both for Windows 7. */
#include <windows.h>

int main(void) {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  HANDLE file = CreateFile2(L"NUL", GENERIC_READ, 0, OPEN_EXISTING, NULL);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return (int)(GetTickCount64() & 1) + (int)(now.dwLowDateTime & 1);
}

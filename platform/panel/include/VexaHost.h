// Functions that the panel run time exports to its drivers.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The host's base directory as narrow text (which 0: the run time's own).
const char* Vexa_GetDirectory(int which);

// A millisecond counter.
unsigned int Vexa_GetTickCount(void);

// Waits ms milliseconds (alertable: unused by this host, pass 0).
void Vexa_Sleep(unsigned int ms, int alertable);

// Writes one log line. level, function, source file and line tell where it
// comes from; kind is 3 for success and trace lines, 1 for errors; device is
// the device's name. The result is not meaningful.
int logger_printf(int level, const char* function, const char* source, int line, int reserved, int kind,
                  const char* device, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 8, 9)))
#endif
    ;

#ifdef __cplusplus
}
#endif

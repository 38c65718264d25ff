/* Linked into the ARM drivers only (run/CMakeLists.txt). The panels run C
   libraries as old as glibc 2.17; the cross toolchain's glibc has moved or
   re-versioned some functions since, and the static C++ runtime inside the
   driver refers to a few newer ones. Each function below is defined here, so
   that every reference in the driver (its own code and the static libstdc++)
   binds to it at link time; it forwards to the version every panel's glibc
   has (bound with .symver) or does the job itself. The export map keeps these
   definitions local: the host's own C library functions are untouched.
   tools/check-binaries.sh fails the build's test run if anything newer than
   GLIBC_2.17 is still needed. */
#define _GNU_SOURCE
#define _LARGEFILE64_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#define VARNEL_FLOOR_LOCAL __attribute__((visibility("hidden")))

/* The old versions, under names of our own. */
#define VARNEL_BIND_OLD(local, versioned) __asm__(".symver " #local "," versioned)

/* ---- the dynamic loader: in libdl before glibc 2.34 (the driver keeps
   libdl.so.2 as a needed library so that old panels find them there) */
extern void* varnel_old_dlopen(const char* file, int mode);
extern void* varnel_old_dlsym(void* handle, const char* name);
extern int varnel_old_dlclose(void* handle);
extern char* varnel_old_dlerror(void);
VARNEL_BIND_OLD(varnel_old_dlopen, "dlopen@GLIBC_2.4");
VARNEL_BIND_OLD(varnel_old_dlsym, "dlsym@GLIBC_2.4");
VARNEL_BIND_OLD(varnel_old_dlclose, "dlclose@GLIBC_2.4");
VARNEL_BIND_OLD(varnel_old_dlerror, "dlerror@GLIBC_2.4");

VARNEL_FLOOR_LOCAL void* dlopen(const char* file, int mode)
{
    return varnel_old_dlopen(file, mode);
}
VARNEL_FLOOR_LOCAL void* dlsym(void* handle, const char* name)
{
    return varnel_old_dlsym(handle, name);
}
VARNEL_FLOOR_LOCAL int dlclose(void* handle)
{
    return varnel_old_dlclose(handle);
}
VARNEL_FLOOR_LOCAL char* dlerror(void)
{
    return varnel_old_dlerror();
}

/* ---- threads: in libpthread before glibc 2.34 */
extern int varnel_old_pthread_once(pthread_once_t* once, void (*init)(void));
VARNEL_BIND_OLD(varnel_old_pthread_once, "pthread_once@GLIBC_2.4");

VARNEL_FLOOR_LOCAL int pthread_once(pthread_once_t* once, void (*init)(void))
{
    return varnel_old_pthread_once(once, init);
}

/* ---- file status: before glibc 2.33 stat and fstat were wrappers of
   __xstat64 and __fxstat64 (version 3 is the ARM layout of struct stat64) */
enum {
    VARNEL_STAT_VER_LINUX = 3
};
extern int varnel_old_xstat64(int ver, const char* path, struct stat64* buf);
extern int varnel_old_fxstat64(int ver, int fd, struct stat64* buf);
VARNEL_BIND_OLD(varnel_old_xstat64, "__xstat64@GLIBC_2.4");
VARNEL_BIND_OLD(varnel_old_fxstat64, "__fxstat64@GLIBC_2.4");

VARNEL_FLOOR_LOCAL int stat64(const char* path, struct stat64* buf)
{
    return varnel_old_xstat64(VARNEL_STAT_VER_LINUX, path, buf);
}
VARNEL_FLOOR_LOCAL int fstat64(int fd, struct stat64* buf)
{
    return varnel_old_fxstat64(VARNEL_STAT_VER_LINUX, fd, buf);
}

/* ---- the C++ runtime's single-thread shortcut (glibc 2.32): answering "maybe
   several threads" always is the safe side (atomic reference counts). */
VARNEL_FLOOR_LOCAL char __libc_single_threaded = 0;

/* ---- random bytes for std::random_device (getentropy 2.25, arc4random
   2.36): the kernel's getrandom, or /dev/urandom on kernels before 3.17. */
static int varnel_read_urandom(unsigned char* out, size_t length)
{
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    size_t done = 0;
    while (done < length) {
        ssize_t n = read(fd, out + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += (size_t)n;
    }
    close(fd);
    return done == length ? 0 : -1;
}

static int varnel_random_bytes(void* buffer, size_t length)
{
    unsigned char* out = (unsigned char*)buffer;
    size_t done = 0;
    while (done < length) {
        long n = syscall(SYS_getrandom, out + done, length - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return varnel_read_urandom(out + done, length - done);
        done += (size_t)n;
    }
    return 0;
}

VARNEL_FLOOR_LOCAL int getentropy(void* buffer, size_t length)
{
    if (length > 256) {
        errno = EIO;
        return -1;
    }
    return varnel_random_bytes(buffer, length) == 0 ? 0 : (errno = EIO, -1);
}

VARNEL_FLOOR_LOCAL uint32_t arc4random(void)
{
    uint32_t value = 0;
    if (varnel_random_bytes(&value, sizeof value) != 0) abort();
    return value;
}

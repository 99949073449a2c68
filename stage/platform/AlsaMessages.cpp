#include "stage/platform/AlsaMessages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "stage/platform/Log.h"

namespace stage {
namespace {

// ALSA's error handler type and its setter, as asoundlib declares them.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

__attribute__((format(printf, 5, 6))) void logAlsaLine(const char* file, int line, const char* function, int,
                                                       const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    logPrint(LogPriority::Debug, "alsa", "%s:%d:(%s) %s", file, line, function, text);
}

}  // namespace

// The library stays loaded: SDL's audio and the MIDI client open the same one.
void AlsaMessages::sendToDebugLog() {
    void* library = ::dlopen("libasound.so.2", RTLD_LAZY);
    if (!library) return;
    auto setHandler = reinterpret_cast<SetErrorHandler>(::dlsym(library, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(logAlsaLine);
}

}  // namespace stage

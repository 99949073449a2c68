#pragma once
// Logging in logcat's brief form, one line per call: "P/TAG: message".
// Safe to call from any thread; lines never interleave. Lines below the threshold reach
// only a LogCapture, so the console stays quiet unless debug lines are asked for.
#include <cstdarg>

namespace stage {

enum class LogPriority { Verbose, Debug, Info, Warn, Error, Fatal };

// The tag under which the engine and the code it hosts write their debug lines.
inline constexpr const char* kEngineLogTag = "stage";

void logWrite(LogPriority priority, const char* tag, const char* message);
void logPrint(LogPriority priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
void logPrintV(LogPriority priority, const char* tag, const char* format, va_list args);

// The lowest priority written to stderr; Info unless the program asks for more.
void setLogThreshold(LogPriority lowest);

// The engine's debug log call: a debug-priority line under kEngineLogTag.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A warning under kEngineLogTag: something failed or was refused, and the program goes on.
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace stage

/*
 * Holds the one function that makes the process default; setMaker() must run before the first
 * make(), which otherwise logs and aborts the process.
 */
#include "stage/platform/CurrentService.h"

#include <cstdlib>

#include "stage/platform/Log.h"

namespace stage {

namespace {
constinit ProcessDefault::Maker maker = nullptr;
}

void ProcessDefault::setMaker(Maker value) { maker = value; }

void ProcessDefault::make() {
    if (!maker) {
        logPrint(LogPriority::Fatal, kEngineLogTag,
                 "a service was asked for with no stage current and no stage module linked");
        std::abort();
    }
    maker();
}

}  // namespace stage

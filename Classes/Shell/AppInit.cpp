#include "Classes/Shell/AppInit.h"

#include "Classes/Shell/AppShell.h"
#include "Classes/Shell/HostEntries.h"
#include "stage/platform/Log.h"

void glissandoAppInit(JNIEnv* env) {
    stage::logPrint(stage::LogPriority::Debug, "main", "glissandoAppInit");
    HostEntries::registerWith(env);
    // Registers itself as the running application; lives until the process ends.
    new AppShell;
}

// Arbitrary bytes as a layout file: the loader must refuse them or build a tree, and
// never crash, overflow, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "stage/core/AutoreleasePool.h"
#include "stage/platform/LogCapture.h"
#include "stage/ui/LayoutLoader.h"

// fontconfig keeps its configuration for the life of the process on purpose.
extern "C" const char* __lsan_default_suppressions()  // NOLINT(bugprone-reserved-identifier): LeakSanitizer's hook
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Refusals are the expected outcome: keep their lines off the terminal.
    static stage::LogCapture quiet(true);
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    stage::LayoutLoader::loadLayoutFromBytes(bytes, "fuzz.csb");
    stage::AutoreleasePool::getInstance().drain();
    quiet.clear();
    return 0;
}

// fontconfig keeps its configuration until FcFini, which the engine's font library,
// alive to the end of the process, never calls: the leak checker would blame every test
// that builds a label.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

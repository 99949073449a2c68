// fontconfig loses a few blocks while it parses its configuration, once per process;
// without this, the leak check of sanitizer builds fails every binary that draws a label.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

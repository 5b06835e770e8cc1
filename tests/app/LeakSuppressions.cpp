// Fontconfig keeps its caches until the process ends; the leak checker of
// sanitizer builds is told so. Unused in other builds.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

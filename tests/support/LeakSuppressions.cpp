// Leaks that system libraries keep for the life of the process (font and D-Bus caches) are
// not ours; everything else the leak checker finds fails the test run.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libdbus-1\n"
         "leak:libglib-2.0\n"
         "leak:libX11\n"
         "leak:libxcb\n";
}

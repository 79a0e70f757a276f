// What ThreadSanitizer is told to leave alone in the thread tests.
//
// cairo and pixman are not built with the sanitizer: their own free lists
// and caches, handed between threads with atomics the sanitizer cannot see,
// look like races through the memory functions it intercepts. Drawing
// threads never share a cairo object (each band has its own surface and
// context over rows of its own), so reports from inside those two libraries
// are not ours; races in our code around them are still reported.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libcairo.so.2\n"
           "called_from_lib:libpixman-1.so.0\n";
}

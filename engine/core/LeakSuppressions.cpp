// The leak checker of a sanitizer build asks every program for its suppressions when it starts:
// the reviewed list in scripts/lsan.supp, built in, so every run of a program is
// judged the same way without an environment variable. Other builds leave the hook out.
#if defined(KEYHOLE_LEAK_SUPPRESSIONS)
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return
#include "keyhole_lsan_suppressions.inc"
        ;
}
#endif

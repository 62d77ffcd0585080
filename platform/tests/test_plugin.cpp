// A library for the library-loading tests: one entry point with a known answer.
#if defined(_WIN32)
#  define KALIO_TEST_EXPORT extern "C" __declspec(dllexport)
#else
#  define KALIO_TEST_EXPORT extern "C" __attribute__((visibility("default")))
#endif

KALIO_TEST_EXPORT int KalioTestPluginAnswer() { return 42; }

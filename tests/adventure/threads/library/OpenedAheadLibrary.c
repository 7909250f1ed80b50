/* A library that only the tests open: the process holds no reference of
   its own to it, so it leaves memory when its last holder closes it, and
   a test can see who keeps it loaded. */
__attribute__((visibility("default"))) int OpenedAheadAnswer(void) { return 42; }

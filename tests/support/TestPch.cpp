// The holder of the test executables' shared precompiled GoogleTest headers:
// it is built only for them.
int main() { return 0; }

// The smallest C++ program, for the peak memory that any process of this toolchain has.
int main() { return 0; }

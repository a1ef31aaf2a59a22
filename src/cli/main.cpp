#include <cstdio>
int main() { std::puts("kestrova-ctl"); return 0; }

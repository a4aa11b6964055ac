#include <cstdio>

int main() {
  std::fprintf(stderr, "vantorra: the engine is not wired yet\n");
  return 1;
}

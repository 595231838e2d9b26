#include <cstdio>

int main() {
    std::puts("Streakline");
    return 0;
}

#include <cstdio>

int main()
{
    std::puts("quorvix: headless host");
    return 0;
}

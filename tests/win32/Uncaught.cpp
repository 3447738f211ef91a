// A program of the platform part (linked as the program is, so with the
// part's terminate handler) whose exception nothing catches.

#include <stdexcept>

int main() { throw std::runtime_error("the layout is gone"); }

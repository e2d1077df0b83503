// The renderer's counted sequences and cursor moves, shared by its files;
// cheapestMove itself is public (renderer.hpp).
#pragma once

#include <cstddef>
#include <string>

#include "legwise/vt/renderer.hpp"

namespace legwise {

void appendNumber(std::string& out, int n);
// "ESC [ n X" for a count: the count is left out where it is 1.
std::size_t countedLength(int n);
void appendCounted(std::string& out, int n, char final);

}  // namespace legwise

/*
 * Keeps the load count in one file-level integer that starts at zero.
 */
#include "core/money/library_generation.h"

namespace {
int generation = 0;
} // namespace

int libraryGeneration() {
    return generation;
}

void bumpLibraryGeneration() {
    ++generation;
}

#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// Helpers shared by the fuzz targets.

// A path in this process's scratch folder (in memory under /dev/shm when
// possible), removed when the fuzzer exits.
QString scratchPath(const QString& name);
// Replaces the file's content with the bytes.
void writeScratch(const QString& path, const std::uint8_t* data, std::size_t size);
// Stops the run when a property of the code under test does not hold; the
// fuzzer keeps the input that broke it.
void require(bool condition, const char* what);

#pragma once

// Counts the loads of the unit and currency lists. Calculation formulas
// register every unit and currency under its index in those lists, so a
// formula made before the last load carries stale indexes and is discarded.
int libraryGeneration();
// Called by LoadUnits and LoadCurrencies after they rebuilt their list.
void bumpLibraryGeneration();

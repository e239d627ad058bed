#pragma once

// A date-time value: days since 1899-12-30, the time of day as the fraction.
// Reference dates use only the date part; 0 means "no date".
using TDateTime = double;

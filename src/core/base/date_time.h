#pragma once

// Reference dates and periods are date-time values; the type lives with the
// shared date helpers.
#include "engine/date_time.h"

#pragma once

#include "core/money/exchange_rates.h"

// What the calculation of a document reads besides the document: the
// exchange rates, with the options, clock and fetcher they were made with.
// A document calculates with the program's unless it is given a context of
// its own, as tests do with rates of a fixed day.
struct CalcContext {
    ExchangeRates* rates = nullptr; // the program's (sharedExchangeRates) when null

    ExchangeRates& exchangeRates() const { return rates ? *rates : sharedExchangeRates(); }
};

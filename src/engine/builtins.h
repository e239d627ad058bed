#pragma once

#include "engine/formula_types.h"

// The built-in functions, by family. Each takes the value stack with its
// arguments on top (first argument deepest; a variable-count function finds
// the number of arguments on top) and returns its result cell.

// Variables and sequencing (builtins_variables.cpp).
TCalcItem fnSet(TFormulaCalc& c);
TCalcItem fnVal(TFormulaCalc& c);
TCalcItem fnDefine(TFormulaCalc& c);
TCalcItem fnBlock(TFormulaCalc& c);
TCalcItem fnDefines(TFormulaCalc& c);
TCalcItem fnInc(TFormulaCalc& c);
TCalcItem fnDec(TFormulaCalc& c);
TCalcItem fnExists(TFormulaCalc& c);

// Elementary functions (builtins_math.cpp).
TCalcItem fnSin(TFormulaCalc& c);
TCalcItem fnCos(TFormulaCalc& c);
TCalcItem fnTan(TFormulaCalc& c);
TCalcItem fnLog(TFormulaCalc& c);
TCalcItem fnLg(TFormulaCalc& c);
TCalcItem fnExp(TFormulaCalc& c);
TCalcItem fnSqrt(TFormulaCalc& c);
TCalcItem fnAbs(TFormulaCalc& c);
TCalcItem fnAtan(TFormulaCalc& c);
TCalcItem fnAsin(TFormulaCalc& c);
TCalcItem fnAcos(TFormulaCalc& c);
TCalcItem fnAsinh(TFormulaCalc& c);
TCalcItem fnAcosh(TFormulaCalc& c);
TCalcItem fnAtanh(TFormulaCalc& c);
TCalcItem fnCosh(TFormulaCalc& c);
TCalcItem fnSinh(TFormulaCalc& c);
TCalcItem fnTanh(TFormulaCalc& c);
TCalcItem fnSign(TFormulaCalc& c);

// Integer parts and rounding (builtins_rounding.cpp).
TCalcItem fnInt(TFormulaCalc& c);
TCalcItem fnFrac(TFormulaCalc& c);
TCalcItem fnTrunc(TFormulaCalc& c);
TCalcItem fnRound(TFormulaCalc& c);

// The pseudo-random generator (builtins_random.cpp).
TCalcItem fnRnd(TFormulaCalc& c);
TCalcItem fnRandomize(TFormulaCalc& c);

// Statistics (builtins_statistics.cpp).
TCalcItem fnMax(TFormulaCalc& c);
TCalcItem fnMin(TFormulaCalc& c);
TCalcItem fnAvg(TFormulaCalc& c);
TCalcItem fnStdDev(TFormulaCalc& c);
TCalcItem fnStdDevP(TFormulaCalc& c);
TCalcItem fnSum(TFormulaCalc& c);
TCalcItem fnSumOfSquares(TFormulaCalc& c);
TCalcItem fnCount(TFormulaCalc& c);
TCalcItem fnVariance(TFormulaCalc& c);
TCalcItem fnVarianceP(TFormulaCalc& c);

// Choosing between values (builtins_choice.cpp).
TCalcItem fnIff(TFormulaCalc& c);
TCalcItem fnIffEx(TFormulaCalc& c);

// Texts (builtins_text.cpp).
TCalcItem fnConcat(TFormulaCalc& c);
TCalcItem fnChr(TFormulaCalc& c);
TCalcItem fnLength(TFormulaCalc& c);
TCalcItem fnTrim(TFormulaCalc& c);
TCalcItem fnTrimLeft(TFormulaCalc& c);
TCalcItem fnTrimRight(TFormulaCalc& c);
TCalcItem fnUpperCase(TFormulaCalc& c);
TCalcItem fnLowerCase(TFormulaCalc& c);
TCalcItem fnMidStr(TFormulaCalc& c);
TCalcItem fnLeftStr(TFormulaCalc& c);
TCalcItem fnRightStr(TFormulaCalc& c);
TCalcItem fnPos(TFormulaCalc& c);
TCalcItem fnCode(TFormulaCalc& c);
TCalcItem fnStringOfChar(TFormulaCalc& c);

// Reading texts as numbers (builtins_conversion.cpp).
TCalcItem fnIsNumber(TFormulaCalc& c);
TCalcItem fnHex(TFormulaCalc& c);

// Dates and times as day counts from 1899-12-30 (builtins_date.cpp).
TCalcItem fnDate(TFormulaCalc& c);
TCalcItem fnNow(TFormulaCalc& c);
TCalcItem fnDayOfWeek(TFormulaCalc& c);
TCalcItem fnYear(TFormulaCalc& c);
TCalcItem fnMonth(TFormulaCalc& c);
TCalcItem fnDay(TFormulaCalc& c);
TCalcItem fnHour(TFormulaCalc& c);
TCalcItem fnMinute(TFormulaCalc& c);
TCalcItem fnSecond(TFormulaCalc& c);
TCalcItem fnMillisecond(TFormulaCalc& c);
TCalcItem fnIsLeapYear(TFormulaCalc& c);
TCalcItem fnEncodeDate(TFormulaCalc& c);

// Formatting numbers and dates as text (builtins_format.cpp).
TCalcItem fnFormat(TFormulaCalc& c);
TCalcItem fnFormatF(TFormulaCalc& c);
TCalcItem fnFormatDate(TFormulaCalc& c);

// Asking the user through the host (builtins_dialogs.cpp).
TCalcItem fnInput(TFormulaCalc& c);
TCalcItem fnMsg(TFormulaCalc& c);

// Walks the arguments of a variable-count function with the argument reader
// (last argument first, host ranges expanded) and calls f for each value;
// returns how many values there were. No arguments: f is never called.
int forEachArgument(TFormulaCalc& c, bool wantnumber,
                    const std::function<void(TCalcItem& value)>& f);

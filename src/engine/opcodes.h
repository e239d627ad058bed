#pragma once

// The compiled program is a wide string: each instruction is one opcode unit
// followed by its operands (unit: one code unit; int32: two units, low
// first; double: four units of a little-endian IEEE-754 double; text: an
// int32 length and that many units).
namespace op {
constexpr char16_t Not = 33;
constexpr char16_t And = 38;
constexpr char16_t Mult = 42;
constexpr char16_t Plus = 43;
constexpr char16_t Minus = 45;
constexpr char16_t Divide = 47;
constexpr char16_t Less = 60;
constexpr char16_t Equal = 61;
constexpr char16_t Greater = 62;
constexpr char16_t Concat = 64;
constexpr char16_t IntDiv = 92;
constexpr char16_t Power = 94;
constexpr char16_t Or = 124;
constexpr char16_t TightDivide = 216;
constexpr char16_t Mod = 217;
constexpr char16_t TightMult = 218;
constexpr char16_t Line = 219;       // int32
constexpr char16_t CallSub = 220;    // unit index, unit count
constexpr char16_t PushGlobal = 222; // unit index
constexpr char16_t Like = 223;
constexpr char16_t Stop = 224;
constexpr char16_t BitNot = 225;
constexpr char16_t BitAnd = 226;
constexpr char16_t BitOr = 227;
constexpr char16_t BitXor = 228;
constexpr char16_t ShiftRight = 229;
constexpr char16_t ShiftLeft = 230;
constexpr char16_t PushExtern = 231;  // text
constexpr char16_t ModuleStep = 232;  // unit index
constexpr char16_t ModuleStart = 233; // unit index
constexpr char16_t CallModule = 234;  // unit member, unit module count, unit count
constexpr char16_t PushPercent = 235; // double: a number written with "%"
constexpr char16_t Drop = 241;
constexpr char16_t Jump = 242;        // int32
constexpr char16_t JumpIfZero = 244;  // int32
constexpr char16_t CallBuiltin = 245; // unit index, unit count
constexpr char16_t PushString = 246;  // text
constexpr char16_t Xor = 247;
constexpr char16_t CallUser = 248; // unit index, unit count
constexpr char16_t LessEqual = 249;
constexpr char16_t GreaterEqual = 250;
constexpr char16_t Negate = 251;
constexpr char16_t NotEqual = 252;
constexpr char16_t PushVar = 253;    // unit index
constexpr char16_t PushNumber = 254; // double

// Argument count of a function that takes any number of arguments; the
// count then stands on the value stack.
constexpr char16_t VariableCount = 0xFFFF;
} // namespace op

// Scanner tokens. Operator characters are their own code; operators with an
// opcode of their own use it; identifiers use the opcode they compile to.
namespace tk {
constexpr int None = 0;
constexpr int End = 0x101;
constexpr int Increment = 0x102; // ++
constexpr int Decrement = 0x103; // --
constexpr int Assign = 0x104;    // :=
constexpr int Name = 0x105;      // a bare identifier (raw-identifier scans)
constexpr int KwGlobal = 0x110;
constexpr int KwConst = 0x111;
constexpr int KwSub = 0x112;
constexpr int KwCondition = 0x113;
constexpr int KwLoop = 0x114;
constexpr int KwTill = 0x115;
constexpr int KwSeries = 0x116;
constexpr int KwReturn = 0x117;
constexpr int Number = op::PushNumber;
constexpr int String = op::PushString;
constexpr int Builtin = op::CallBuiltin;
constexpr int UserFunction = op::CallUser;
constexpr int Variable = op::PushVar;
constexpr int GlobalVariable = op::PushGlobal;
constexpr int Subroutine = op::CallSub;
constexpr int Extern = op::PushExtern;
} // namespace tk

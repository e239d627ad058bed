#pragma once

#include <QString>
#include <bitset>
#include <vector>

// A wildcard mask as used by LIKE: "*" any run, "?" any one character,
// "[a-z]" and "[!0-9]" character sets (members up to U+00FF), anything else
// a literal that must match exactly. Matching is case-sensitive.
class TMask {
public:
    // Raises EMaskException for an invalid mask.
    explicit TMask(const QString& mask);
    bool Matches(const QString& text) const;

private:
    enum class StateKind { Literal, AnyChar, Set, End };
    struct State {
        StateKind kind = StateKind::End;
        bool star = false; // preceded by "*"
        char16_t literal = 0;
        bool negate = false;
        std::bitset<256> set;
    };

    bool stateMatches(const State& s, char16_t c) const;
    [[noreturn]] void invalid(int position) const;
    int readSet(int i, State& s) const;

    QString source;
    std::vector<State> states;
};

// Creates a mask, matches the text and frees it.
bool MaskMatches(const QString& text, const QString& mask);

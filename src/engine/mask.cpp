/*
 * Compiles a wildcard mask into a list of states and matches text against it. The constructor
 * turns each "?", set or literal into one State, marking it star when a "*" came before it, and
 * always closes the list with an End state whose star flag records a trailing "*". Matches walks
 * states and text together and keeps one retry point, the last starred state it passed; on a
 * mismatch it goes back there and lets that "*" take more text.
 */
#include "engine/mask.h"

#include "engine/engine_errors.h"

namespace {
// Caps the number of states preceded by "*"; the state that goes over it raises EMaskException.
constexpr int kMaxStarStates = 30;
}

// Positions in the message are 1-based, so callers pass index + 1.
void TMask::invalid(int position) const {
    throw EMaskException(
        QStringLiteral("'%1' is an invalid mask at (%2)").arg(source).arg(position));
}

// Reads a set starting after "[" at index i; returns the index after "]".
int TMask::readSet(int i, State& s) const {
    const int n = int(source.size());
    s.kind = StateKind::Set;
    if (i < n && source[i] == u'!') {
        s.negate = true;
        ++i;
    }
    bool any = false;
    while (true) {
        if (i >= n) invalid(i + 1);
        char16_t c1 = source[i].unicode();
        if (c1 == u']') {
            if (!any) invalid(i + 1);
            return i + 1;
        }
        if (c1 == u'-') invalid(i + 1);
        any = true;
        ++i;
        char16_t c2 = c1;
        if (i < n && source[i] == u'-') {
            ++i;
            if (i >= n) invalid(i + 1);
            c2 = source[i].unicode();
            ++i;
        }
        // Members above U+00FF cannot be held and stand for nothing.
        for (unsigned c = c1; c <= c2 && c < 256; ++c)
            s.set.set(c);
    }
}

TMask::TMask(const QString& mask) : source(mask) {
    const int n = int(mask.size());
    bool star = false;
    int starStates = 0;
    int i = 0;
    while (i < n) {
        char16_t c = mask[i].unicode();
        if (c == u'*') {
            star = true;
            ++i;
            continue;
        }
        if (c == u'?' && star) { // "*?" reads as "*"
            ++i;
            continue;
        }
        State s;
        s.star = star;
        if (star && ++starStates > kMaxStarStates) invalid(i + 1);
        if (c == u'?') {
            s.kind = StateKind::AnyChar;
            ++i;
        } else if (c == u'[') {
            i = readSet(i + 1, s);
        } else {
            s.kind = StateKind::Literal;
            s.literal = c;
            ++i;
        }
        states.push_back(s);
        star = false;
    }
    State end;
    end.star = star;
    states.push_back(end);
}

bool TMask::stateMatches(const State& s, char16_t c) const {
    switch (s.kind) {
    case StateKind::Literal:
        return c == s.literal;
    case StateKind::AnyChar:
        return true;
    case StateKind::Set:
        // A character above U+00FF is never in the set, so it matches only a negated set.
        return (c < 256 && s.set.test(c)) != s.negate;
    case StateKind::End:
        return false;
    }
    return false;
}

bool TMask::Matches(const QString& text) const {
    const int n = int(text.size());
    const char16_t* t = reinterpret_cast<const char16_t*>(text.utf16());
    int si = 0, ti = 0;
    int retryState = -1, retryText = 0;
    while (true) {
        const State& s = states[size_t(si)];
        // An End reached with text left over succeeds only after a trailing "*"; otherwise control
        // falls through to the retry below.
        if (s.kind == StateKind::End) {
            if (s.star || ti == n) return true;
        } else if (s.star) {
            // Finds the first character from ti on that this state accepts; for "a*b" on "axbyb"
            // that is the "b" at index 2. When the End state then sees "yb" left over, the retry
            // resumes the scan at index 3 and finds the "b" at index 4.
            int k = ti;
            while (k < n && !stateMatches(s, t[k]))
                ++k;
            if (k == n) return false; // later starting points cannot do better
            retryState = si;
            retryText = k + 1;
            ti = k + 1;
            ++si;
            continue;
        } else if (ti < n && stateMatches(s, t[ti])) {
            ++ti;
            ++si;
            continue;
        }
        if (retryState < 0) return false;
        si = retryState; // the last "*" takes one more character
        ti = retryText;
    }
}

bool MaskMatches(const QString& text, const QString& mask) {
    return TMask(mask).Matches(text);
}

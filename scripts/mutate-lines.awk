# Makes the small faults for scripts/mutate.
#
# Input: one touched line a record, "path<US>line<US>text" (US = \037).
# Output: one fault a record, "path<US>line<US>kind<US>new text".
#
# Faults are found on a mask of the line in which string and character
# literals and comments are blanked out, so only code is ever changed; the
# change is then made at the same place in the real text.

BEGIN {
    FS = "\037"; OFS = "\037"
    # Operator faults: what is looked for, what it becomes, and the kind.
    n = 0
    op[++n] = " < ";  to[n] = " <= "; kind[n] = "loosen <"
    op[++n] = " < ";  to[n] = " >= "; kind[n] = "flip <"
    op[++n] = " > ";  to[n] = " >= "; kind[n] = "loosen >"
    op[++n] = " > ";  to[n] = " <= "; kind[n] = "flip >"
    op[++n] = " <= "; to[n] = " < ";  kind[n] = "tighten <="
    op[++n] = " <= "; to[n] = " > ";  kind[n] = "flip <="
    op[++n] = " >= "; to[n] = " > ";  kind[n] = "tighten >="
    op[++n] = " >= "; to[n] = " < ";  kind[n] = "flip >="
    op[++n] = " == "; to[n] = " != "; kind[n] = "flip =="
    op[++n] = " != "; to[n] = " == "; kind[n] = "flip !="
    op[++n] = " && "; to[n] = " || "; kind[n] = "&& to ||"
    op[++n] = " || "; to[n] = " && "; kind[n] = "|| to &&"
    op[++n] = " + ";  to[n] = " - ";  kind[n] = "+ to -"
    op[++n] = " - ";  to[n] = " + ";  kind[n] = "- to +"
    op[++n] = " += "; to[n] = " -= "; kind[n] = "+= to -="
    op[++n] = " -= "; to[n] = " += "; kind[n] = "-= to +="
    op[++n] = " & ";  to[n] = " | ";  kind[n] = "mask & to |"
    op[++n] = " | ";  to[n] = " & ";  kind[n] = "mask | to &"
    op[++n] = " &= "; to[n] = " |= "; kind[n] = "mask &= to |="
    op[++n] = " |= "; to[n] = " &= "; kind[n] = "mask |= to &="
    op[++n] = " << "; to[n] = " >> "; kind[n] = "shift << to >>"
    op[++n] = " >> "; to[n] = " << "; kind[n] = "shift >> to <<"
    op[++n] = "std::min("; to[n] = "std::max("; kind[n] = "min to max"
    op[++n] = "std::max("; to[n] = "std::min("; kind[n] = "max to min"
    op[++n] = ".size()"; to[n] = ".size() - 1"; kind[n] = "size one short"
    ops = n
    ident = "[A-Za-z_][A-Za-z0-9_]*"
    simple = "[A-Za-z0-9_][A-Za-z0-9_.:]*(->[A-Za-z0-9_.:]+)*"
}

function isword(c) { return c ~ /[A-Za-z0-9_]/ }

# The line with literals and comments blanked out (as "`", which C++ never uses).
function mask(s,    out, i, c, nx, state, prev) {
    out = ""; state = ""
    for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1); nx = substr(s, i + 1, 1)
        if (state == "") {
            if (c == "/" && nx == "/") { while (i <= length(s)) { out = out "`"; i++ } break }
            if (c == "/" && nx == "*") { state = "*"; out = out "``"; i++; continue }
            if (c == "\"") { state = "\""; out = out "`"; continue }
            # A quote after a digit or letter is a digit separator or part of a prefix.
            if (c == "'" && !isword(prev)) { state = "'"; out = out "`"; continue }
            out = out c; prev = c
        } else if (state == "*") {
            if (c == "*" && nx == "/") { state = ""; out = out "``"; i++; continue }
            out = out "`"
        } else {
            if (c == "\\") { out = out "``"; i++; continue }
            if (c == state) state = ""
            out = out "`"
        }
    }
    return out
}

function emit(path, line, k, text) { print path, line, k, text }

# Replaces length len at position p of s with r.
function splice(s, p, len, r) { return substr(s, 1, p - 1) r substr(s, p + len) }

# Index of the parenthesis closing the one at position p of m, or 0.
function closing(m, p,    depth, i, c) {
    depth = 0
    for (i = p; i <= length(m); i++) {
        c = substr(m, i, 1)
        if (c == "(") depth++
        else if (c == ")") { depth--; if (depth == 0) return i }
    }
    return 0
}

function hexdigit(d) { return index("0123456789abcdef", tolower(d)) - 1 }
function hexchar(v, upper,    c) { c = substr("0123456789abcdef", v + 1, 1); return upper ? toupper(c) : c }

{
    path = $1; line = $2; text = $3
    t = text; sub(/^[ \t]+/, "", t)
    # Comments, preprocessor lines and blank lines hold nothing to fault.
    if (t == "" || t ~ /^(\/\/|\/\*|\*|#)/) next
    m = mask(text)

    # Operators.
    for (k = 1; k <= ops; k++) {
        from = 1
        while ((p = index(substr(m, from), op[k])) > 0) {
            p += from - 1
            ok = 1
            # A word operator must not sit inside a longer name.
            if (op[k] ~ /^std::|^\./ && p > 1 && isword(substr(m, p - 1, 1)) && op[k] !~ /^\./) ok = 0
            if (ok) emit(path, line, kind[k], splice(text, p, length(op[k]), to[k]))
            from = p + 1
        }
    }

    # true and false, and a dropped negation or complement.
    for (from = 1; match(substr(m, from), /[A-Za-z_][A-Za-z0-9_]*/); from += RSTART + RLENGTH - 1) {
        p = from + RSTART - 1; w = substr(m, p, RLENGTH)
        if (w == "true") emit(path, line, "true to false", splice(text, p, 4, "false"))
        if (w == "false") emit(path, line, "false to true", splice(text, p, 5, "true"))
    }
    for (p = 1; p <= length(m); p++) {
        c = substr(m, p, 1)
        if (c == "!" && substr(m, p + 1, 1) != "=") emit(path, line, "drop !", splice(text, p, 1, ""))
        if (c == "~" && substr(m, p + 1, 1) ~ /[A-Za-z0-9_(]/ && !isword(substr(m, p - 1, 1)))
            emit(path, line, "drop ~", splice(text, p, 1, ""))
    }

    # Integer constants one up and one down; a hexadecimal mask changed at
    # its lowest and at its highest digit.
    for (from = 1; match(substr(m, from), /[0-9][0-9A-Fa-fxX']*[uUlL]*/); from += RSTART + RLENGTH - 1) {
        p = from + RSTART - 1; len = RLENGTH; num = substr(m, p, len)
        before = p > 1 ? substr(m, p - 1, 1) : ""
        after = substr(m, p + len, 1)
        if (isword(before) || before == "." || after == "." || after == "`") continue
        core = num; sub(/[uUlL]+$/, "", core); suffix = substr(num, length(core) + 1)
        if (core ~ /^0[xX][0-9A-Fa-f]+$/) {
            digits = substr(core, 3); up = digits ~ /[A-F]/
            last = hexdigit(substr(digits, length(digits), 1))
            flip = last % 2 == 0 ? last + 1 : last - 1
            emit(path, line, "mask low bit", splice(text, p, len, substr(core, 1, length(core) - 1) hexchar(flip, up) suffix))
            if (length(digits) > 1) {
                first = hexdigit(substr(digits, 1, 1))
                nf = first < 15 ? first + 1 : first - 1
                emit(path, line, "mask high digit", splice(text, p, len, "0x" hexchar(nf, up) substr(digits, 2) suffix))
            }
            continue
        }
        if (core !~ /^[0-9]+$/ || (core ~ /^0[0-9]/)) continue
        v = core + 0
        emit(path, line, "constant +1", splice(text, p, len, sprintf("%.0f", v + 1) suffix))
        if (v > 0) emit(path, line, "constant -1", splice(text, p, len, sprintf("%.0f", v - 1) suffix))
    }

    # A check that never holds and one that always holds.
    for (from = 1; (q = index(substr(m, from), "if (")) > 0; from = p + 1) {
        p = from + q - 1
        if (p > 1 && isword(substr(m, p - 1, 1))) continue
        e = closing(m, p + 3)
        if (e == 0) continue
        cond = substr(text, p + 4, e - p - 4)
        emit(path, line, "drop check (never)", substr(text, 1, p + 3) "false && (" cond "))" substr(text, e + 1))
        emit(path, line, "drop check (always)", substr(text, 1, p + 3) "true || (" cond "))" substr(text, e + 1))
    }

    # Two plain arguments swapped.
    for (from = 1; match(substr(m, from), "\\(" simple ", " simple "\\)"); from = p + 1) {
        p = from + RSTART - 1; inner = substr(text, p + 1, RLENGTH - 2)
        split(inner, a, ", ")
        if (a[1] != a[2]) emit(path, line, "swap arguments", splice(text, p + 1, RLENGTH - 2, a[2] ", " a[1]))
    }

    # A dropped statement: a call, an assignment, an early return, a break
    # or continue. Declarations are left alone (dropping them cannot compile).
    code = m; sub(/^[ \t]+/, "", code); sub(/[ \t`]+$/, "", code)
    if (code ~ /;$/ && code !~ /^}/ && code !~ /[{]/) {
        indent = text; sub(/[^ \t].*$/, "", indent)
        if (code ~ /^(return|break;|continue;)/) {
            emit(path, line, "drop " (code ~ /^return/ ? "return" : substr(code, 1, length(code) - 1)), indent ";")
        } else if (code !~ /^(if|for|while|switch|case|else|do|delete|throw|using|typedef|namespace|template|static_assert)[^A-Za-z0-9_]/) {
            head = code
            cut = match(head, /\(| = | [-+*\/|&^]?= |\+\+|--/)
            if (cut > 0) {
                head = substr(head, 1, cut - 1)
                depth = gsub(/\(/, "(", code) - gsub(/\)/, ")", code)
                gsub(/->/, ".", head)
                if (head !~ /[ <>]/ && depth == 0) emit(path, line, "drop statement", indent ";")
            }
        }
    }
}

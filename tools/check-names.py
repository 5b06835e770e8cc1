#!/usr/bin/env python3
"""Checks two naming rules over C++ sources without compiling them:

- a parameter name is camelCase (`tabIndex`, `s`): a lower-case letter, then letters and digits;
- an interface is named `I...`: a class or struct without data members that has a pure virtual
  function, or that has no base class and a virtual function besides its destructor (an observer
  whose functions do nothing by default).

It reads the sources token by token and relies on their clang-format layout to tell a declaration
from an expression (`T* p`, `T& r`, `a<b> c` against `a * b`, `a & b`, `a > b`). The full check is
clang-tidy's readability-identifier-naming with the repository's .clang-tidy (tools/fix-names.sh);
this one is fast enough to run on every landing.

Usage: check-names.py [--parameters] FILE...   (prints each breach as FILE:LINE: ... and exits 1
when there is one; --parameters checks the parameter rule only)
"""
import re
import sys

KEYWORDS = {
    "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "char8_t",
    "char16_t", "char32_t", "class", "co_await", "co_return", "co_yield", "concept", "const",
    "consteval", "constexpr", "constinit", "const_cast", "continue", "decltype", "default", "delete",
    "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "final",
    "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
    "noexcept", "not", "nullptr", "operator", "or", "override", "private", "protected", "public",
    "register", "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw",
    "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void",
    "volatile", "wchar_t", "while",
}
# A parenthesis after these never opens a parameter list.
NOT_A_LIST = {
    "if", "while", "for", "switch", "return", "sizeof", "alignof", "alignas", "decltype", "noexcept",
    "static_assert", "catch", "throw", "typeid", "co_await", "co_return", "co_yield", "new", "delete",
    "requires", "explicit", "asm", "and", "or", "not",
}
# Tokens that may stand between a parameter's type and its name (written without a space before).
DECLARATOR = {"*", "&", "&&", ">", ">>", "..."}

TOKEN = re.compile(
    r"""(?P<ws>\s+)
      | (?P<comment>//[^\n]*|/\*.*?\*/)
      | (?P<raw>R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
      | (?P<str>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
      | (?P<chr>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')
      | (?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)
      | (?P<ident>[A-Za-z_]\w*)
      | (?P<punct>::|->\*?|\.\.\.|<<=|>>=|<=>|&&|\|\||==|!=|<=|>=|\+\+|--|<<|>>|[-+*/%^&|]=|[^\s\w])
    """,
    re.S | re.X,
)


class Tok:
    __slots__ = ("text", "kind", "line", "space")

    def __init__(self, text, kind, line, space):
        self.text, self.kind, self.line, self.space = text, kind, line, space


def tokens(source):
    """The tokens of a source, without comments and preprocessor lines; `space` tells whether
    white space (or a comment) came right before the token."""
    # Preprocessor lines (with their continuations) become blank lines.
    source = re.sub(r"(?m)^[ \t]*#(?:[^\n\\]|\\.)*(?:\\\n(?:[^\n\\]|\\.)*)*$",
                    lambda m: "\n" * m.group(0).count("\n"), source)
    out, line, space, pos = [], 1, True, 0
    while pos < len(source):
        m = TOKEN.match(source, pos)
        if not m:  # a stray character (a backslash): skip it
            pos += 1
            continue
        kind = m.lastgroup if m.lastgroup != "delim" else "raw"
        text = m.group(0)
        if kind in ("ws", "comment"):
            space = True
        else:
            out.append(Tok(text, kind, line, space))
            space = False
        line += text.count("\n")
        pos = m.end()
    return out


def matching(toks, i, open_, close):
    depth = 0
    for j in range(i, len(toks)):
        if toks[j].text == open_:
            depth += 1
        elif toks[j].text == close:
            depth -= 1
            if depth == 0:
                return j
    return len(toks) - 1


def split_top(toks, lo, hi, sep):
    """Index ranges [a, b) of toks[lo:hi] split at sep outside (), [], {} and <...> of types."""
    parts, depth, angle, start = [], 0, 0, lo
    for j in range(lo, hi):
        t = toks[j].text
        if t in "([{":
            depth += 1
        elif t in ")]}":
            depth -= 1
        elif depth == 0 and t == "<" and not toks[j].space:
            angle += 1
        elif depth == 0 and t in (">", ">>") and angle and not toks[j].space:
            angle = max(0, angle - len(t))
        elif depth == 0 and angle == 0 and t == sep:
            parts.append((start, j))
            start = j + 1
    parts.append((start, hi))
    return parts


def parameter_name(toks, a, b):
    """The index of the name token a declaration `type name [= default]` in toks[a:b] declares, or
    None when the range is not shaped like a parameter declaration (an expression, a type alone)."""
    for lo, hi in split_top(toks, a, b, "=")[:1]:
        # int values[] / char buf[8]
        while hi - lo >= 2 and toks[hi - 1].text == "]":
            k = hi - 1
            while k > lo and toks[k].text != "[":
                k -= 1
            hi = k
        if hi - lo < 2:
            return None
        name, before = toks[hi - 1], toks[hi - 2]
        if name.kind != "ident" or name.text in KEYWORDS:
            return None
        if before.kind == "ident":
            if before.text in NOT_A_LIST or before.text in ("operator", "return", "case", "goto"):
                return None
        elif not (before.text in DECLARATOR and not before.space and name.space):
            return None
        # The type part must be made of type-like tokens.
        for t in toks[lo:hi - 1]:
            if t.kind not in ("ident", "punct", "num") or t.text in ("=", ";", "{", "}", "?", "!", "+", "-",
                                                                      "/", "%", "|", "||", "^", "~", ".",
                                                                      "->", "==", "!=", "<<", "<=", ">="):
                return None
            if t.kind == "ident" and t.text in NOT_A_LIST:
                return None
        return hi - 1
    return None


def declaration_end(toks, close):
    """The last token of the function whose parameter list ends at close: its body's closing
    brace, or close itself for a declaration without a body."""
    k = close + 1
    while k < len(toks) and toks[k].text not in ("{", ";", ",", ")", ">", "=", ":"):
        k += 1
    if k < len(toks) and toks[k].text == ":":  # a constructor's initialisers
        while k < len(toks) and toks[k].text != ";":
            if toks[k].text in ("(", "{") and toks[k - 1].kind == "ident" and toks[k - 1].text != "noexcept":
                k = matching(toks, k, toks[k].text, ")" if toks[k].text == "(" else "}") + 1
                continue
            if toks[k].text == "{":
                break
            k += 1
    if k < len(toks) and toks[k].text == "{":
        return matching(toks, k, "{", "}")
    return close


def parameter_lists(toks):
    """(first, last, names) for every parameter list: the first and last token of its declaration
    (the last is the end of the body, when it has one) and the indices of the names it declares."""
    for i, t in enumerate(toks):
        if t.text != "(" or i == 0:
            continue
        prev = toks[i - 1]
        if not (prev.kind == "ident" and prev.text not in NOT_A_LIST or prev.text in ("]", ">", ")")):
            continue
        if prev.text == ")":  # operator()(...) only
            if not (i >= 3 and toks[i - 2].text == "(" and toks[i - 3].text == "operator"):
                continue
        close = matching(toks, i, "(", ")")
        parts = [p for p in split_top(toks, i + 1, close, ",") if p[1] > p[0]]
        names = [n for n in (parameter_name(toks, a, b) for a, b in parts) if n is not None]
        if not names:
            continue
        first = i - 1
        while first > 0 and toks[first - 1].text not in (";", "{", "}", ":", "(", ","):
            first -= 1
        yield first, declaration_end(toks, close), names


def parameter_breaches(toks):
    for _, _, names in parameter_lists(toks):
        for n in names:
            if not re.fullmatch(r"[a-z][A-Za-z0-9]*", toks[n].text):
                yield toks[n].line, f"parameter '{toks[n].text}' is not camelCase"


def declares_function(toks):
    """Whether a member declaration has a parameter list (outside template arguments)."""
    angle = 0
    for t in toks:
        if t.text == "<" and not t.space:
            angle += 1
        elif t.text in (">", ">>") and angle and not t.space:
            angle = max(0, angle - len(t.text))
        elif t.text == "(" and angle == 0:
            return True
    return False


def is_data(toks):
    return bool(toks) and not declares_function(toks) and toks[0].text not in (
        "using", "typedef", "friend", "enum", "class", "struct", "static", "static_assert", "template",
        "union", "public", "protected", "private")


def is_virtual(toks):
    """Whether a member declaration is a virtual function other than the destructor."""
    texts = [t.text for t in toks]
    return "virtual" in texts and "~" not in texts and declares_function(toks)


def class_breaches(toks):
    for i, t in enumerate(toks):
        if t.text not in ("class", "struct") or i + 1 >= len(toks) or toks[i + 1].kind != "ident":
            continue
        if i > 0 and toks[i - 1].text in ("enum", "friend", "<", ",") or toks[i - 1].text == "typename":
            continue
        # class NAME [final] [: bases] {
        j = i + 2
        while j < len(toks) and toks[j].text not in ("{", ";", "(", ")", "="):
            j += 1
        if j >= len(toks) or toks[j].text != "{":
            continue
        name = toks[i + 1]
        based = any(x.text == ":" for x in toks[i + 2:j])
        end = matching(toks, j, "{", "}")
        pure, virtual, data, start, k = False, False, False, j + 1, j + 1
        while k < end:
            x = toks[k].text
            if x in ("(", "["):
                k = matching(toks, k, x, ")" if x == "(" else "]") + 1
                continue
            if x == "{":  # a function body, a nested type's body or a braced initialiser
                if is_data(toks[start:k]):
                    data = True
                elif is_virtual(toks[start:k]):
                    virtual = True
                k = matching(toks, k, "{", "}") + 1
                if k < end and toks[k].text == ";":
                    k += 1
                start = k
                continue
            if x == ":" and k == start + 1 and toks[start].text in ("public", "protected", "private"):
                start = k + 1
            elif x == ";":
                member = toks[start:k]
                if [m.text for m in member[-2:]] == ["=", "0"] and declares_function(member):
                    pure = True
                elif is_data(member):
                    data = True
                elif is_virtual(member):
                    virtual = True
                start = k + 1
            k += 1
        if (pure or virtual and not based) and not data and not re.fullmatch(r"I[A-Z]\w*", name.text):
            yield name.line, f"interface '{name.text}' does not start with I"


def main(args):
    only_parameters = "--parameters" in args
    found = 0
    for path in (a for a in args if a != "--parameters"):
        with open(path, encoding="utf-8", errors="replace") as f:
            toks = tokens(f.read())
        breaches = set(parameter_breaches(toks))
        if not only_parameters:
            breaches |= set(class_breaches(toks))
        for line, what in sorted(breaches):
            print(f"{path}:{line}: {what}")
            found += 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

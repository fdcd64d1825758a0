#!/usr/bin/env python3
"""Refuses co_await forms that the installed g++ 12 miscompiles.

g++ 12 destroys some temporaries of a co_await expression twice (a `?:` result, a braced
aggregate, a capturing lambda or a string passed as an argument), which corrupts the heap long
after the line that did it. The house rule: build the awaited task into a named local first,
with its temporary arguments made named locals too:

    const QString name = QStringLiteral("x");
    auto task = service->load(name);
    const auto r = co_await std::move(task);

This check refuses, in every C++ file under the given folders (default: src):
  * co_await inside a conditional expression (`c ? co_await f() : g`, `(co_await f()) ? a : b`);
  * co_await inside a call's argument list (`show(co_await f())`), a subscript or a braced
    initialiser (`T{co_await f()}`, `return {co_await f(), x}`);
  * an awaited call whose arguments hold a temporary that is plainly of class type: a string
    literal, a braced list, a lambda, a `new T(…)`, or a call such as QStringLiteral(), tr(),
    row.id() (std::move(name), std::chrono durations and `p.get()` / `p.data()` pass);
  * a shared_ptr or wrapper made in the awaited chain: `getIt().get<T>()->f()`, `qCoro(x).g()`.
Arguments that are named objects, members, pointers or plain numbers pass: they make no temporary.

Usage: check_co_await.py [--self-test] [--all] [DIR_OR_FILE ...]
  --all       also list awaited expressions that are merely unusual (a temporary wrapper object
              in the chain, `co_await` on a cast, ...): for review, not for CI.
  --self-test runs the check on known good and bad snippets and fails if it misjudges one.
Exit status 1 when a fault is found, with one `file:line: reason` line per fault.
"""

import os
import re
import sys
import tempfile

from check_snippets import snippets_hold

KEYWORDS_CONTROL = {"if", "while", "for", "switch", "catch", "constexpr"}
KEYWORDS_BEFORE_BLOCK = {"else", "do", "try", "const", "noexcept", "override", "final", "mutable",
                         "volatile", "namespace"}
KEYWORDS_TYPE_HEAD = {"struct", "class", "union", "enum", "namespace"}
KEYWORDS_EXPR = {"return", "co_return", "co_await", "co_yield", "throw", "case", "else", "do",
                 "new", "delete", "sizeof", "not", "and", "or"}
TRIVIAL_WORDS = {"true", "false", "nullptr", "this"}
# Calls whose result is a plain reference to their argument: no temporary is made.
PASS_THROUGH = {"std::move", "std::as_const", "std::ref", "std::cref"}

PUNCT = ["->*", "<=>", "...", "<<=", ">>=", "::", "->", ".*", "&&", "||", "==", "!=", "<=", ">=",
         "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "++", "--", "<<"]

IDENT_RE = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")
NUMBER_RE = re.compile(r"\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*")


class Tok:
    __slots__ = ("kind", "text", "line")

    def __init__(self, kind, text, line):
        self.kind = kind
        self.text = text
        self.line = line

    def __repr__(self):
        return f"{self.text}@{self.line}"


def tokenize(src):
    toks = []
    i = 0
    n = len(src)
    line = 1
    at_line_start = True
    while i < n:
        c = src[i]
        if c == "\n":
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if c == "#" and at_line_start:
            # Preprocessor line, with its continuations.
            while i < n and src[i] != "\n":
                if src[i] == "\\" and i + 1 < n and src[i + 1] == "\n":
                    line += 1
                    i += 2
                    continue
                i += 1
            continue
        at_line_start = False
        if src.startswith("//", i):
            while i < n and src[i] != "\n":
                i += 1
            continue
        if src.startswith("/*", i):
            end = src.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += src.count("\n", i, end)
            i = end
            continue
        m = IDENT_RE.match(src, i)
        if m:
            word = m.group(0)
            j = m.end()
            # String prefixes and raw strings.
            if j < n and src[j] in "\"'" and word in ("u8", "u", "U", "L", "R", "u8R", "uR", "UR", "LR"):
                if word.endswith("R") and src[j] == '"':
                    k = src.find("(", j)
                    delim = src[j + 1:k]
                    end = src.find(")" + delim + '"', k)
                    end = n if end < 0 else end + len(delim) + 2
                    toks.append(Tok("string", src[i:end], line))
                    line += src.count("\n", i, end)
                    i = end
                    continue
                i = j
                c = src[i]
            else:
                toks.append(Tok("ident", word, line))
                i = j
                continue
        if c in "\"'":
            q = c
            j = i + 1
            while j < n and src[j] != q:
                if src[j] == "\\":
                    j += 1
                elif src[j] == "\n":
                    break
                j += 1
            toks.append(Tok("string" if q == '"' else "char", src[i:j + 1], line))
            i = j + 1
            continue
        m = NUMBER_RE.match(src, i)
        if m and (c.isdigit() or (c == "." and i + 1 < n and src[i + 1].isdigit())):
            toks.append(Tok("number", m.group(0), line))
            i = m.end()
            continue
        for p in PUNCT:
            if src.startswith(p, i):
                toks.append(Tok("punct", p, line))
                i += len(p)
                break
        else:
            toks.append(Tok("punct", c, line))
            i += 1
    return toks


def match_brackets(toks):
    """Maps each bracket to its partner; unbalanced brackets map to None."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    closers = {v: k for k, v in pairs.items()}
    match = {}
    stack = []
    for idx, t in enumerate(toks):
        if t.kind != "punct":
            continue
        if t.text in pairs:
            stack.append(idx)
        elif t.text in closers:
            # Tolerate stray closers (macros) by unwinding to the right opener.
            while stack and toks[stack[-1]].text != closers[t.text]:
                stack.pop()
            if stack:
                o = stack.pop()
                match[o] = idx
                match[idx] = o
    return match


def is_block_brace(toks, j, match):
    """True when the `{` at j opens a block or a type body, False for a braced initialiser."""
    if j == 0:
        return True
    p = toks[j - 1]
    if p.kind == "punct":
        if p.text in (")", ";", "{", "}", ":", "]"):
            return True
        if p.text != ">":
            return False  # after =, (, ",", ? or an operator: a braced list
    elif p.kind == "ident":
        if p.text in KEYWORDS_BEFORE_BLOCK:
            return True
        if p.text in KEYWORDS_EXPR:
            return False
    elif p.kind == "string":
        return True  # extern "C" {
    else:
        return False
    # An identifier or `>` before the brace: a trailing return type or a type head opens a
    # block, anything else is `Type{...}` / `name{...}`.
    angle = 0
    k = j - 1
    while k >= 0:
        t = toks[k]
        if t.kind == "punct":
            if t.text in (")", "]", "}") and k in match:
                k = match[k] - 1
                continue
            if t.text == ">":
                angle += 1
            elif t.text == "<":
                angle -= 1
            elif t.text == "->":
                return True
            elif t.text in (";", "{", "(", "=", "?") or (t.text == "," and angle <= 0):
                return False
        elif t.kind == "ident":
            if t.text in KEYWORDS_TYPE_HEAD:
                return True
            if t.text in KEYWORDS_EXPR:
                return False
        k -= 1
    return False


def context_faults(toks, i, match):
    """Faults of where the co_await at i stands."""
    faults = []
    j = i - 1
    while j >= 0:
        t = toks[j]
        if t.kind == "punct":
            if t.text in (")", "]", "}") and j in match:
                j = match[j] - 1
                continue
            if t.text == "?":
                faults.append("co_await inside a conditional expression (?:)")
                return faults
            if t.text == ";":
                break
            if t.text == "(":
                p = toks[j - 1] if j > 0 else None
                if p is not None and p.kind == "ident" and p.text in KEYWORDS_CONTROL:
                    break
                if p is not None and ((p.kind == "ident" and p.text not in KEYWORDS_EXPR)
                                      or (p.kind == "punct" and p.text in (")", "]", ">"))):
                    faults.append("co_await inside a call's argument list")
                    return faults
                # A grouping parenthesis: look further out, and after it too.
                if j in match and ternary_follows(toks, match[j] + 1, match):
                    faults.append("co_await inside a conditional expression (?:)")
                    return faults
                j -= 1
                continue
            if t.text == "[":
                faults.append("co_await inside a subscript or lambda capture")
                return faults
            if t.text == "{":
                if is_block_brace(toks, j, match):
                    break
                faults.append("co_await inside a braced initialiser")
                return faults
        j -= 1
    # The co_await as the condition of a ?: that follows it at the same level.
    if ternary_follows(toks, i + 1, match):
        faults.append("co_await inside a conditional expression (?:)")
    return faults


def ternary_follows(toks, k, match):
    """True when a `?` follows at this bracket level before the expression ends."""
    while k < len(toks):
        t = toks[k]
        if t.kind == "punct":
            if t.text in ("(", "[", "{") and k in match:
                k = match[k] + 1
                continue
            if t.text == "?":
                return True
            if t.text in (";", ")", "]", "}", ","):
                return False
        k += 1
    return False


def split_args(toks, open_idx, close_idx, match):
    args = []
    cur = []
    k = open_idx + 1
    while k < close_idx:
        t = toks[k]
        if t.kind == "punct" and t.text in ("(", "[", "{") and k in match:
            cur.extend(range(k, match[k] + 1))
            k = match[k] + 1
            continue
        if t.kind == "punct" and t.text == ",":
            args.append(cur)
            cur = []
        else:
            cur.append(k)
        k += 1
    if cur:
        args.append(cur)
    return args


def name_chain_end(toks, k, end):
    """Index after an lvalue name chain (`a`, `a.b`, `a->b`, `ns::C::v`, `this->m`) starting at
    k, or None when toks[k:end] is not one."""
    if k < end and toks[k].text == "::":
        k += 1
    if k >= end or toks[k].kind != "ident" or toks[k].text in KEYWORDS_EXPR:
        return None
    k += 1
    while k + 1 < end and toks[k].text in ("::", ".", "->") and toks[k + 1].kind == "ident":
        k += 2
    return k


def qualified_name(toks, start, stop):
    return "".join(t.text for t in toks[start:stop])


def trivial_call(callee, args):
    """Calls known to give a trivially destructible value: a std::chrono duration, the raw
    pointer of a smart or guarded pointer (`p.get()`, `guard.data()`)."""
    if callee.startswith("std::chrono::"):
        return True
    last = re.split(r"\.|->", callee)[-1]
    return last in ("get", "data") and callee != last and not args


def arg_fault(toks, idxs, match, strict):
    """Why a call argument (token indexes) is a temporary of class type, or None when it is a
    named object, std::move of one, a pointer/member pointer or a trivial literal."""
    if not idxs:
        return None
    a = [toks[k] for k in idxs]
    texts = [t.text for t in a]
    # Unary & and * of a name: pointers and lvalues.
    s = 0
    while s < len(a) and texts[s] in ("&", "*", "-", "+", "!", "~"):
        s += 1
    if s == len(a):
        return None
    first = idxs[s]
    last = idxs[-1] + 1
    if len(a) - s == 1 and a[s].kind in ("number", "char"):
        return None
    if len(a) - s == 1 and a[s].kind == "ident" and a[s].text in TRIVIAL_WORDS:
        return None
    e = name_chain_end(toks, first, last)
    if e == last:
        return None
    if e is not None and toks[e].text == "(" and match.get(e) == last - 1:
        callee = qualified_name(toks, first, e)
        inner = split_args(toks, e, last - 1, match)
        if callee in PASS_THROUGH and len(inner) == 1:
            ie = name_chain_end(toks, inner[0][0], inner[0][-1] + 1) if inner[0] else None
            if ie == inner[0][-1] + 1:
                return None
        if strict and trivial_call(callee, inner):
            return None
        return f"a call result `{callee}(…)`"
    for t in a:
        if t.kind == "string":
            return "a string literal"
    for k in idxs:
        t = toks[k]
        if t.text == "{":
            return "a braced list"
        after_name = k > 0 and (toks[k - 1].kind == "ident" or toks[k - 1].text in (")", "]"))
        if t.text == "[" and not after_name:
            return "a lambda"
    if any(t.text == "(" for t in a):
        return "an expression with a call"
    if strict:
        # Arithmetic on plain names and numbers (`n + 1`, `a.b * 2`) yields no object.
        return None
    return "an expression"


def operand_faults(toks, i, match, strict):
    """Faults of what the co_await at i awaits."""
    faults = []
    n = len(toks)
    k = i + 1
    if k >= n:
        return faults
    t = toks[k]
    if t.text == "[":
        return ["co_await on a lambda made in place"]
    if t.text == "(":
        if k in match:
            k = match[k] + 1
        if not strict:
            faults.append("co_await on a parenthesised expression")
    else:
        e = name_chain_end(toks, k, n)
        if e is None:
            if not strict:
                faults.append(f"co_await on `{t.text}…`")
            return faults
        # Template arguments of a call: `f<T>(…)`.
        e = skip_template_args(toks, e)
        if e < n and toks[e].text == "::":
            e2 = name_chain_end(toks, e, n)
            e = e2 if e2 is not None else e
        k = e
    calls = 0
    while k < n:
        t = toks[k]
        if t.text in ("(", "{") and k in match:
            close = match[k]
            if t.text == "{":
                faults.append("co_await on a braced temporary")
            else:
                calls += 1
                if calls > 1 and not strict:
                    faults.append("a temporary object earlier in the awaited chain")
                if close + 1 < n and toks[close + 1].text in (".", "->") and makes_object(toks, i, k):
                    faults.append("a temporary object earlier in the awaited chain "
                                  "(`getIt().get<T>()` gives a shared_ptr, `qCoro(x)` a wrapper)")
                for arg in split_args(toks, k, close, match):
                    why = arg_fault(toks, arg, match, strict)
                    if why:
                        faults.append(f"an argument of the awaited call is a temporary ({why})")
                        break
            k = close + 1
            continue
        if t.text == "[" and k in match:
            k = match[k] + 1
            continue
        if t.text in (".", "->") and k + 1 < n and toks[k + 1].kind == "ident":
            k += 2
            k = skip_template_args(toks, k)
            continue
        break
    return faults


def makes_object(toks, i, k):
    """True when the call whose `(` is at k plainly gives an object, not a reference: the
    locator's `get<T>()` (a shared_ptr) or `qCoro(x)` (a wrapper)."""
    j = k - 1
    if toks[j].text == ">":
        depth = 0
        while j > i:
            if toks[j].text == ">":
                depth += 1
            elif toks[j].text == "<":
                depth -= 1
                if depth == 0:
                    return toks[j - 1].text == "get"
            j -= 1
        return False
    return toks[j].text == "qCoro"


def skip_template_args(toks, k):
    """After a name at k-1: the index past `<…>` when template arguments of a call follow
    (`get<T>(`), else k."""
    n = len(toks)
    if k >= n or toks[k].text != "<":
        return k
    depth = 0
    m = k
    while m < n:
        if toks[m].text == "<":
            depth += 1
        elif toks[m].text == ">":
            depth -= 1
            if depth == 0:
                break
        elif toks[m].text in (";", "{", "}", "(", ")"):
            return k
        m += 1
    if m + 1 < n and toks[m + 1].text in ("(", "::"):
        return m + 1
    return k


def check_text(src, strict=True):
    toks = tokenize(src)
    match = match_brackets(toks)
    out = []
    for i, t in enumerate(toks):
        if t.kind == "ident" and t.text == "co_await":
            faults = context_faults(toks, i, match) + operand_faults(toks, i, match, strict)
            if faults:
                out.append((t.line, "; ".join(dict.fromkeys(faults))))
    return out


def iter_files(paths):
    for p in paths:
        if os.path.isfile(p):
            yield p
            continue
        for root, dirs, files in os.walk(p):
            dirs.sort()
            for f in sorted(files):
                if f.endswith((".cpp", ".h", ".hpp", ".cc", ".cxx")):
                    yield os.path.join(root, f)


SELF_TEST_BAD = [
    "QCoro::Task<void> f() { const auto r = service ? co_await service->preview(a, b) : Result{false, m, {}}; }",
    "QCoro::Task<void> f() { const auto r = service\n    ? co_await service->preview(a)\n    : Result{}; }",
    "QCoro::Task<void> f() { auto r = ok ? x : co_await g(a); }",
    "QCoro::Task<void> f() { auto r = (co_await g(a)) ? 1 : 2; }",
    "QCoro::Task<void> f() { show(co_await g(a)); }",
    "QCoro::Task<void> f() { Result r{co_await g(a), 2}; }",
    "QCoro::Task<Result> f() { co_return Result{co_await g(a)}; }",
    "QCoro::Task<void> f() { co_await g(QStringLiteral(\"x\"), std::vector<int>{}); }",
    "QCoro::Task<void> f() { co_await g(\"x\"); }",
    "QCoro::Task<void> f() { co_await g(a, [this](int v) { use(v); }); }",
    "QCoro::Task<void> f() { if (co_await g(tr(\"x\"))) {} }",
    "QCoro::Task<int> f() { co_return co_await g(row.id()); }",
    "QCoro::Task<void> f() { co_await g(a, {}); }",
    "QCoro::Task<void> f() { co_await [&]() -> QCoro::Task<> { co_return; }(); }",
    "QCoro::Task<void> f() { co_await getIt().get<SyncManager>()->processPendingSyncs(); }",
    "QCoro::Task<void> f() { co_await qCoro(reply.get()).waitForFinished(limit); }",
    "QCoro::Task<void> f() { co_await showCard(context, new Dialog(tr(\"x\"))); }",
    "QCoro::Task<void> f() { co_await qCoro(&s, &S::ended, QStringLiteral(\"x\")); }",
]

SELF_TEST_GOOD = [
    "QCoro::Task<void> f() { auto task = service->preview(a, b); const auto r = co_await std::move(task); }",
    "QCoro::Task<void> f() { co_await g(a, m_b, std::move(c), 3, true, nullptr, &x, Kind::sale); }",
    "QCoro::Task<void> f() { if (co_await g(a)) { co_return; } }",
    "QCoro::Task<void> f() { while (!co_await g(this->m_a, p->b)) {} }",
    "QCoro::Task<void> f() { const QString name = ok ? x : y; auto t = g(name); co_await t; }",
    "QCoro::Task<void> f() { auto l = [this]() -> QCoro::Task<void> { co_await g(a); }; }",
    "QCoro::Task<void> f() { connect(a, &A::b, this, [this]() -> QCoro::Task<> { co_await g(a); co_return; }); }",
    "QCoro::Task<void> f() { for (const auto& x : co_await g(a)) { use(x); } }",
    "QCoro::Task<void> f() { co_await qCoro(dialog, &QDialog::finished); }",
    "QCoro::Task<int> f() { co_return co_await g(a); }",
    "QCoro::Task<void> f() { switch (k) { case 1: { co_await g(a); break; } } }",
    "// co_await g(QStringLiteral(\"comment\"));\nQCoro::Task<void> f() { const char* s = \"co_await x ? a : b\"; co_await g(s); }",
    "struct S : Base { QCoro::Task<void> f() const { co_await g(a); } };",
    "QCoro::Task<void> f() { auto r = co_await g(n + 1, -1, v[i]); }",
    "QCoro::Task<void> f() { co_await QCoro::sleepFor(std::chrono::milliseconds(500)); co_await g(p.get(), q.data()); }",
    "QCoro::Task<void> f() { co_await FileDialogs::instance().saveFile(name, group); co_await getIt().allReady(); }",
    "QCoro::Task<void> f() { auto m = getIt().get<SyncManager>(); auto t = m->run(); co_await std::move(t); }",
    "QCoro::Task<void> f() { (void)co_await std::move(panel); if (auto x = co_await std::move(t)) {} }",
]


def self_test():
    ok = snippets_hold("check_co_await", check_text, SELF_TEST_BAD, SELF_TEST_GOOD, "bad form")
    # And through a file on disk, as CI runs it.
    with tempfile.TemporaryDirectory() as d:
        bad = os.path.join(d, "bad.cpp")
        with open(bad, "w", encoding="utf-8") as fh:
            fh.write("\n".join(SELF_TEST_BAD) + "\n")
        if run([d], strict=True, quiet=True) != 1:
            print("check_co_await self-test: a file with bad forms passed", file=sys.stderr)
            ok = False
    print("check_co_await self-test: " + ("ok" if ok else "FAILED"))
    return 0 if ok else 1


def run(paths, strict, quiet=False):
    found = 0
    for path in iter_files(paths):
        with open(path, encoding="utf-8", errors="replace") as fh:
            src = fh.read()
        if "co_await" not in src:
            continue
        for line, why in check_text(src, strict):
            found += 1
            if not quiet:
                print(f"{path}:{line}: {why}")
    if found and not quiet:
        print(f"check_co_await: {found} co_await form(s) that g++ 12 may miscompile. Build the awaited "
              "task into a named local first (`auto task = f(a); co_await std::move(task);`), "
              "with temporary arguments made named locals.", file=sys.stderr)
    return 1 if found else 0


def main(argv):
    args = argv[1:]
    if "--self-test" in args:
        return self_test()
    strict = "--all" not in args
    paths = [a for a in args if not a.startswith("--")] or ["src"]
    return run(paths, strict)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

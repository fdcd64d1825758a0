"""What the code generators (l10n, model_gen, schema_gen) write the same way: a text as the inside
of a C++ string literal, and a generated file that is only rewritten when its text changes (so
that the build does not recompile what did not change). Standard library only."""

import os


def cpp_escaped(text, more=None, controls_as_hex=False):
    """`text` for between the quotes of a C++ string literal: backslashes, quotes and line feeds
    escaped, each character of `more` written as it maps it, and with `controls_as_hex` every other
    control character as \\xNN."""
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif more and ch in more:
            out.append(more[ch])
        elif controls_as_hex and ord(ch) < 0x20:
            out.append("\\x%02x" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


def write_if_changed(path, text):
    """Writes `text` to `path` (its folder made) unless the file holds it already."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)

#!/usr/bin/env python3
"""Refuses JSON decoding outside the bounded reader (src/utils/bounded_json.cpp).

Every JSON text the program reads, an answer of the server or a JSON text kept in a stored or
pulled field, goes through `bounded_json::parse`, which refuses a text nested too deep, a text too
long and bytes after the value. A direct call of the library's decoder skips those limits: an
answer 20,000 levels deep then ends in a stack overflow when the value is copied.

This check refuses, in every C++ file under the given folders (default: src), outside the reader:
  * `T::parse(`, `T::accept(`, `T::sax_parse(` and the binary readers (`T::from_cbor(`,
    `from_msgpack`, `from_ubjson`, `from_bjdata`, `from_bson`) where T is nlohmann's json type, a
    name for it made with `using`/`typedef` in any checked file, or any name ending in "json";
  * the `_json` and `_json_pointer` literals (`"{...}"_json`);
  * reading a JSON value from a stream (`stream >> value` where value was declared of a JSON type);
  * the decoder's internals (`nlohmann::detail::parser`, `nlohmann::detail::input_adapter`).
Comments and the contents of string literals are not looked at.

Usage: check_json_parse.py [--self-test] [DIR_OR_FILE ...]
  --self-test runs the check on known good and bad snippets and fails if it misjudges one.
Exit status 1 when a call is found, with one `file:line: reason` line per call.
"""

import os
import re
import sys
import tempfile

from check_snippets import snippets_hold

READER = os.path.join("src", "utils", "bounded_json.cpp")
DECODERS = ("parse", "accept", "sax_parse", "from_cbor", "from_msgpack", "from_ubjson", "from_bjdata", "from_bson")
BASE_TYPES = {"json", "ordered_json", "basic_json"}
EXTENSIONS = (".cpp", ".h", ".hpp", ".cc", ".cxx", ".hh")

ALIAS_RE = re.compile(
    r"\b(?:using\s+([A-Za-z_]\w*)\s*=\s*(?:::)?(?:nlohmann\s*::\s*)?([A-Za-z_]\w*)\b"
    r"|typedef\s+(?:::)?(?:nlohmann\s*::\s*)?([A-Za-z_]\w*)\s*(?:<[^;]*>)?\s+([A-Za-z_]\w*)\s*;)")
USING_DECL_RE = re.compile(r"\busing\s+(?:::)?nlohmann\s*::\s*([A-Za-z_]\w*)\s*;")
DECODER_CALL_RE = re.compile(r"((?:[A-Za-z_]\w*\s*::\s*)*)([A-Za-z_]\w*)\s*::\s*(" + "|".join(DECODERS) + r")\s*\(")
LITERAL_RE = re.compile(r"\"\s*_json(?:_pointer)?\b")
INTERNALS_RE = re.compile(r"\bnlohmann\s*::\s*detail\s*::\s*(parser|input_adapter|binary_reader)\b")
DECL_RE_TEMPLATE = r"\b(?:{types})\s*(?:&\s*)?([A-Za-z_]\w*)\s*[;={{(]"
STREAM_RE_TEMPLATE = r">>\s*(?:{names})\b"


def strip(src):
    """The text with comments blanked and string and character literals emptied (quotes kept),
    line breaks kept so that line numbers stay right."""
    out = []
    i = 0
    n = len(src)
    while i < n:
        c = src[i]
        if src.startswith("//", i):
            j = src.find("\n", i)
            j = n if j < 0 else j
            i = j
            continue
        if src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join("\n" for ch in src[i:j] if ch == "\n") or " ")
            i = j
            continue
        m = re.match(r'(?:u8|[uUL])?R"([^()\\\s]{0,16})\(', src[i:i + 24])
        if m and (i == 0 or not (src[i - 1].isalnum() or src[i - 1] == "_")):
            end = ")" + m.group(1) + '"'
            j = src.find(end, i + m.end())
            j = n if j < 0 else j + len(end)
            out.append('""' + "".join("\n" for ch in src[i:j] if ch == "\n"))
            i = j
            continue
        if c == '"' or c == "'":
            j = i + 1
            while j < n and src[j] != c and src[j] != "\n":
                j += 2 if src[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def json_type_names(texts):
    """nlohmann's json types and every name given to one in the checked files."""
    names = set(BASE_TYPES)
    changed = True
    while changed:
        changed = False
        for text in texts:
            for m in ALIAS_RE.finditer(text):
                alias, target = (m.group(1), m.group(2)) if m.group(1) else (m.group(4), m.group(3))
                if target in names and alias not in names:
                    names.add(alias)
                    changed = True
    return names


def is_json_type(name, names):
    return name in names or name.lower().endswith("json")


def check_text(text, names=None):
    """(line, reason) for every decoding call in one file's text."""
    stripped = strip(text)
    if names is None:
        names = json_type_names([stripped])
    found = []

    def line_of(pos):
        return stripped.count("\n", 0, pos) + 1

    for m in DECODER_CALL_RE.finditer(stripped):
        name, call = m.group(2), m.group(3)
        if name == "bounded_json":
            continue
        if is_json_type(name, names):
            found.append((line_of(m.start()), f"{name}::{call}( decodes JSON without the limits; use bounded_json::parse"))
    for m in LITERAL_RE.finditer(stripped):
        found.append((line_of(m.start()), "the _json literal decodes JSON without the limits; use bounded_json::parse"))
    for m in INTERNALS_RE.finditer(stripped):
        found.append((line_of(m.start()), f"nlohmann::detail::{m.group(1)} decodes JSON without the limits"))
    types = "|".join(sorted(re.escape(t) for t in names))
    variables = set(re.findall(DECL_RE_TEMPLATE.format(types=types), stripped))
    if variables:
        stream_re = re.compile(STREAM_RE_TEMPLATE.format(names="|".join(sorted(re.escape(v) for v in variables))))
        for m in stream_re.finditer(stripped):
            found.append((line_of(m.start()), "reading a JSON value from a stream decodes it without the limits"))
    return sorted(found)


def files_under(paths):
    for p in paths:
        if os.path.isfile(p):
            yield p
            continue
        for root, dirs, files in os.walk(p):
            dirs.sort()
            for f in sorted(files):
                if f.endswith(EXTENSIONS):
                    yield os.path.join(root, f)


def is_reader(path):
    return os.path.normpath(path).endswith(READER)


def run(paths, quiet=False):
    files = [f for f in files_under(paths) if not is_reader(f)]
    texts = {}
    for f in files:
        with open(f, encoding="utf-8", errors="replace") as fh:
            texts[f] = fh.read()
    names = json_type_names([strip(t) for t in texts.values()])
    for t in texts.values():
        names.update(USING_DECL_RE.findall(strip(t)))
    found = 0
    for f in files:
        for line, reason in check_text(texts[f], names):
            found += 1
            if not quiet:
                print(f"{f}:{line}: {reason}")
    if found and not quiet:
        print(f"check_json_parse: {found} JSON decoding call(s) outside src/utils/bounded_json.cpp", file=sys.stderr)
    return 1 if found else 0


SELF_TEST_BAD = [
    'auto j = nlohmann::json::parse(text);',
    'auto j = nlohmann::ordered_json::parse(body.constData(), body.constData() + body.size());',
    'using OrderedJson = nlohmann::ordered_json;\nOrderedJson j = OrderedJson::parse(s, nullptr, false);',
    'using SyncJson = nlohmann::ordered_json;\nusing Payload = SyncJson;\nauto p = Payload::parse(s);',
    'typedef nlohmann::json Doc;\nDoc d = Doc::parse(s);',
    'SyncJson body = SyncJson :: parse (row.payload.toStdString(), nullptr, false);',
    'const bool ok = nlohmann::json::accept(text);',
    'auto v = json::from_cbor(bytes);',
    'auto v = nlohmann::ordered_json::from_msgpack(bytes);',
    'nlohmann::json::sax_parse(text, &handler);',
    'auto j = R"({"a":1})"_json;',
    'auto j = "{\\"a\\":1}"_json;',
    'nlohmann::json j;\nfile >> j;',
    'nlohmann::detail::parser<nlohmann::json, Adapter> p(std::move(a));',
]

SELF_TEST_GOOD = [
    'auto j = bounded_json::parse(text);',
    'auto j = bounded_json::parse(body.constData(), std::size_t(body.size()));',
    'const auto values = EnvFile::parse(text);',
    'const QDateTime d = QDateTime::fromString(t, Qt::ISODate);',
    '// OrderedJson::parse(text) would ignore the limits\nauto j = bounded_json::parseOrDiscarded(text);',
    '/* nlohmann::json::parse(text) */ int x = 1;',
    'const char* hint = "call nlohmann::json::parse( yourself";',
    'const QString t = QStringLiteral("a_json");',
    'std::string dumped = value.dump();\nint shifted = bits >> 2;',
    'auto r = Parser::parse(text);',
]


def self_test():
    ok = snippets_hold("check_json_parse", check_text, SELF_TEST_BAD, SELF_TEST_GOOD, "decoding call")
    with tempfile.TemporaryDirectory() as d:
        # An alias made in one file is known in another, as in the program's headers.
        with open(os.path.join(d, "rules.h"), "w", encoding="utf-8") as fh:
            fh.write("using Doc = nlohmann::ordered_json;\n")
        with open(os.path.join(d, "use.cpp"), "w", encoding="utf-8") as fh:
            fh.write("Doc d = Doc::parse(s);\n")
        if run([d], quiet=True) != 1:
            print("check_json_parse self-test: a call through an alias of another file passed", file=sys.stderr)
            ok = False
        # The reader itself may call the decoder.
        reader = os.path.join(d, READER)
        os.makedirs(os.path.dirname(reader))
        with open(reader, "w", encoding="utf-8") as fh:
            fh.write("auto j = nlohmann::ordered_json::parse(data, data + size, nullptr, false);\n")
        os.remove(os.path.join(d, "use.cpp"))
        if run([d], quiet=True) != 0:
            print("check_json_parse self-test: the bounded reader itself was refused", file=sys.stderr)
            ok = False
    print("check_json_parse self-test: " + ("ok" if ok else "FAILED"))
    return 0 if ok else 1


def main(argv):
    args = argv[1:]
    if args and args[0] == "--self-test":
        return self_test()
    return run(args or ["src"])


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Generates the server record structs (members, Patch, equality key) and their JSON tables,
fromJson / toJson / copyWith bodies from the record declarations (one JSON file per record header,
src/models/records/*.json). Standard library only."""

import argparse
import json
import os
import re
import sys

# The generators' shared file and literal writing lives beside them in tools/.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from generator_files import write_if_changed  # noqa: E402

FILE_KEYS = {"records", "includes", "preamble"}
RECORD_KEYS = {"name", "doc", "base", "members", "json_order", "equality_order", "patch_order", "patch_doc", "from_json",
               "to_json", "copy_with", "declarations", "private_declarations", "json_table", "qhash"}
MEMBER_KEYS = {"name", "type", "default", "doc", "key", "read_key", "json", "read", "write", "patch", "patch_doc",
               "equality"}
FUNCTION_KEYS = {"doc", "body", "check", "sets"}
QHASH_KEYS = {"stamps"}
STAMPS = ("createdAt", "updatedAt", "deletedAt")
BASES = {"ServerRecord", "ComparedByKey", "KeepsServerMicroseconds", "none"}
PATCH_KINDS = {"optional", "nullable", "replace"}
BODIES = {"generated", "hand-written"}
DATE_TYPES = {"QDateTime", "std::optional<QDateTime>"}
IDENT_RE = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# A reader or writer named by a qualified name, a template instance or a plain identifier.
FUNCTION_RE = re.compile(r"[A-Za-z_][A-Za-z0-9_:]*(<[^<>]+>)?")
# The readers json_fields.h offers: functions (or templates) taking (const OrderedJson& j, const char* key).
READER_RE = re.compile(r"\b([A-Za-z_][A-Za-z0-9_]*)\(const OrderedJson& j, const char\*")
# The writers json_fields.h offers besides plain.
WRITER_RE = re.compile(r"\bOrderedJson ([A-Za-z_][A-Za-z0-9_]*)\(const [A-Za-z_:<>]+& value\)")

HEADER_INCLUDES = ["models/json_rules.h", "models/server_record.h"]
SYSTEM_INCLUDES = ["<QDateTime>", "<QString>", "<optional>", "<tuple>"]


class DeclarationError(Exception):
    pass


def snake_case(name):
    return re.sub(r"(?<=[a-z0-9])([A-Z])", r"_\1", name).lower()


def as_lines(value, where):
    if value is None:
        return []
    if isinstance(value, str):
        return [value]
    if isinstance(value, list) and all(isinstance(v, str) for v in value):
        return value
    raise DeclarationError(f"{where}: expected a text or a list of texts")


def comment(lines, indent):
    return [f"{indent}// {line}" if line else f"{indent}//" for line in lines]


def unknown_keys(obj, allowed, where):
    extra = sorted(set(obj) - allowed)
    if extra:
        raise DeclarationError(f"{where}: unknown key(s) {', '.join(extra)} (allowed: {', '.join(sorted(allowed))})")


def value_type(cpp_type):
    m = re.fullmatch(r"std::optional<(.+)>", cpp_type)
    return m.group(1) if m else cpp_type


class Library:
    """The readers and writers of json_fields.h, named in declarations without the jf:: prefix."""

    def __init__(self, json_fields_text):
        self.readers = set(READER_RE.findall(json_fields_text))
        self.writers = set(WRITER_RE.findall(json_fields_text)) | {"plain"}

    def reader(self, name):
        base = name.split("<", 1)[0]
        return f"jf::{name}" if "::" not in name and base in self.readers else name

    def writer(self, name):
        return f"jf::{name}" if "::" not in name and name in self.writers else name


class Function:
    def __init__(self, raw, name, where, default_on):
        self.on = default_on
        self.doc, self.body, self.check, self.sets = [], "generated", None, {}
        if raw is None:
            return
        if raw is False:
            self.on = False
            return
        if raw is True:
            self.on = True
            return
        if not isinstance(raw, dict):
            raise DeclarationError(f"{where}: {name} must be true, false or an object")
        unknown_keys(raw, FUNCTION_KEYS, f"{where}: {name}")
        self.on = True
        self.doc = as_lines(raw.get("doc"), f"{where}: {name}.doc")
        self.body = raw.get("body", "generated")
        if self.body not in BODIES:
            raise DeclarationError(f"{where}: {name}.body must be one of {', '.join(sorted(BODIES))}")
        self.check = raw.get("check")
        if self.check is not None and (not isinstance(self.check, str) or not FUNCTION_RE.fullmatch(self.check)):
            raise DeclarationError(f"{where}: {name}.check must name a function")
        self.sets = raw.get("sets", {})
        if not isinstance(self.sets, dict) or not all(isinstance(v, str) for v in self.sets.values()):
            raise DeclarationError(f"{where}: {name}.sets must map member names to C++ values")


class Member:
    def __init__(self, raw, where, lib):
        if not isinstance(raw, dict):
            raise DeclarationError(f"{where}: a member must be an object")
        unknown_keys(raw, MEMBER_KEYS, where)
        for key in ("name", "type"):
            if not isinstance(raw.get(key), str) or not raw[key]:
                raise DeclarationError(f"{where}: '{key}' is required (a text)")
        self.name = raw["name"]
        if not IDENT_RE.fullmatch(self.name):
            raise DeclarationError(f"{where}: '{self.name}' is not a C++ name")
        where = f"{where} ({self.name})"
        self.type = raw["type"]
        self.default = raw.get("default")
        if self.default is not None and not isinstance(self.default, str):
            raise DeclarationError(f"{where}: default must be the C++ text of the value")
        self.doc = as_lines(raw.get("doc"), f"{where}: doc")
        self.in_json = raw.get("json", True)
        if not isinstance(self.in_json, bool):
            raise DeclarationError(f"{where}: json must be true or false")
        self.key = raw.get("key", snake_case(self.name))
        # A member the server sends under another key than the one it is written under.
        self.read_key = raw.get("read_key")
        if self.read_key is not None and (not isinstance(self.read_key, str) or not self.read_key):
            raise DeclarationError(f"{where}: read_key must be a text")
        self.read = raw.get("read", "" if self.in_json else None)
        self.write = raw.get("write", "plain")
        self.where = where
        if self.in_json:
            if self.read is None and self.write is None:
                raise DeclarationError(f"{where}: a member neither read nor written takes \"json\": false")
            for what in ("read", "write"):
                value = getattr(self, what)
                if value not in (None, "") and (not isinstance(value, str) or not FUNCTION_RE.fullmatch(value)):
                    raise DeclarationError(f"{where}: {what} must name a function or be null")
            # A member a hand-written fromJson and toJson read and write (no table) names no reader.
            self.reader = lib.reader(self.read) if self.read else None
            self.writer = lib.writer(self.write) if self.write else None
        elif "read" in raw or "write" in raw or "key" in raw or "read_key" in raw:
            raise DeclarationError(f"{where}: a member out of the JSON (\"json\": false) has no key, read or write")
        if self.read_key is not None and (self.read is None or self.write is None):
            raise DeclarationError(f"{where}: a member with a read_key is both read and written")
        self.patch = raw.get("patch")
        if self.patch is not None and self.patch not in PATCH_KINDS:
            raise DeclarationError(f"{where}: patch must be one of {', '.join(sorted(PATCH_KINDS))}")
        if self.patch == "nullable" and value_type(self.type) == self.type:
            raise DeclarationError(f"{where}: a nullable patch needs a std::optional member")
        self.patch_doc = as_lines(raw.get("patch_doc"), f"{where}: patch_doc")
        equality = raw.get("equality", "date" if self.type in DATE_TYPES else "plain")
        if equality is False:
            self.key_expr = None
        elif equality == "plain":
            self.key_expr = self.name
        elif equality == "date":
            if self.type not in DATE_TYPES:
                raise DeclarationError(f"{where}: equality \"date\" needs a date-time member")
            self.key_expr = f"dateKey({self.name})"
        elif isinstance(equality, str) and equality:
            self.key_expr = equality
        else:
            raise DeclarationError(f"{where}: equality must be \"plain\", \"date\", false or a C++ expression")

    def patch_type(self):
        if self.patch == "nullable":
            return f"Nullable<{value_type(self.type)}>"
        if self.patch == "replace":
            return self.type
        return f"std::optional<{value_type(self.type)}>"


class Record:
    def __init__(self, raw, where, lib):
        if not isinstance(raw, dict):
            raise DeclarationError(f"{where}: a record must be an object")
        unknown_keys(raw, RECORD_KEYS, where)
        self.name = raw.get("name")
        if not isinstance(self.name, str) or not IDENT_RE.fullmatch(self.name):
            raise DeclarationError(f"{where}: 'name' is required (the record's C++ name)")
        where = f"{where} {self.name}"
        self.where = where
        self.doc = as_lines(raw.get("doc"), f"{where}: doc")
        self.base = raw.get("base", "ServerRecord")
        if self.base not in BASES:
            raise DeclarationError(f"{where}: base must be one of {', '.join(sorted(BASES))}")
        if not isinstance(raw.get("members"), list) or not raw["members"]:
            raise DeclarationError(f"{where}: 'members' is required (a list)")
        self.members = [Member(m, f"{where}: member {i + 1}", lib) for i, m in enumerate(raw["members"])]
        by_name = {}
        for m in self.members:
            if m.name in by_name:
                raise DeclarationError(f"{where}: member '{m.name}' is declared twice")
            by_name[m.name] = m
        self.by_name = by_name
        json_members = [m for m in self.members if m.in_json]
        self.json_members = self.ordered(raw.get("json_order"), json_members, "json_order", "in the JSON")
        keys = {}
        for m in self.json_members:
            for key in [m.key] + ([m.read_key] if m.read_key else []):
                if key in keys:
                    raise DeclarationError(f"{where}: JSON key '{key}' is used by '{keys[key]}' and '{m.name}'")
                keys[key] = m.name
        self.compared = self.base in ("ServerRecord", "ComparedByKey")
        keyed = [m for m in self.members if m.key_expr is not None]
        if not self.compared:
            if "equality_order" in raw:
                raise DeclarationError(f"{where}: equality_order needs a base that compares (ServerRecord, ComparedByKey)")
        self.key_members = self.ordered(raw.get("equality_order"), keyed, "equality_order", "in the equality key")
        self.patch_members = self.ordered(raw.get("patch_order"), [m for m in self.members if m.patch], "patch_order",
                                          "with a patch")
        self.patch_doc = as_lines(raw.get("patch_doc"), f"{where}: patch_doc")
        self.from_json = Function(raw.get("from_json"), "from_json", where, True)
        self.to_json = Function(raw.get("to_json"), "to_json", where, True)
        self.copy_with = Function(raw.get("copy_with"), "copy_with", where, bool(self.patch_members))
        if self.copy_with.on and not self.patch_members:
            raise DeclarationError(f"{where}: copy_with needs a member with a patch")
        for name in self.copy_with.sets:
            if name not in by_name:
                raise DeclarationError(f"{where}: copy_with.sets names no member '{name}'")
        for f, what in ((self.from_json, "from_json"), (self.to_json, "to_json"), (self.copy_with, "copy_with")):
            if f.body == "hand-written" and (f.check or f.sets):
                raise DeclarationError(f"{where}: {what} is hand-written: its check and sets belong to its body")
        if self.copy_with.check:
            raise DeclarationError(f"{where}: copy_with takes no check")
        if self.from_json.sets or self.to_json.sets:
            raise DeclarationError(f"{where}: only copy_with takes sets")
        self.declarations = as_lines(raw.get("declarations"), f"{where}: declarations")
        self.private_declarations = as_lines(raw.get("private_declarations"), f"{where}: private_declarations")
        uses_table = (self.from_json.on and self.from_json.body == "generated") or (
            self.to_json.on and self.to_json.body == "generated")
        self.json_table = raw.get("json_table", uses_table)
        if not isinstance(self.json_table, bool):
            raise DeclarationError(f"{where}: json_table must be true or false")
        self.qhash = raw.get("qhash", False)
        self.hash_stamps = None
        if isinstance(self.qhash, dict):
            unknown_keys(self.qhash, QHASH_KEYS, f"{where}: qhash")
            self.hash_stamps = self.qhash.get("stamps")
            if not isinstance(self.hash_stamps, str) or not FUNCTION_RE.fullmatch(self.hash_stamps):
                raise DeclarationError(f"{where}: qhash.stamps must name a function")
            missing = [n for n in STAMPS if n not in by_name]
            if missing:
                raise DeclarationError(f"{where}: qhash.stamps needs the members {', '.join(missing)}")
            self.qhash = True
        elif not isinstance(self.qhash, bool):
            raise DeclarationError(f"{where}: qhash must be true, false or {{\"stamps\": \"<function>\"}}")
        if self.json_table and not self.json_members:
            raise DeclarationError(f"{where}: a JSON table needs a member in the JSON")
        for m in self.json_members if self.json_table else []:
            if m.read == "":
                raise DeclarationError(f"{m.where}: 'read' is required for a member in the JSON (a reader, or null "
                                       f"for a member only written, or \"json\": false)")

    def ordered(self, order, members, what, where_text):
        if order is None:
            return members
        if not isinstance(order, list) or not all(isinstance(n, str) for n in order):
            raise DeclarationError(f"{self.where}: {what} must be a list of member names")
        names = [m.name for m in members]
        if sorted(order) != sorted(names) or len(set(order)) != len(order):
            missing = sorted(set(names) - set(order))
            extra = sorted(set(order) - set(names))
            twice = sorted({n for n in order if order.count(n) > 1})
            parts = []
            if missing:
                parts.append("missing " + ", ".join(missing))
            if extra:
                parts.append("not " + where_text + ": " + ", ".join(extra))
            if twice:
                parts.append("named twice: " + ", ".join(twice))
            raise DeclarationError(f"{self.where}: {what} must name each member {where_text} once ({'; '.join(parts)})")
        return [self.by_name[n] for n in order]

    @property
    def table_name(self):
        return f"k{self.name}Fields"

    def header(self):
        out = comment(self.doc, "")
        base = "" if self.base == "none" else (
            " : KeepsServerMicroseconds" if self.base == "KeepsServerMicroseconds" else f" : {self.base}<{self.name}>")
        out.append(f"struct {self.name}{base} {{")
        for m in self.members:
            out += comment(m.doc, "    ")
            out.append(f"    {m.type} {m.name}" + (f" = {m.default};" if m.default is not None else ";"))
        if self.patch_members:
            out.append("")
            out += comment(self.patch_doc, "    ")
            out.append("    struct Patch {")
            for m in self.patch_members:
                out += comment(m.patch_doc, "        ")
                out.append(f"        {m.patch_type()} {m.name};")
            out.append("    };")
        functions = []
        if self.from_json.on:
            functions += comment(self.from_json.doc, "    ")
            functions.append(f"    static {self.name} fromJson(const OrderedJson& json);")
        if self.to_json.on:
            functions += comment(self.to_json.doc, "    ")
            functions.append("    OrderedJson toJson() const;")
        if self.copy_with.on:
            functions += comment(self.copy_with.doc, "    ")
            functions.append(f"    {self.name} copyWith(const Patch& patch) const;")
        functions += [f"    {line}" if line else "" for line in self.declarations]
        if functions:
            out.append("")
            out += functions
        if self.compared:
            out.append("")
            out.append("    auto equalityKey() const")
            out.append("    {")
            out += wrap("        return std::tuple(", [m.key_expr for m in self.key_members], ");", 120)
            out.append("    }")
        if self.private_declarations:
            out.append("")
            out.append("private:")
            out += [f"    {line}" if line else "" for line in self.private_declarations]
        out.append("};")
        if self.qhash:
            out += ["", f"size_t qHash(const {self.name}& value, size_t seed = 0);"]
        return out

    def hash_body(self):
        # Each member in order (an absent optional as a fixed mark), the stamps last through their function.
        out = [f"size_t qHash(const {self.name}& v, size_t seed)", "{", "    size_t h = seed;"]
        for m in self.members:
            if self.hash_stamps and m.name in STAMPS:
                continue
            if value_type(m.type) != m.type:
                out.append(f"    h = h * 31 + (v.{m.name} ? qHash(*v.{m.name}, seed) : size_t(0x9e37));")
            else:
                out.append(f"    h = h * 31 + qHash(v.{m.name}, seed);")
        out.append(f"    return {self.hash_stamps}(h, v, seed);" if self.hash_stamps else "    return h;")
        return out + ["}", ""]

    def table(self):
        fields = []
        for m in self.json_members:
            member = f"&{self.name}::{m.name}"
            if m.read_key:
                fields.append(f'jf::readOnly("{m.read_key}", {member}, {m.reader})')
                writer = "" if m.write == "plain" else f", {m.writer}"
                fields.append(f'jf::writeOnly("{m.key}", {member}{writer})')
            elif m.reader is None:
                writer = "" if m.write == "plain" else f", {m.writer}"
                fields.append(f'jf::writeOnly("{m.key}", {member}{writer})')
            elif m.writer is None:
                fields.append(f'jf::readOnly("{m.key}", {member}, {m.reader})')
            else:
                writer = "" if m.write == "plain" else f", {m.writer}"
                fields.append(f'jf::field("{m.key}", {member}, {m.reader}{writer})')
        out = [f"const auto {self.table_name} = jf::table<{self.name}>("]
        out += [f"    {f}," for f in fields[:-1]] + [f"    {fields[-1]});"]
        return out

    def bodies(self):
        out = []
        n = self.name
        for f, head, arg, call in ((self.from_json, f"{n} {n}::fromJson(const OrderedJson& j)", "j", "read(j)"),
                                   (self.to_json, f"OrderedJson {n}::toJson() const", "*this", "write(*this)")):
            if not f.on or f.body != "generated":
                continue
            if f.check:
                out += [head, "{", f"    {f.check}({arg});", f"    return {self.table_name}.{call};", "}", ""]
            else:
                out += [f"{head} {{ return {self.table_name}.{call}; }}", ""]
        if self.copy_with.on and self.copy_with.body == "generated":
            out += [f"{n} {n}::copyWith(const Patch& p) const", "{", f"    {n} m = *this;"]
            for m in self.patch_members:
                if m.patch == "replace":
                    out.append(f"    m.{m.name} = p.{m.name};")
                elif m.patch == "optional" and value_type(m.type) != m.type:
                    # The patch gives the value only: an absent one keeps the member, it cannot clear it.
                    out.append(f"    if (p.{m.name}) m.{m.name} = *p.{m.name};")
                else:
                    out.append(f"    applyPatch(m.{m.name}, p.{m.name});")
            for name, value in self.copy_with.sets.items():
                out.append(f"    m.{name} = {value};")
            out += ["    return m;", "}", ""]
        if self.qhash:
            out += self.hash_body()
        return out


def wrap(head, items, tail, width):
    lines, line = [], head
    indent = " " * len(head)
    for i, item in enumerate(items):
        piece = item + (", " if i + 1 < len(items) else tail)
        if len(line) + len(piece.rstrip()) > width and line.strip() != head.strip():
            lines.append(line.rstrip())
            line = indent
        line += piece
    lines.append(line)
    return lines


def load(path, lib):
    where = os.path.basename(path)
    try:
        with open(path, encoding="utf-8") as f:
            raw = json.load(f)
    except json.JSONDecodeError as e:
        raise DeclarationError(f"{where}: not valid JSON: {e}")
    if not isinstance(raw, dict):
        raise DeclarationError(f"{where}: the declaration must be an object")
    unknown_keys(raw, FILE_KEYS, where)
    if not isinstance(raw.get("records"), list) or not raw["records"]:
        raise DeclarationError(f"{where}: 'records' is required (a list)")
    includes = as_lines(raw.get("includes"), f"{where}: includes")
    preamble = as_lines(raw.get("preamble"), f"{where}: preamble")
    records = [Record(r, f"{where}: record {i + 1}", lib) for i, r in enumerate(raw["records"])]
    return includes, preamble, records


def stem_of(path):
    return os.path.splitext(os.path.basename(path))[0]


def generated_header(path, includes, preamble, records):
    source = f"src/models/records/{os.path.basename(path)}"
    out = [f"// Generated by tools/model_gen/generate.py from {source}; edit the declaration, not this file.",
           "#pragma once", ""]
    quoted = HEADER_INCLUDES + [i for i in includes if not i.startswith("<") and i not in HEADER_INCLUDES]
    system = SYSTEM_INCLUDES + [i for i in includes if i.startswith("<") and i not in SYSTEM_INCLUDES]
    out += [f'#include "{i}"' for i in quoted] + [""] + [f"#include {i}" for i in system] + [""]
    if preamble:
        out += preamble + [""]
    for r in records:
        out += r.header() + [""]
    return "\n".join(out).rstrip("\n") + "\n"


def generated_bodies(path, records):
    source = f"src/models/records/{os.path.basename(path)}"
    out = [f"// Generated by tools/model_gen/generate.py from {source}; edit the declaration, not this file.",
           "// Included once, by the records' hand-written source, after the readers and checks it names.",
           "",
           '#include "models/json_fields.h"',
           "",
           "namespace jf = json_fields;",
           ""]
    tables = [r.table() for r in records if r.json_table]
    if tables:
        out.append("namespace {")
        out.append("")
        for t in tables:
            out += t + [""]
        out.append("}  // namespace")
        out.append("")
    for r in records:
        out += r.bodies()
    return "\n".join(out).rstrip("\n") + "\n"


# Declarations the generator must refuse, each with a part of the message it must give.
SELF_TEST_BAD = [
    ({"records": [{"name": "A", "members": [{"name": "x", "type": "QString", "read": "text"}], "colour": 1}]},
     "unknown key(s) colour"),
    ({"records": [{"name": "A", "members": [{"name": "x", "type": "QString"}]}]},
     "'read' is required"),
    ({"records": [{"name": "A", "members": [{"name": "x", "read": "text"}]}]},
     "'type' is required"),
    ({"records": [{"name": "A", "members": [{"name": "x", "type": "QString", "read": "text"},
                                            {"name": "x", "type": "QString", "read": "text"}]}]},
     "member 'x' is declared twice"),
    ({"records": [{"name": "A", "members": [{"name": "x", "type": "QString", "read": "text"},
                                            {"name": "y", "type": "QString", "read": "text", "key": "x"}]}]},
     "JSON key 'x' is used by 'x' and 'y'"),
    ({"records": [{"name": "A", "members": [{"name": "x", "type": "QString", "read": "text", "patch": "nullable"}]}]},
     "a nullable patch needs a std::optional member"),
    ({"records": [{"name": "A", "members": [{"name": "x", "type": "QString", "read": "text"},
                                            {"name": "y", "type": "QString", "read": "text"}],
                   "json_order": ["y"]}]},
     "json_order must name each member in the JSON once (missing x)"),
    ({"records": [{"name": "A", "members": [{"name": "x", "type": "QString", "read": "text", "patch": "optional"}],
                   "copy_with": {"sets": {"z": "true"}}}]},
     "copy_with.sets names no member 'z'"),
    ({"records": [{"name": "A", "members": [{"name": "x", "type": "QString", "read": "text"}],
                   "base": "ServerRecord", "qhash": {"stamps": "f"}}]},
     "qhash.stamps needs the members createdAt, updatedAt, deletedAt"),
]

# A declaration whose generated text must hold these lines.
SELF_TEST_GOOD = ({"records": [{"name": "A", "members": [
    {"name": "id", "type": "std::optional<QString>", "read": "optText", "patch": "nullable"},
    {"name": "note", "type": "std::optional<QString>", "read_key": "note_path", "read": "optText", "patch": "optional"},
    {"name": "at", "type": "QDateTime", "read": "requiredDate", "equality": False},
    {"name": "n", "type": "qint64", "default": "1", "read": "integer<1>", "write": "asNumber", "patch": "replace"}],
    "json_order": ["n", "id", "note", "at"]}]},
    ["        Nullable<QString> id;", "        std::optional<QString> note;", "        qint64 n;",
     "        return std::tuple(id, note, n);",
     '    jf::field("n", &A::n, jf::integer<1>, jf::asNumber),',
     '    jf::readOnly("note_path", &A::note, jf::optText),', '    jf::writeOnly("note", &A::note),',
     "    applyPatch(m.id, p.id);", "    if (p.note) m.note = *p.note;", "    m.n = p.n;"])


def self_test():
    import tempfile
    lib = Library("inline QString text(const OrderedJson& j, const char* key)\n"
                  "inline std::optional<QString> optText(const OrderedJson& j, const char* key)\n"
                  "inline QDateTime requiredDate(const OrderedJson& j, const char* key)\n"
                  "qint64 integer(const OrderedJson& j, const char* key)\n"
                  "inline OrderedJson asNumber(const bool& value)\n")
    ok = True
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "a.json")
        for decl, expected in SELF_TEST_BAD:
            with open(path, "w", encoding="utf-8") as f:
                json.dump(decl, f)
            try:
                load(path, lib)
                print(f"model_gen self-test: accepted a declaration it should refuse ({expected})", file=sys.stderr)
                ok = False
            except DeclarationError as e:
                if expected not in str(e):
                    print(f"model_gen self-test: wrong message {e!s} (expected {expected})", file=sys.stderr)
                    ok = False
        with open(path, "w", encoding="utf-8") as f:
            json.dump(SELF_TEST_GOOD[0], f)
        includes, preamble, records = load(path, lib)
        text = generated_header(path, includes, preamble, records) + generated_bodies(path, records)
        for line in SELF_TEST_GOOD[1]:
            if line not in text.split("\n"):
                print(f"model_gen self-test: generated text lacks {line!r}", file=sys.stderr)
                ok = False
    print("model_gen self-test: " + ("ok" if ok else "FAILED"))
    return 0 if ok else 1


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if argv[:1] == ["--self-test"]:
        return self_test()
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--records-dir", required=True, help="folder of the record declarations (*.json)")
    p.add_argument("--json-fields", required=True, help="models/json_fields.h, whose readers declarations name")
    p.add_argument("--out-dir", required=True, help="folder the models/records/ headers are written under")
    p.add_argument("--list-outputs", action="store_true", help="print the files that would be written; write none")
    args = p.parse_args(argv)
    try:
        with open(args.json_fields, encoding="utf-8") as f:
            lib = Library(f.read())
        paths = sorted(os.path.join(args.records_dir, n) for n in os.listdir(args.records_dir) if n.endswith(".json"))
        outputs = []
        names = {}
        for path in paths:
            includes, preamble, records = load(path, lib)
            for r in records:
                if r.name in names:
                    raise DeclarationError(f"{os.path.basename(path)}: record {r.name} is also declared in {names[r.name]}")
                names[r.name] = os.path.basename(path)
            out = os.path.join(args.out_dir, "models", "records")
            header = os.path.join(out, stem_of(path) + ".h")
            bodies = os.path.join(out, stem_of(path) + "_json.inc")
            outputs += [header, bodies]
            if not args.list_outputs:
                write_if_changed(header, generated_header(path, includes, preamble, records))
                write_if_changed(bodies, generated_bodies(path, records))
    except DeclarationError as e:
        print(f"model_gen: {e}", file=sys.stderr)
        return 1
    except OSError as e:
        print(f"model_gen: {e}", file=sys.stderr)
        return 1
    if args.list_outputs:
        print(";".join(outputs))
    return 0


if __name__ == "__main__":
    sys.exit(main())

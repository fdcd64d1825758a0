#!/usr/bin/env python3
"""Refuses an #include that climbs a layer.

The program is built in layers; a layer calls the layers below it and never one above. The layers
are the table of ARCHITECTURE.md ("Layers"), which CMakeLists.txt reads too (cmake/layers.cmake):
one row per group of folders, | layer | name | library | folders under src/ | never includes |,
between the lines "<!-- layers" and "<!-- end of layers -->". Each file under src/ belongs to the
row of the deepest listed folder that holds it (the folder itself or one above it); `.` names the
files directly in src/. An `#include "..."` from a file into a file of a higher layer (a smaller
number) is a fault, and so is an include of a folder its row "never includes"; includes within a
layer and down are fine. System includes (<...>) are not checked. A folder of src/ that no row
lists, and a listed folder that is not in src/, are faults too.

Only folders are listed: a file whose layer differs from its folder's moves to a folder of its
layer. tools/ and tests/ are outside the check.

Usage: check_layers.py [--self-test] [--table FILE] [SRC_DIR]   (default: src, ARCHITECTURE.md)
Exit status 1 when a climb is found, with one `file:line: reason` line per climb.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DEFAULT_TABLE = os.path.join(ROOT, "ARCHITECTURE.md")
LIBRARIES = {"orvane_ui", "orvane_core", "orvane_barcode"}


class TableError(Exception):
    pass


class Row:
    def __init__(self, number, name, library, folders, never):
        self.number = number
        self.name = name
        self.library = library
        self.folders = folders  # relative to src/, "" for src/ itself
        self.never = never


def folder_cell(cell):
    """The folders of a table cell: `app/` `screens/` ... ("." is src/ itself)."""
    out = []
    for word in cell.replace("`", " ").split():
        word = word.rstrip("/")
        out.append("" if word == "." else word)
    return out


def read_table(text, where="the layer table"):
    """The rows of the layer table in `text`; raises TableError for a table that cannot stand."""
    rows = []
    inside = False
    seen = {}
    for lineno, line in enumerate(text.splitlines(), 1):
        if line.startswith("<!-- end of layers"):
            inside = False
            continue
        if line.startswith("<!-- layers"):
            inside = True
            continue
        if not inside or not re.match(r"^\| *[0-9]+ *\|", line):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 5:
            raise TableError(f"{where}:{lineno}: a row has five cells: layer, name, library, folders, never includes")
        number, name, library, folders, never = cells
        if library not in LIBRARIES:
            raise TableError(f"{where}:{lineno}: unknown library {library!r} (one of {', '.join(sorted(LIBRARIES))})")
        listed = folder_cell(folders)
        if not listed:
            raise TableError(f"{where}:{lineno}: the row {name!r} lists no folder")
        for folder in listed:
            if folder in seen:
                raise TableError(f"{where}:{lineno}: {folder or '.'}/ is listed twice (also at line {seen[folder]})")
            seen[folder] = lineno
        rows.append(Row(int(number), name, library, listed, folder_cell(never)))
    if not rows:
        raise TableError(f"{where}: no layer table (rows between <!-- layers and <!-- end of layers -->)")
    return rows


def load_table(path):
    with open(path, encoding="utf-8") as f:
        return read_table(f.read(), os.path.relpath(path))


INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def row_of(rel, rows):
    """The row of the deepest listed folder that holds the file `rel` (relative to src/)."""
    folder = os.path.dirname(rel)
    best = None
    best_length = -1
    for row in rows:
        for listed in row.folders:
            holds = folder == listed or (listed != "" and folder.startswith(listed + "/"))
            if holds and len(listed) > best_length:
                best, best_length = row, len(listed)
    return best


def in_folders(rel, folders):
    return any(rel.startswith(folder + "/") for folder in folders)


def resolve(src_root, including_rel, target):
    """The included file's path relative to src/: as written when it names a src/ path, else
    relative to the including file's folder (generated headers live in the build tree and are
    taken as written)."""
    if os.path.exists(os.path.join(src_root, target)):
        return os.path.normpath(target)
    local = os.path.normpath(os.path.join(os.path.dirname(including_rel), target))
    if os.path.exists(os.path.join(src_root, local)):
        return local
    return os.path.normpath(target)


def check(src_root, rows):
    faults = []
    for root, dirs, files in os.walk(src_root):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src_root).replace(os.sep, "/")
            own = row_of(rel, rows)
            if own is None:
                faults.append(f"{path}:1: in no layer; list its folder in the layer table of ARCHITECTURE.md")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for lineno, line in enumerate(f, 1):
                    m = INCLUDE_RE.match(line)
                    if not m:
                        continue
                    target = resolve(src_root, rel, m.group(1)).replace(os.sep, "/")
                    if in_folders(target, own.never):
                        faults.append(f"{path}:{lineno}: {own.name} includes {target}, which it never includes; let the "
                                      f"composition hand it over as a callback or a route name")
                        continue
                    theirs = row_of(target, rows)
                    if theirs is None or theirs.number >= own.number:
                        continue
                    faults.append(f"{path}:{lineno}: {own.name} (layer {own.number}) includes "
                                  f"{target}, {theirs.name} (layer {theirs.number}) above it")
    return faults


def missing_folders(src_root, rows):
    """The listed folders that are not in `src_root`: a row left behind by a move."""
    return [f"{os.path.join(src_root, folder)}: listed in the layer table ({row.name}) but not in {src_root}"
            for row in rows for folder in row.folders if not os.path.isdir(os.path.join(src_root, folder))]


def libraries_by_cmake(table_path, rels):
    """The library cmake/layers.cmake gives each of `rels` from the table, as the build reads it;
    None when cmake is not installed."""
    cmake = shutil.which("cmake")
    if cmake is None:
        return None
    done = subprocess.run([cmake, f"-DORVANE_LAYERS_TABLE={table_path}", f"-DORVANE_LAYERS_FILES={';'.join(rels)}",
                           "-P", os.path.join(ROOT, "cmake", "layers.cmake")], capture_output=True, text=True)
    if done.returncode != 0:
        raise TableError(f"cmake/layers.cmake failed: {done.stderr.strip()}")
    out = {}
    for line in done.stdout.splitlines():
        if line.startswith("-- file|"):
            _, rel, library = line.split("|", 2)
            out[rel] = library
    return out


def files_case(files, rows):
    """The faults `check` finds in a tree of `files` ({path: text}) under the table `rows`."""
    with tempfile.TemporaryDirectory() as tmp:
        for rel, text in files.items():
            path = os.path.join(tmp, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return check(tmp, rows)


# A table as the document writes one, for the cases about the table itself.
SMALL_TABLE = """Prose before the table | 1 | is no row.
<!-- layers: read by the check -->
| layer | name | library | folders under src/ | never includes |
|---|---|---|---|---|
| 1 | ui | orvane_ui | `screens/` `composition/` | |
| 2 | core | orvane_core | `.` `cubit/` `utils/` | |
<!-- end of layers -->
| 3 | after the table | orvane_core | `models/` | |
"""


def table_cases(rows):
    """The shared table: refused when it cannot stand, followed as written, the same as the build
    reads it, and naming only folders that are there."""
    ok = True

    def expect(what, got, wanted):
        nonlocal ok
        if got != wanted:
            ok = False
            print(f"self-test: {what}: got {got!r}, expected {wanted!r}")

    bad_tables = {
        "a row of four cells": "<!-- layers\n| 1 | ui | orvane_ui | `screens/` |\n<!-- end of layers -->\n",
        "an unknown library": "<!-- layers\n| 1 | ui | orvane_widgets | `screens/` | |\n<!-- end of layers -->\n",
        "a folder listed twice": "<!-- layers\n| 1 | ui | orvane_ui | `screens/` | |\n| 2 | core | orvane_core | `screens/` | |\n"
                                 "<!-- end of layers -->\n",
        "a row without folders": "<!-- layers\n| 1 | ui | orvane_ui | | |\n<!-- end of layers -->\n",
        "no table": "| 1 | ui | orvane_ui | `screens/` | |\n",
    }
    for what, text in bad_tables.items():
        try:
            read_table(text)
            expect(what, "read", "refused")
        except TableError:
            pass
    small = read_table(SMALL_TABLE)
    expect("rows between the markers only", [(r.number, r.folders) for r in small], [(1, ["screens", "composition"]), (2, ["", "cubit", "utils"])])
    # The check follows the table it is given: here the composition sits with the screens.
    expect("a table placing composition/ with the screens",
           len(files_case({"composition/c.cpp": '#include "screens/s.h"\n', "screens/s.h": ""}, small)), 0)
    expect("the same include under the project's table",
           len(files_case({"composition/c.cpp": '#include "screens/s.h"\n', "screens/s.h": ""}, rows)), 1)
    # A folder the table names must be in the tree.
    with tempfile.TemporaryDirectory() as tmp:
        for folder in ("screens", "cubit"):
            os.makedirs(os.path.join(tmp, folder))
        expect("listed folders missing from the tree", [m.split(":")[0] for m in missing_folders(tmp, small)],
               [os.path.join(tmp, "composition"), os.path.join(tmp, "utils")])
    # The build reads the same table: each folder of the project's table, and a file deeper in it,
    # goes to the library the check's reading names.
    probes = []
    for row in rows:
        for folder in row.folders:
            probes += [f"{folder}/x.cpp", f"{folder}/deeper/x.cpp"] if folder else ["x.cpp"]
    by_cmake = libraries_by_cmake(DEFAULT_TABLE, probes)
    if by_cmake is None:
        print("check_layers self-test: cmake not installed; the build's reading of the table is not compared")
    else:
        expect("libraries as the build reads the table", by_cmake, {p: row_of(p, rows).library for p in probes})
    return ok


def self_test():
    rows = load_table(DEFAULT_TABLE)
    cases = [
        # (files {path: text}, expected number of faults), under the project's table.
        ({"repositories/a_repository.h": '#include "cubit/reports/x.h"\n',
          "cubit/reports/x.h": ""}, 1),
        ({"cubit/a/a_cubit.h": '#include "repositories/r.h"\n#include "utils/u.h"\n',
          "repositories/r.h": "", "utils/u.h": ""}, 0),
        ({"services/a_registrations.cpp": '  #  include "cubit/a/a_cubit.h"\n',
          "cubit/a/a_cubit.h": ""}, 1),
        ({"models/m.h": '#include "services/staff_permission_service.h"\n',
          "services/staff_permission_service.h": ""}, 1),
        ({"sync/s.cpp": '#include "services/reports/r.h"\n', "services/reports/r.h": ""}, 1),
        ({"services/reports/r.cpp": '#include "sync/s.h"\n#include <cubit/x.h>\n',
          "sync/s.h": ""}, 0),
        # The composition root registers the state holders and everything below them; it is built
        # into the core library, without the widgets.
        ({"composition/service_locator_setup.cpp": '#include "cubit/a/a_cubit.h"\n#include "db/d.h"\n',
          "cubit/a/a_cubit.h": "", "db/d.h": ""}, 0),
        ({"composition/service_locator_setup.cpp": '#include "screens/s.h"\n', "screens/s.h": ""}, 1),
        ({"cubit/a/a_cubit.cpp": '#include "composition/holder_registrations.h"\n',
          "composition/holder_registrations.h": ""}, 1),
        ({"app/main_window.cpp": '#include "composition/holder_registrations.h"\n',
          "composition/holder_registrations.h": ""}, 0),
        # The service locator is the composition's: the ui may ask it, the state holders and every
        # layer below may not. No file stands in src/ itself.
        ({"cubit/a/a_cubit.cpp": '#include "composition/service_locator.h"\n', "composition/service_locator.h": ""}, 1),
        ({"repositories/r.cpp": '#include "composition/service_locator.h"\n', "composition/service_locator.h": ""}, 1),
        ({"screens/s.cpp": '#include "composition/service_locator.h"\n', "composition/service_locator.h": ""}, 0),
        ({"service_locator.h": ""}, 1),
        # The navigation includes no widget; the widgets may use the navigator.
        ({"routes/route_table.cpp": '#include "widgets/common/modal_overlay.h"\n', "widgets/common/modal_overlay.h": ""}, 1),
        ({"widgets/common/modal_overlay.cpp": '#include "routes/navigator.h"\n', "routes/navigator.h": ""}, 0),
        ({"sync/sync_queue_repository.cpp": '#include "repositories/party_repository.h"\n',
          "repositories/party_repository.h": ""}, 1),
        # The logger sits with the platform, which it writes its files through.
        ({"platform/logger/logger.cpp": '#include "utils/u.h"\n', "utils/u.h": ""}, 1),
        ({"platform/logger/logger.cpp": '#include "platform/app_paths.h"\n', "platform/app_paths.h": ""}, 0),
        ({"platform/p.cpp": '#include "platform/logger/logger.h"\n', "platform/logger/logger.h": ""}, 0),
        ({"platform/p.cpp": '#include "utils/format.h"\n', "utils/format.h": ""}, 1),
        ({"platform/barcode/b.cpp": '#include "platform/p.h"\n#include "platform/logger/logger.h"\n',
          "platform/p.h": "", "platform/logger/logger.h": ""}, 0),
        ({"utils/a/b.cpp": '#include "../c.h"\n', "utils/c.h": ""}, 0),
        ({"models/a/b.cpp": '#include "../../cubit/c.h"\n', "cubit/c.h": ""}, 1),
        ({"models/m.cpp": '// #include "cubit/c.h" is not an include\n', "cubit/c.h": ""}, 0),
        ({"stray/x.cpp": ""}, 1),
        # Shared widgets and the navigation name no screen; screens and the composition may.
        ({"widgets/layouts/sidebar.cpp": '#include "screens/company/add_company_form.h"\n',
          "screens/company/add_company_form.h": ""}, 1),
        ({"routes/app_routes.cpp": '#include "screens/home/home_screen.h"\n', "screens/home/home_screen.h": ""}, 1),
        ({"app/app_routes.cpp": '#include "screens/home/home_screen.h"\n#include "widgets/w.h"\n',
          "screens/home/home_screen.h": "", "widgets/w.h": ""}, 0),
        ({"screens/a/a.cpp": '#include "screens/b/b.h"\n#include "routes/navigator.h"\n',
          "screens/b/b.h": "", "routes/navigator.h": ""}, 0),
        # A folder is named whole: "db" does not hold "dbx/".
        ({"dbx/x.cpp": ""}, 1),
    ]
    ok = True
    for files, expected in cases:
        got = files_case(files, rows)
        if len(got) != expected:
            ok = False
            print(f"self-test: {sorted(files)} gave {len(got)} faults, expected {expected}: {got}")
    ok = table_cases(rows) and ok
    if not ok:
        return 1
    print("check_layers self-test: ok")
    return 0


def main(argv):
    table = DEFAULT_TABLE
    if "--table" in argv:
        at = argv.index("--table")
        table = argv[at + 1]
        argv = argv[:at] + argv[at + 2:]
    try:
        if "--self-test" in argv:
            return self_test()
        rows = load_table(table)
    except TableError as e:
        print(e)
        return 1
    args = [a for a in argv if not a.startswith("--")]
    src_root = args[0] if args else "src"
    faults = missing_folders(src_root, rows) + check(src_root, rows)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

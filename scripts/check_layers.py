#!/usr/bin/env python3
"""Refuses an #include that climbs a layer.

The program is built in layers; a layer calls the layers below it and never one above. Each
file under src/ belongs to the layer of the deepest folder listed in LAYERS below that holds it
(the folder itself or one above it); "" names the files directly in src/. An `#include "..."`
from a file into a file of a higher layer is a fault; includes within a layer and down are fine.
System includes (<...>) are not checked.

  1 ui             screens, widgets, dialogs, routes, theme, app, and the composition root
                   (composition/): it alone registers the state holders and picks the screens
  2 state holders  cubit/
  3 documents      services/ (documents, import, exports, report files, printing, the activity
                   logger), pdf_designs/, sheet_designs/, mixins/
  4 repositories   db/repositories/ (one per table, and the report queries)
  5 sync, session  sync/ (the outbox, replay, pulls and conflicts, the session manager, the record
                   push, the outbox's own tables) and api/
  6 core           the service registry (src/ itself), db/ core, models/, utils/, generated/,
                   app_startup/
  7 platform       platform/, utils/logger/

Within the ui layer the shared widgets and the navigation (widgets/, routes/, theme/) include
nothing from screens/: which screen a shared widget opens is chosen by the composition (app/,
composition/) and handed to it as a callback or a route name.

Only folders are listed: a file whose layer differs from its folder's moves to a folder of its
layer. tools/ and tests/ are outside the check.

Usage: check_layers.py [--self-test] [SRC_DIR]   (default: src)
Exit status 1 when a climb is found, with one `file:line: reason` line per climb.
"""

import os
import re
import sys
import tempfile

# (layer number, name, folders relative to src/, each without a trailing "/").
LAYERS = [
    (1, "ui", ["screens", "widgets", "dialogs", "routes", "theme", "app", "composition"]),
    (2, "state holders", ["cubit"]),
    (3, "documents", ["services", "pdf_designs", "sheet_designs", "csv_designs", "xlsx_designs",
                      "mixins"]),
    (4, "repositories", ["db/repositories", "repositories"]),
    (5, "sync and session", ["sync", "api"]),
    (6, "core", ["", "db", "models", "utils", "generated", "app_startup"]),
    (7, "platform", ["platform", "utils/logger"]),
]

# Folders of the ui layer that open no particular screen, and the folders they may not include.
SHARED_UI = ["widgets", "routes", "theme"]
SCREENS = ["screens"]

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(rel):
    folder = os.path.dirname(rel)
    best = None
    for number, name, folders in LAYERS:
        for listed in folders:
            holds = folder == listed or (listed != "" and folder.startswith(listed + "/"))
            if holds and (best is None or len(listed) > len(best[2])):
                best = (number, name, listed)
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


def check(src_root):
    faults = []
    for root, dirs, files in os.walk(src_root):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src_root).replace(os.sep, "/")
            own = layer_of(rel)
            if own is None:
                faults.append(f"{path}:1: in no layer; list its folder in check_layers.py")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for lineno, line in enumerate(f, 1):
                    m = INCLUDE_RE.match(line)
                    if not m:
                        continue
                    target = resolve(src_root, rel, m.group(1)).replace(os.sep, "/")
                    if in_folders(rel, SHARED_UI) and in_folders(target, SCREENS):
                        faults.append(f"{path}:{lineno}: shared ui includes the screen {target}; let the "
                                      f"composition hand it over as a callback or a route name")
                        continue
                    theirs = layer_of(target)
                    if theirs is None or theirs[0] >= own[0]:
                        continue
                    faults.append(f"{path}:{lineno}: {own[1]} (layer {own[0]}) includes "
                                  f"{target}, {theirs[1]} (layer {theirs[0]}) above it")
    return faults


def self_test():
    cases = [
        # (files {path: text}, expected number of faults)
        ({"db/repositories/a_repository.h": '#include "cubit/reports/x.h"\n',
          "cubit/reports/x.h": ""}, 1),
        ({"cubit/a/a_cubit.h": '#include "db/repositories/r.h"\n#include "utils/u.h"\n',
          "db/repositories/r.h": "", "utils/u.h": ""}, 0),
        ({"services/a_registrations.cpp": '  #  include "cubit/a/a_cubit.h"\n',
          "cubit/a/a_cubit.h": ""}, 1),
        ({"models/m.h": '#include "services/staff_permission_service.h"\n',
          "services/staff_permission_service.h": ""}, 1),
        ({"sync/s.cpp": '#include "services/reports/r.h"\n', "services/reports/r.h": ""}, 1),
        ({"services/reports/r.cpp": '#include "sync/s.h"\n#include <cubit/x.h>\n',
          "sync/s.h": ""}, 0),
        ({"composition/service_locator_setup.cpp": '#include "cubit/a/a_cubit.h"\n#include "screens/s.h"\n',
          "cubit/a/a_cubit.h": "", "screens/s.h": ""}, 0),
        # Files directly in src/ are the core's service registry.
        ({"service_locator.h": '#include "utils/u.h"\n', "utils/u.h": ""}, 0),
        ({"service_locator.cpp": '#include "cubit/a/a_cubit.h"\n', "cubit/a/a_cubit.h": ""}, 1),
        ({"sync/sync_queue_repository.cpp": '#include "db/repositories/party_repository.h"\n',
          "db/repositories/party_repository.h": ""}, 1),
        ({"utils/logger/logger.cpp": '#include "utils/u.h"\n', "utils/u.h": ""}, 1),
        ({"platform/p.cpp": '#include "utils/logger/logger.h"\n', "utils/logger/logger.h": ""}, 0),
        ({"platform/p.cpp": '#include "utils/format.h"\n', "utils/format.h": ""}, 1),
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
        with tempfile.TemporaryDirectory() as tmp:
            for rel, text in files.items():
                path = os.path.join(tmp, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            got = check(tmp)
            if len(got) != expected:
                ok = False
                print(f"self-test: {sorted(files)} gave {len(got)} faults, expected {expected}: {got}")
    if not ok:
        return 1
    print("check_layers self-test: ok")
    return 0


def main(argv):
    if "--self-test" in argv:
        return self_test()
    args = [a for a in argv if not a.startswith("--")]
    src_root = args[0] if args else "src"
    faults = check(src_root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

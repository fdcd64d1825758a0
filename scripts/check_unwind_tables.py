#!/usr/bin/env python3
"""Refuses a linked binary whose unwind tables hold an entry of zero length.

g++ emits an unwind entry (FDE) of zero length for a function part that came out empty (the cold
half of a function split by -freorder-blocks-and-partition, or a body that is only
__builtin_unreachable()). Such an entry starts at the address of the next function. The installed
lld keeps it in the .eh_frame_hdr search table, and where it sorts after the next function's own
entry the unwinder finds the empty one, sees the address outside it and reports no frame: an
exception thrown through that function aborts the process instead of reaching its catch. GNU ld
and gold leave such entries out of the table; lld 14 does not.

The build compiles optimised code without the split, and this check runs after every link, so a
binary that could abort this way never leaves the build.

Usage: check_unwind_tables.py [--self-test] BINARY ...
Exit status 1 when an entry of zero length is found, naming the binary, the address and the
function that starts there.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

FDE = re.compile(r"\bFDE\b.*\bpc=([0-9a-f]+)\.\.([0-9a-f]+)")


def zero_length_entries(path):
    """Start addresses of the zero-length FDEs of a binary, each with whether a real FDE shares it."""
    out = subprocess.run(["readelf", "--debug-dump=frames", path], check=True,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    empty = []
    starts = set()
    for line in out.splitlines():
        m = FDE.search(line)
        if not m:
            continue
        begin, end = int(m.group(1), 16), int(m.group(2), 16)
        if begin == end:
            empty.append(begin)
        else:
            starts.add(begin)
    return [(a, a in starts) for a in sorted(set(empty))]


def symbols_at(path, addresses):
    """The demangled function names at the given addresses (best effort)."""
    wanted = set(addresses)
    names = {}
    try:
        out = subprocess.run(["nm", "-C", "--defined-only", path], check=True,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return names
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3:
            try:
                a = int(parts[0], 16)
            except ValueError:
                continue
            if a in wanted:
                names.setdefault(a, []).append(parts[2])
    return names


def check(paths):
    faults = 0
    for path in paths:
        found = zero_length_entries(path)
        if not found:
            continue
        names = symbols_at(path, [a for a, _ in found])
        for address, shared in found:
            faults += 1
            at = "; ".join(names.get(address, ["?"]))
            what = "hides the entry of the function at the same address" if shared else "is empty"
            print(f"{path}: unwind entry of zero length at 0x{address:x} {what} ({at}): an exception "
                  "thrown there aborts the process (compile without -freorder-blocks-and-partition, "
                  "or give the empty function a body)", file=sys.stderr)
    return faults


def self_test():
    """Builds a two-function program that meets the fault and one that does not, and checks both."""
    cxx = shutil.which("g++")
    lld = shutil.which("ld.lld")
    if not cxx or not lld:
        print("check_unwind_tables: self-test skipped (needs g++ and ld.lld)")
        return 0
    bad_src = ("__attribute__((cold)) void empty() { __builtin_unreachable(); }\n"
               "__attribute__((cold)) int main() { try { throw 42; } catch (int x) { return x; } }\n")
    good_src = "int main() { try { throw 42; } catch (int x) { return x; } }\n"
    with tempfile.TemporaryDirectory() as tmp:
        results = []
        for name, src, want_faults, want_rc in (("bad", bad_src, True, None), ("good", good_src, False, 42)):
            source = os.path.join(tmp, name + ".cpp")
            binary = os.path.join(tmp, name)
            with open(source, "w") as f:
                f.write(src)
            subprocess.run([cxx, "-O2", "-fuse-ld=lld", source, "-o", binary], check=True)
            faulty = bool(zero_length_entries(binary))
            rc = subprocess.run([binary], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
            ok = faulty == want_faults and (want_rc is None or rc == want_rc)
            results.append(ok)
            if not ok:
                print(f"check_unwind_tables: self-test misjudged the {name} program "
                      f"(zero-length entries: {faulty}, exit {rc})", file=sys.stderr)
        if not all(results):
            return 1
    print("check_unwind_tables: self-test passed")
    return 0


def main(argv):
    if argv and argv[0] == "--self-test":
        return self_test()
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    return 1 if check(argv) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

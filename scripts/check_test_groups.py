#!/usr/bin/env python3
"""Test folders linked into one executable must not define a class or struct of one name twice.

The test build links several tests/<folder>/ units into one executable (ORVANE_TEST_GROUPS in
tests/CMakeLists.txt). Two folders each defining, say, `class RecordingUiHost` outside an anonymous
namespace would link without a word: the linker keeps one copy of each inline member, and the
other folder's tests then run on a layout that is not theirs. This check names such pairs, with
file and line, before the build.

Usage: check_test_groups.py [tests folder]   (exit 1 when a clash is found)
       check_test_groups.py --self-test
"""
import collections
import os
import re
import sys
import tempfile

GROUP_LINE = re.compile(r'^\s*"(\w+)=([\w,]+)"')
TYPE_DEF = re.compile(r'^(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{')
ANON_OPEN = re.compile(r'^namespace\s*\{')
NAMED_OPEN = re.compile(r'^namespace\s+([\w:]+)\s*\{')


def groups_of(tests_dir):
    """Folder -> group name, from the group table of tests/CMakeLists.txt."""
    folder_group = {}
    with open(os.path.join(tests_dir, 'CMakeLists.txt'), encoding='utf-8') as f:
        for line in f:
            m = GROUP_LINE.match(line)
            if m:
                for folder in m.group(2).split(','):
                    folder_group[folder] = m.group(1)
    return folder_group


def type_definitions(path):
    """(qualified name, line) of each class or struct defined at namespace scope outside an
    anonymous namespace. Definitions start in the first column, as the code is formatted."""
    found = []
    stack = []
    with open(path, encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            stripped = line.strip()
            if ANON_OPEN.match(line):
                stack.append(None)
                continue
            m = NAMED_OPEN.match(line)
            if m:
                stack.append(m.group(1))
                continue
            if line.startswith('}') and stack and ('namespace' in line or stripped == '}'):
                stack.pop()
                continue
            if None in stack:
                continue
            m = TYPE_DEF.match(line)
            if m:
                found.append(('::'.join(stack + [m.group(1)]), number))
    return found


def clashes(tests_dir):
    folder_group = groups_of(tests_dir)
    seen = collections.defaultdict(lambda: collections.defaultdict(list))  # group -> name -> places
    for folder in sorted(os.listdir(tests_dir)):
        root = os.path.join(tests_dir, folder)
        if folder == 'support' or not os.path.isdir(root) or folder not in folder_group:
            continue
        for dirpath, _, files in os.walk(root):
            for name in sorted(files):
                if name.endswith(('.h', '.cpp')):
                    path = os.path.join(dirpath, name)
                    for type_name, line in type_definitions(path):
                        seen[folder_group[folder]][type_name].append((folder, path, line))
    found = []
    for group, names in sorted(seen.items()):
        for type_name, places in sorted(names.items()):
            if len({folder for folder, _, _ in places}) > 1:
                found.append((group, type_name, places))
    return found


def self_test():
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, 'CMakeLists.txt'), 'w') as f:
            f.write('set(ORVANE_TEST_GROUPS\n  "g_tests=a,b")\n')
        for folder, text in [('a', 'class Host : public X {\n};\nnamespace {\nstruct Local {\n};\n}\n'),
                             ('b', 'namespace {\nstruct Local {\n};\n} // namespace\nclass Host {\n};\n')]:
            os.makedirs(os.path.join(d, folder))
            with open(os.path.join(d, folder, 'x.h'), 'w') as f:
                f.write(text)
        found = clashes(d)
        assert [(g, n) for g, n, _ in found] == [('g_tests', 'Host')], found
    print('check_test_groups self-test passed')


def main():
    if sys.argv[1:] == ['--self-test']:
        self_test()
        return 0
    tests_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'tests')
    found = clashes(tests_dir)
    for group, type_name, places in found:
        where = ', '.join(f'{os.path.relpath(p, tests_dir)}:{line}' for _, p, line in places)
        print(f'{group}: "{type_name}" is defined in more than one folder linked together: {where}. '
              'Rename one, or put it in an anonymous namespace.')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())

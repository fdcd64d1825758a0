"""The source checks' self-tests share this: each bad snippet must be refused, each good one pass."""
import sys


def snippets_hold(name, check_text, bad, good, refused_what):
    """True when `check_text` finds a fault in every snippet of `bad` and none in `good`;
    prints each one that does not, naming the check `name`."""
    ok = True
    for snippet in bad:
        if not check_text(snippet):
            print(f"{name} self-test: {refused_what} not refused:\n  {snippet}", file=sys.stderr)
            ok = False
    for snippet in good:
        found = check_text(snippet)
        if found:
            print(f"{name} self-test: good form refused ({found[0][1]}):\n  {snippet}", file=sys.stderr)
            ok = False
    return ok

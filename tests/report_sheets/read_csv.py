"""Prints a CSV file as JSON, as Python's csv module reads it: whether it starts with the UTF-8
byte order mark, whether it holds a carriage return, and its rows. Usage: read_csv.py FILE"""
import csv
import io
import json
import sys


def main():
    raw = open(sys.argv[1], "rb").read()
    text = raw.decode("utf-8-sig")
    rows = list(csv.reader(io.StringIO(text, newline="")))
    print(json.dumps({
        "bom": raw.startswith(b"\xef\xbb\xbf"),
        "carriageReturns": raw.count(b"\r"),
        "endsWithLineFeed": raw.endswith(b"\n"),
        "rows": rows,
    }, ensure_ascii=False))


if __name__ == "__main__":
    main()

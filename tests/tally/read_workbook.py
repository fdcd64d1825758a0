"""Prints every sheet of a workbook as openpyxl reads it back: its rows of values (None for an
empty cell), the first cell's font and fill, and the column widths. Usage: read_workbook.py FILE"""
import json
import sys

import openpyxl


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    out = {"sheets": []}
    for ws in book.worksheets:
        rows = [list(r) for r in ws.iter_rows(values_only=True)]
        a1 = ws["A1"]
        out["sheets"].append({
            "name": ws.title,
            "rows": rows,
            "headerBold": bool(a1.font.b),
            "headerFill": ("#" + a1.fill.fgColor.rgb[-6:]) if a1.fill.fill_type == "solid" else "",
            "headerColour": ("#" + a1.font.color.rgb[-6:]) if a1.font.color is not None and isinstance(a1.font.color.rgb, str) else "",
            "widths": {k: v.width for k, v in ws.column_dimensions.items()},
        })
    print(json.dumps(out))


main()

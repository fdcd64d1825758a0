"""Prints a workbook's first sheet as JSON, as openpyxl reads it back: name, used range, merges,
column widths and, per non-empty or styled cell, value, type, number format, font, fill, border,
alignment. Usage: read_sheet.py FILE"""
import json
import sys

import openpyxl


def colour(c):
    if c is None or c.rgb is None or not isinstance(c.rgb, str):
        return ""
    return "#" + c.rgb[-6:]


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    ws = book.worksheets[0]
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            styled = c.has_style
            if c.value is None and not styled:
                continue
            value = c.value
            if hasattr(value, "isoformat"):
                value = value.isoformat()
            b = c.border
            cells[c.coordinate] = {
                "v": value,
                "t": c.data_type,
                "fmt": c.number_format,
                "font": c.font.name or "",
                "size": float(c.font.sz) if c.font.sz else 0.0,
                "bold": bool(c.font.b),
                "italic": bool(c.font.i),
                "colour": colour(c.font.color),
                "fill": colour(c.fill.fgColor) if c.fill.fill_type == "solid" else "",
                "border": all(getattr(b, e).style == "thin" for e in ("left", "right", "top", "bottom")),
                "borderColour": colour(b.left.color) if b.left.style else "",
                "align": c.alignment.horizontal or "",
                "vAlign": c.alignment.vertical or "",
                "wrap": bool(c.alignment.wrap_text),
                "indent": float(c.alignment.indent or 0),
            }
    widths = {k: v.width for k, v in ws.column_dimensions.items() if v.width}
    print(json.dumps({
        "sheets": len(book.worksheets),
        "name": ws.title,
        "maxRow": ws.max_row,
        "maxColumn": ws.max_column,
        "merges": sorted(str(m) for m in ws.merged_cells.ranges),
        "widths": widths,
        "cells": cells,
    }, ensure_ascii=False))


if __name__ == "__main__":
    main()

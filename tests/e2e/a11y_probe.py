#!/usr/bin/env python3
"""Reads Zorvane's window through the accessibility bus, as a screen reader does.

Usage: a11y_probe.py text | caret | list
  text   prints the text of the editable text named "ページ"
  caret  prints its caret offset
  list   prints the name of the title list (the list named "タイトル一覧"), if found
Exits 1 when the object is not (yet) on the bus.
"""
import sys

import pyatspi


def find(role, name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or "zorvane" not in (app.name or "").lower():
            continue
        hit = pyatspi.findDescendant(
            app, lambda o: o is not None and o.getRole() == role and o.name == name)
        if hit is not None:
            return hit
    return None


def main():
    what = sys.argv[1]
    if what == "list":
        obj = find(pyatspi.ROLE_LIST, "タイトル一覧")
        if obj is None:
            return 1
        print(obj.name)
        return 0
    obj = find(pyatspi.ROLE_TEXT, "ページ")
    if obj is None:
        return 1
    text = obj.queryText()
    if what == "text":
        sys.stdout.write(text.getText(0, -1))
    elif what == "caret":
        print(text.caretOffset)
    else:
        return 2
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Exception as e:  # the bus or the object may not be there yet
        print(f"a11y_probe: {e}", file=sys.stderr)
        sys.exit(1)

# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a program through the accessibility bus as a screen reader does, and prints what it found as
JSON: one record for each object that offers a text, with the window it stands in.

Usage: atspi_probe.py APPLICATION-NAME
Runs under the system's Python, which has the GObject bindings of at-spi2 (python3-gi,
gir1.2-atspi-2.0); DBUS_SESSION_BUS_ADDRESS names the session bus the program is on."""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(node, window, found, depth=0):
    if node is None or depth > 40:
        return
    role = node.get_role_name()
    if depth == 1:  # the application's own children are its windows
        window = node.get_name()
    interfaces = node.get_interfaces()
    if "Text" in interfaces:
        count = Atspi.Text.get_character_count(node)
        states = node.get_state_set()
        selections = []
        for n in range(Atspi.Text.get_n_selections(node)):
            selected = Atspi.Text.get_selection(node, n)
            selections.append([selected.start_offset, selected.end_offset])
        found.append({
            "window": window,
            "name": node.get_name(),
            "role": role,
            "text": Atspi.Text.get_text(node, 0, count),
            "caret": Atspi.Text.get_caret_offset(node),
            "selections": selections,
            "focused": states.contains(Atspi.StateType.FOCUSED),
            "editable": "EditableText" in interfaces and states.contains(Atspi.StateType.EDITABLE),
        })
    for i in range(node.get_child_count()):
        walk(node.get_child_at_index(i), window, found, depth + 1)


def main():
    name = sys.argv[1].lower()
    desktop = Atspi.get_desktop(0)
    found = []
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and (app.get_name() or "").lower() == name:
            walk(app, "", found)
    json.dump(found, sys.stdout)


if __name__ == "__main__":
    main()

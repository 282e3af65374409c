# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a program through the accessibility bus as a screen reader does, and prints what it found as
JSON.

Usage: atspi_probe.py APPLICATION-NAME          one record for each object that offers a text, with the
                                                window it stands in
       atspi_probe.py --tree APPLICATION-NAME   one record for every object: window, role, name,
                                                description, states, interfaces, label, and
                                                the role of the object it is in
       atspi_probe.py --events APPLICATION-NAME one line of JSON for each event a screen reader hears
                                                from the program (focus, names, texts, states,
                                                selections), flushed as it comes, until ended
Runs under the system's Python, which has the GObject bindings of at-spi2 (python3-gi,
gir1.2-atspi-2.0); DBUS_SESSION_BUS_ADDRESS names the session bus the program is on."""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def text_of(node):
    count = Atspi.Text.get_character_count(node)
    return Atspi.Text.get_text(node, 0, count)


def walk(node, window, found, depth=0):
    if node is None or depth > 40:
        return
    role = node.get_role_name()
    if depth == 1:  # the application's own children are its windows
        window = node.get_name()
    interfaces = node.get_interfaces()
    if "Text" in interfaces:
        states = node.get_state_set()
        selections = []
        for n in range(Atspi.Text.get_n_selections(node)):
            selected = Atspi.Text.get_selection(node, n)
            selections.append([selected.start_offset, selected.end_offset])
        found.append({
            "window": window,
            "name": node.get_name(),
            "role": role,
            "text": text_of(node),
            "caret": Atspi.Text.get_caret_offset(node),
            "selections": selections,
            "focused": states.contains(Atspi.StateType.FOCUSED),
            "editable": "EditableText" in interfaces and states.contains(Atspi.StateType.EDITABLE),
        })
    for i in range(node.get_child_count()):
        walk(node.get_child_at_index(i), window, found, depth + 1)


def states_of(node):
    states = node.get_state_set()
    return sorted(Atspi.StateType(s).value_nick for s in states.get_states())


def labels_of(node):
    names = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for n in range(relation.get_n_targets()):
                names.append(relation.get_target(n).get_name())
    return names


def describe(node, window):
    record = {
        "window": window,
        "role": node.get_role_name(),
        "name": node.get_name(),
        "description": node.get_description(),
        "states": states_of(node),
        "interfaces": list(node.get_interfaces()),
        "labels": labels_of(node),
        "children": node.get_child_count(),
    }
    if "Text" in record["interfaces"]:
        record["text"] = text_of(node)
    return record


def walk_all(node, window, found, depth=0, limit=400, parent=""):
    if node is None or depth > 40 or len(found) > 5000:
        return
    if depth == 1:
        window = node.get_name()
    role = "application"
    try:
        if depth > 0:
            found.append(dict(describe(node, window), parent=parent))
            role = found[-1]["role"]
        children = [node.get_child_at_index(i) for i in range(min(node.get_child_count(), limit))]
    except GLib.GError:
        return  # gone while it was read (a list's rows made anew): left out with what it held
    # A list of many rows: its first rows tell enough.
    for child in children:
        walk_all(child, window, found, depth + 1, limit, role)


def applications(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and (app.get_name() or "").lower() == name:
            yield app


def window_of(node):
    window = ""
    while node is not None and node.get_role() != Atspi.Role.APPLICATION:
        window = node.get_name()
        node = node.get_parent()
    return window


EVENTS = ["object:state-changed:focused", "object:state-changed:expanded", "object:state-changed:selected",
          "object:property-change:accessible-name", "object:property-change:accessible-description",
          "object:text-changed:insert", "object:text-changed:delete", "object:selection-changed",
          "object:value-changed", "object:property-change:accessible-value",
          "object:active-descendant-changed", "window:activate"]


def listen(name):
    def heard(event):
        try:
            source = event.source
            if source is None or (source.get_application().get_name() or "").lower() != name:
                return
            record = {"type": event.type, "detail1": event.detail1, "detail2": event.detail2,
                      "any": event.any_data if isinstance(event.any_data, (str, int)) else None,
                      "source": describe(source, window_of(source))}
            if isinstance(event.any_data, Atspi.Accessible):
                record["any"] = event.any_data.get_name()
            print(json.dumps(record), flush=True)
        except Exception as error:  # an object gone while it is read: the next event tells more
            print(json.dumps({"type": "error", "error": str(error)}), flush=True)

    listener = Atspi.EventListener.new(heard)
    for kind in EVENTS:
        listener.register(kind)
    print(json.dumps({"type": "listening"}), flush=True)
    Atspi.event_main()


def main():
    if sys.argv[1] == "--events":
        listen(sys.argv[2].lower())
        return
    found = []
    if sys.argv[1] == "--tree":
        for app in applications(sys.argv[2].lower()):
            walk_all(app, "", found)
    else:
        for app in applications(sys.argv[1].lower()):
            walk(app, "", found)
    json.dump(found, sys.stdout)


if __name__ == "__main__":
    main()

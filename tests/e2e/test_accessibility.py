# SPDX-License-Identifier: GPL-3.0-or-later
"""Zorv read through the accessibility bus, as a screen reader reads it."""

import datetime

from desktop import AccessibilityBus, DesktopTest

WEEK = b"2026-12-31 20:15-21:45 D01  + Silvester show\r\n"
CHANNELS = b"ARD  Das Erste\r\nZDF  Zweites Deutsches Fernsehen\r\n"
GUIDE = b"""<?xml version="1.0" encoding="UTF-8"?>
<tv>
  <channel id="bbc4.uk"><display-name>BBC Four</display-name></channel>
  <programme start="20261224201500 +0000" stop="20261224210000 +0000" channel="bbc4.uk">
    <title>The Sky at Night</title></programme>
</tv>
"""


def focused(item):
    return "focused" in item["states"]


class AccessibilityTest(DesktopTest):
    def setUp(self):
        super().setUp()
        self.bus = AccessibilityBus(self.desktop)
        self.addCleanup(self.bus.close)

    def start_with_week(self):
        self.write_bytes("week.zvd", WEEK)
        self.write_bytes("week.ZVC", CHANNELS)
        self.zorv.write_settings(DataFile=self.path("week.zvd"))
        self.zorv.start()
        self.desktop.wait_active("Zorv")

    def focus_to(self, window, role, name=None, keys=("Tab",), tries=12):
        """Presses the keys until the object of that role (and name) in the window has the focus."""
        def wanted(item):
            return item["window"] == window and item["role"] == role and (name is None or item["name"] == name)
        for _ in range(tries):
            found = [item for item in self.bus.tree() if wanted(item) and focused(item)]
            if found:
                return found[0]
            self.desktop.key(*keys)
        raise AssertionError(f"the {role} {name!r} in {window!r} never got the focus")

    def quit(self):
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)

    def test_add_dialog_date_field_reads_this_year_and_follows_the_caret(self):
        self.zorv.start()
        self.desktop.key("Insert")
        self.desktop.wait_active("Add")
        date = self.bus.wait_text("Add", "Date:")
        year = datetime.date.today().year
        self.assertTrue(date["text"].startswith(f"{year}-"), date)
        self.assertEqual(len(date["text"]), 10, date)
        self.assertTrue(date["focused"], date)
        self.assertTrue(date["editable"], date)
        self.assertEqual(date["selections"], [[5, 10]], date)  # typing goes after the year
        # Each field reads its format; the duration is named without the "/" that stands before it.
        formats = {item["name"]: item["description"] for item in self.bus.tree()
                   if item["window"] == "Add" and item["role"] == "text"}
        self.assertEqual(formats, {"Date:": "(yyyy-mm-dd)", "From:": "(hh:mm)", "To:": "(hh:mm)",
                                   "Duration:": "(minutes)", "Title:": ""})

        self.desktop.type("1224")
        self.desktop.key("Home", "Right", "Right")
        date = self.bus.wait_text("Add", "Date:", until=lambda item: item["caret"] == 2)
        self.assertEqual(date["text"], f"{year}-12-24")
        self.assertEqual(date["caret"], 2)

        self.desktop.key("Escape", "Escape")  # abandons the edit, then closes the dialog
        self.desktop.wait_no_window("Add")
        self.quit()

    def test_the_channel_box_reads_the_chosen_channel(self):
        self.start_with_week()
        events = self.bus.events()
        self.addCleanup(events.close)
        self.desktop.key("Insert")
        self.desktop.wait_active("Add")
        box = self.focus_to("Add", "combo box")
        self.assertEqual(box["labels"], ["Channel:"])
        self.assertIn("collapsed", box["states"])

        since = events.mark()
        self.desktop.key("Down")
        # The new choice is told as the box's new name, and the box reads it.
        told = events.wait("a new name of the channel box", since=since, until=lambda e: (
            e["type"] == "object:property-change:accessible-name" and e["source"]["role"] == "combo box"))
        self.assertEqual(told["source"]["name"], "ARD  Das Erste")
        events.wait("the channel box's selection changed", since=since, until=lambda e: (
            e["type"] == "object:selection-changed" and e["source"]["role"] == "combo box"))
        rows = self.bus.wait_objects("the chosen channel selected in the box's list", lambda item: (
            item["window"] == "Add" and item["role"] == "list item" and "selected" in item["states"]))
        self.assertEqual([row["name"] for row in rows], ["ARD  Das Erste"])

        self.desktop.key("alt+Down")
        self.bus.wait_object("the channel box expanded", lambda item: (
            item["window"] == "Add" and item["role"] == "combo box" and "expanded" in item["states"]))
        self.desktop.key("Escape")
        self.bus.wait_object("the channel box collapsed", lambda item: (
            item["window"] == "Add" and item["role"] == "combo box" and "collapsed" in item["states"]
            and item["name"] == "ARD  Das Erste"))
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Add")
        self.quit()

    def test_the_delete_dialogs_describe_what_they_delete(self):
        self.start_with_week()
        self.desktop.key("Down", "Delete")
        self.desktop.wait_active("Delete")
        dialog = self.bus.wait_object("the Delete dialog", lambda item: (
            item["window"] == "Delete" and item["role"] == "dialog"))
        self.assertEqual(dialog["description"], "2026-12-31 20:15-21:45 D01 Silvester show")
        # The read-only fields are reached by Tab, and read with their labels.
        title = self.focus_to("Delete", "text", "Title:")
        self.assertIn("read-only", title["states"])
        self.assertEqual(title["text"], "Silvester show")
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Delete")

        self.desktop.key("F4")
        self.desktop.wait_active("Zorv: Channel list")
        self.desktop.key("Down", "Up", "Delete")
        self.desktop.wait_active("Delete channel")
        dialog = self.bus.wait_object("the Delete channel dialog", lambda item: (
            item["window"] == "Delete channel" and item["role"] == "dialog"))
        self.assertEqual(dialog["description"], "ARD Das Erste")
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Delete channel")
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Zorv: Channel list")
        self.quit()

    def test_the_focus_tells_the_current_row(self):
        today = datetime.date.today()
        days = [(today + datetime.timedelta(days=n)).isoformat() for n in (-1, 1, 2)]
        self.write_bytes("week.zvd", "".join(f"{day} 20:15-21:45 ARD  + Show {n}\r\n"
                                             for n, day in enumerate(days)).encode())
        self.zorv.write_settings(DataFile=self.path("week.zvd"))
        events = self.bus.events()
        self.addCleanup(events.close)

        def row_focused(since, title):
            return events.wait(f"the focus on the row {title!r}", since=since, until=lambda e: (
                e["type"] == "object:state-changed:focused" and e["detail1"] == 1
                and e["source"]["role"] == "list item" and title in e["source"]["name"]))

        # The list opens with its top row current (all three rows fit), and the focus says which.
        self.zorv.start()
        self.desktop.wait_active("Zorv")
        row = row_focused(0, "Show 0")
        self.assertTrue(row["source"]["name"].startswith(days[0]), row)
        self.assertEqual(row["source"]["description"], "record")  # the "+" in words
        # Back from a dialog, the row again.
        self.desktop.key("Insert")
        self.desktop.wait_active("Add")
        since = events.mark()
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Add")
        row_focused(since, "Show 0")
        # Go to now from the last row: the row of now is focused and selected, so Enter changes it.
        self.desktop.key("Down", "Down", "Down")
        row_focused(since, "Show 2")
        since = events.mark()
        self.desktop.key("ctrl+g")
        row = row_focused(since, "Show 1")
        self.bus.wait_object("the row of now selected", lambda item: (
            item["window"] == "Zorv" and item["role"] == "list item" and "Show 1" in item["name"]
            and "selected" in item["states"]))
        self.desktop.key("Return")
        self.desktop.wait_active("Change")
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Change")
        self.quit()

    def open_guide(self):
        self.desktop.env["TZ"] = "Europe/London"
        self.write_bytes("tonight.xml", GUIDE)
        self.start_with_week()
        self.desktop.key("ctrl+i")
        self.desktop.wait_active("Import guide")
        self.desktop.type(self.path("tonight.xml"))
        self.desktop.key("Return")
        self.desktop.wait_active("Zorv: Guide")

    def test_lists_and_tables_are_named_by_their_labels(self):
        self.open_guide()
        views = self.bus.wait_objects("the lists and tables", lambda item: (
            item["role"] in ("list", "table", "tree table") and "showing" in item["states"]))
        self.assertEqual(sorted((view["window"], view["name"]) for view in views),
                         [("Zorv", "Entries"), ("Zorv: Guide", "Channels"), ("Zorv: Guide", "Days"),
                          ("Zorv: Guide", "Programmes")])
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Zorv: Guide")
        self.desktop.key("alt+o", "w")
        self.desktop.wait_active("Watch rules")
        rules = self.bus.wait_object("the rules", lambda item: (
            item["window"] == "Watch rules" and item["role"] in ("tree", "tree table", "table", "list")))
        self.assertEqual(rules["name"], "Rules, in the order they apply")
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Watch rules")
        self.quit()

    def test_results_are_told_through_a_status_bar(self):
        self.desktop.env["TZ"] = "Europe/London"
        self.write_bytes("tonight.xml", GUIDE)
        self.start_with_week()
        status = self.bus.wait_object("the main window's status bar", lambda item: (
            item["window"] == "Zorv" and item["role"] == "status bar"))
        self.assertEqual(status["name"], "Status")
        self.assertTrue(status["text"].endswith("week.zvd"), status)

        self.desktop.key("ctrl+i")
        self.desktop.wait_active("Import guide")
        self.desktop.type(self.path("tonight.xml"))
        self.desktop.key("Return")
        self.desktop.wait_active("Zorv: Guide")
        events = self.bus.events()
        self.addCleanup(events.close)
        since = events.mark()
        self.desktop.key("alt+p", "Home", "Return")  # adds the programme
        told = events.wait("the result told as the status bar's text", since=since, until=lambda e: (
            e["type"] == "object:text-changed:insert" and e["source"]["role"] == "status bar"
            and "added" in (e["any"] or "")))
        self.assertEqual(told["any"], "1 entry added, 0 already in the list")
        self.assertEqual(told["source"]["window"], "Zorv: Guide")
        self.assertEqual(told["source"]["name"], "Status")
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Zorv: Guide")
        self.desktop.wait_active("Zorv")
        self.desktop.key("alt+x")
        self.desktop.wait_active("Confirm")  # the list was changed: save it?
        self.desktop.key("n")
        self.assertEqual(self.zorv.wait_exit(), 0)

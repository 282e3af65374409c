# SPDX-License-Identifier: GPL-3.0-or-later
"""Zorv read through the accessibility bus, as a screen reader reads it."""

import datetime
import time

import test_reminders
from desktop import WAIT_SECONDS, AccessibilityBus, DesktopTest, wait_for

WEEK = b"2026-12-31 20:15-21:45 D01  + Silvester show\r\n"
CHANNELS = b"ARD  Das Erste\r\nZDF  Zweites Deutsches Fernsehen\r\n"
GUIDE = b"""<?xml version="1.0" encoding="UTF-8"?>
<tv>
  <channel id="bbc4.uk"><display-name>BBC Four</display-name></channel>
  <programme start="20261224201500 +0000" stop="20261224210000 +0000" channel="bbc4.uk">
    <title>The Sky at Night</title></programme>
</tv>
"""


CLASHING_WEEK = (b"2026-12-31 20:15-21:45 D02  ? Gala\r\n"
                 b"2026-12-31 21:00-22:30 D01  + Silvester show\r\n")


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

    def text_events(self, events, since, name):
        return [(e["type"].rsplit(":", 1)[1], e["detail1"], e["any"]) for e in events.heard()[since:]
                if e["type"].startswith("object:text-changed") and e["source"]["name"] == name]

    def test_a_masked_field_tells_the_one_character_a_key_changes(self):
        self.zorv.start()
        events = self.bus.events()
        self.addCleanup(events.close)
        self.desktop.key("Insert")
        self.desktop.wait_active("Add")
        year = datetime.date.today().year
        self.bus.wait_text("Add", "Date:")
        self.desktop.type("1224")
        self.bus.wait_text("Add", "Date:", until=lambda item: item["text"] == f"{year}-12-24")

        since = events.mark()
        self.desktop.key("BackSpace")
        # The blank left in the "4"'s place is what the field reads there: its text keeps its width.
        date = self.bus.wait_text("Add", "Date:", until=lambda item: item["caret"] == 9)
        self.assertEqual(date["text"], f"{year}-12-2 ")
        self.desktop.type("5")
        events.wait("the typed 5 told", since=since, until=lambda e: (
            e["type"] == "object:text-changed:insert" and e["any"] == "5"))
        self.assertEqual(self.text_events(events, since, "Date:"),
                         [("delete", 9, "4"), ("insert", 9, " "), ("delete", 9, " "), ("insert", 9, "5")])
        self.desktop.key("Escape", "Escape")
        self.desktop.wait_no_window("Add")
        self.quit()

    def test_the_clash_warning_is_the_record_choices_description(self):
        self.write_bytes("week.zvd", CLASHING_WEEK)
        self.zorv.write_settings(DataFile=self.path("week.zvd"))
        self.zorv.start()
        self.desktop.wait_active("Zorv")
        events = self.bus.events()
        self.addCleanup(events.close)
        self.desktop.key("Home", "Return")  # changes the top row
        self.desktop.wait_active("Change")
        neutral = self.focus_to("Change", "radio button", "Neutral")
        self.assertEqual(neutral["description"], "")

        since = events.mark()
        self.desktop.key("Left", "Left")  # from Neutral over No to Yes, which is checked as it gets the focus
        warning = "Overlaps with 21:00-22:30 D01 Silvester show"
        events.wait("the warning told on the Record choice", since=since, until=lambda e: (
            e["type"] == "object:property-change:accessible-description"
            and e["source"]["name"] == "Yes" and e["source"]["description"] == warning))
        choice = self.bus.wait_objects("the Record choice with the warning", lambda item: (
            item["window"] == "Change" and item["name"] in ("Record", "Yes")
            and item["description"] == warning))
        self.assertEqual(sorted(item["name"] for item in choice), ["Record", "Yes"])
        self.assertTrue(any(focused(item) for item in choice if item["name"] == "Yes"), choice)

        since = events.mark()
        self.desktop.key("Right")  # No: nothing is recorded, so nothing clashes
        events.wait("the warning taken back", since=since, until=lambda e: (
            e["type"] == "object:property-change:accessible-description"
            and e["source"]["name"] == "No" and e["source"]["description"] == ""))
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Change")
        self.quit()

    def test_the_reminders_window_is_an_alert_that_leaves_the_focus(self):
        self.write_bytes("week.zvd", test_reminders.entry_starting_in(3, "D01  + Christmas concert") + b"\r\n")
        self.zorv.write_settings(DataFile=self.path("week.zvd"))
        self.zorv.start()  # no notification service on this desktop: the reminders come in a window
        self.desktop.wait_active("Zorv")
        self.desktop.wait_window("Zorv reminders")
        alert = self.bus.wait_object("the reminders alert", lambda item: (
            item["window"] == "Zorv reminders" and item["name"] == "Zorv reminders" and item["role"] == "alert"))
        self.assertIn("D01 Christmas concert", alert["description"])
        show = self.bus.wait_object("the Show button", lambda item: (
            item["window"] == "Zorv reminders" and item["role"] == "push button" and item["name"] == "Show"))
        self.assertIn("is-default", show["states"])
        self.assertEqual(self.desktop.active_title(), "Zorv")
        self.quit()

    def test_windows_have_their_roles_and_every_button_a_name(self):
        self.open_guide()
        tree = self.bus.tree()
        windows = {item["name"]: item["role"] for item in tree if item["window"] == item["name"]
                   and item["name"] in ("Zorv", "Zorv: Guide")}
        self.assertEqual(windows, {"Zorv": "frame", "Zorv: Guide": "frame"})
        buttons = [item for item in tree if item["window"] in ("Zorv", "Zorv: Guide")
                   and item["role"] in ("push button", "toggle button", "check box")]
        self.assertEqual([item for item in buttons if not item["name"]], [])
        self.assertIn("Clear the filter", [item["name"] for item in buttons])
        # The main window's toolbar is named, and what parts its groups of buttons is a separator.
        toolbars = [item["name"] for item in tree if item["window"] == "Zorv" and item["role"] == "tool bar"]
        self.assertEqual(toolbars, ["Toolbar"])
        in_toolbar = [item for item in tree if item["window"] == "Zorv" and item["parent"] == "tool bar"]
        self.assertEqual([item for item in in_toolbar if item["role"] == "filler"
                          or (item["role"] != "separator" and not item["name"])], [])
        self.assertEqual(len([item for item in in_toolbar if item["role"] == "separator"]), 5)
        # A window too narrow for its toolbar shows the button for the tools left out.
        self.desktop.xdotool("windowsize", self.zorv.window(), "160", "400")
        self.bus.wait_object("the toolbar's button for more tools", lambda item: (
            item["window"] == "Zorv" and item["role"] == "check box" and item["name"] == "More tools"
            and "showing" in item["states"]))
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Zorv: Guide")
        self.quit()

    def test_the_help_reads_as_a_document_whose_links_keys_follow(self):
        self.zorv.start()
        self.desktop.wait_active("Zorv")
        events = self.bus.events()
        self.addCleanup(events.close)
        self.desktop.key("F1")
        self.desktop.wait_active("Zorv Help")
        self.bus.wait_object("the help window", lambda item: (
            item["window"] == "Zorv Help" and item["name"] == "Zorv Help" and item["role"] == "frame"))
        self.focus_to("Zorv Help", "document frame", "Zorv Help: Index")

        def shown(until):
            """The help's document once until(document) holds."""
            found = []

            def ready():
                found[:] = [item for item in self.bus.texts() if item["window"] == "Zorv Help"
                            and item["role"] == "document frame" and until(item)]
                return bool(found)
            wait_for(ready, "the help's document is not as awaited")
            return found[0]

        self.desktop.key("Tab")  # to the first link after the caret, which stands at the index's heading
        index = shown(lambda item: item["selections"])
        start, end = index["selections"][0]
        self.assertEqual(index["text"][start:end], "General information")

        since = events.mark()
        self.desktop.key("Return")
        events.wait("the topic's title told", since=since, until=lambda e: (
            e["type"] == "object:property-change:accessible-name" and e["source"]["name"] == "General information"))
        topic = shown(lambda item: item["name"] == "General information")
        self.assertTrue(topic["text"][topic["caret"]:].startswith("General information"), topic["caret"])
        heading = topic["caret"]
        self.desktop.key("Down")
        line = shown(lambda item: item["caret"] > heading)
        self.assertTrue(line["text"][line["caret"]:].startswith("What Zorv does"), line["text"][line["caret"]:][:40])

        since = events.mark()
        self.desktop.key("alt+Left")  # back to the index
        events.wait("the index's title told", since=since, until=lambda e: (
            e["type"] == "object:property-change:accessible-name" and e["source"]["name"] == "Zorv Help: Index"))
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Zorv Help")
        self.quit()

    def only_one_focused(self, what):
        """The one object that reports the focus, once only one does."""
        deadline = time.monotonic() + WAIT_SECONDS
        found = []
        while time.monotonic() < deadline:
            found = [item for item in self.bus.tree() if focused(item)]
            if len(found) == 1:
                return found[0]
            time.sleep(0.3)
        raise AssertionError(f"{what}: {[(item['window'], item['role'], item['name']) for item in found]} "
                             "report the focus")

    def test_one_object_reports_the_focus_the_one_the_keys_go_to(self):
        self.open_guide()
        # The lists' current items (the channel, the day, the programme) do not report the focus while
        # it is elsewhere; Tab into the channels, and their current one alone does.
        self.assertEqual(self.only_one_focused("the guide window opened")["window"], "Zorv: Guide")
        reached = self.focus_to("Zorv: Guide", "list item")
        channel = self.only_one_focused("in the channels")
        self.assertEqual((channel["window"], channel["role"], channel["name"]),
                         ("Zorv: Guide", "list item", reached["name"]))
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Zorv: Guide")

        self.desktop.key("alt+o", "w")
        self.desktop.wait_active("Watch rules")
        self.desktop.key("alt+n")
        self.desktop.wait_active("New watch rule")
        self.desktop.type("Night")
        self.desktop.key("Tab")
        self.desktop.type("Sky")
        self.desktop.key("Return")
        self.desktop.wait_active("Watch rules")
        # Back from the editor, the new rule is the list's current row; one object has the focus.
        self.assertEqual(self.only_one_focused("back from the new rule")["window"], "Watch rules")
        self.bus.wait_object("the new rule current in the list", lambda item: (
            item["window"] == "Watch rules" and "Night" in item["name"] and "selected" in item["states"]))
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Watch rules")
        self.quit()

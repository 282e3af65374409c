# SPDX-License-Identifier: GPL-3.0-or-later
"""Undo and Redo in the real window: an added entry taken back, done again, and taken back before closing."""

from desktop import DesktopTest

LINE = b"2026-12-24 20:15-21:45      ? Evening concert\r\n"


class UndoTest(DesktopTest):
    def add_entry(self):
        self.desktop.key("Insert")
        self.desktop.wait_active("Add")
        self.desktop.key("Home")
        self.desktop.type("20261224")
        self.desktop.key("Tab", "Tab")  # past the record mark to the start time
        self.desktop.type("2015")
        self.desktop.key("Tab")
        self.desktop.type("2145")
        self.desktop.key("Tab", "Tab", "Tab")  # duration, channel, then the title
        self.desktop.type("Evening concert")
        self.desktop.key("Return")
        self.desktop.wait_no_window("Add")
        self.desktop.wait_active("Zorv")

    def assert_entry_selected(self, selected):
        """Del opens the Delete dialog only on a selected entry; an empty list has none."""
        self.desktop.key("Delete")
        if selected:
            self.desktop.wait_active("Delete")
            self.desktop.key("Escape")
            self.desktop.wait_no_window("Delete")
            self.desktop.wait_active("Zorv")
        else:
            self.zorv.assert_nothing_in_front("Del opened something on an empty list")
            self.assertEqual(self.desktop.windows("Delete"), [])

    def test_undo_redo_undo_then_exit_asks_nothing(self):
        self.zorv.start()
        self.add_entry()
        self.assert_entry_selected(True)
        self.desktop.key("ctrl+z")
        self.assert_entry_selected(False)
        self.desktop.key("ctrl+y")
        self.assert_entry_selected(True)
        self.desktop.key("ctrl+z")
        self.assert_entry_selected(False)
        self.desktop.key("alt+x")
        # No "Save changes?": the program ends at once.
        self.assertEqual(self.zorv.wait_exit(), 0)
        self.assertEqual(self.desktop.windows("Confirm"), [])

    def test_redone_entry_is_saved_byte_for_byte(self):
        self.zorv.start()
        self.add_entry()
        self.desktop.key("ctrl+z", "ctrl+shift+z")  # Redo's second key
        window = self.zorv.window()
        self.desktop.key("F2")  # an unnamed document opens the Save as dialog
        self.desktop.wait_focus_leaves(window)
        self.desktop.key("ctrl+a")
        self.desktop.type(self.path("redone.zvd"))
        self.desktop.key("Return")
        self.desktop.wait_active("Zorv")
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)
        self.assertEqual(self.read_bytes("redone.zvd"), LINE)

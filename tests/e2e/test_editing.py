# SPDX-License-Identifier: GPL-3.0-or-later
"""Adding an entry and a channel through the dialogs and saving them into a new data file."""

from desktop import DesktopTest


class EditingTest(DesktopTest):
    def save_as(self, path):
        window = self.zorv.window()
        self.desktop.key("F2")  # an unnamed document opens the Save as dialog
        self.desktop.wait_focus_leaves(window)
        self.desktop.key("ctrl+a")
        self.desktop.type(path)
        self.desktop.key("Return")

    def test_added_entry_is_saved_byte_for_byte(self):
        self.zorv.start()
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
        self.save_as(self.path("new.zvd"))
        self.desktop.wait_active("Zorv")
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)
        self.assertEqual(self.read_bytes("new.zvd"), b"2026-12-24 20:15-21:45      ? Evening concert\r\n")
        self.assertEqual(self.read_bytes("new.ZVC"), b"")

    def test_added_channel_is_saved_in_the_channel_file(self):
        self.zorv.start()
        self.desktop.key("F4")
        self.desktop.wait_active("Zorv: Channel list")
        self.desktop.key("Insert")
        self.desktop.wait_active("Add channel")
        self.desktop.type("k05")
        self.desktop.key("Tab")
        self.desktop.type("News")
        self.desktop.key("Return")
        self.desktop.wait_active("Zorv: Channel list")
        self.desktop.key("Tab", "space")  # from the list to OK: Enter would open Change
        self.desktop.wait_active("Zorv")
        self.save_as(self.path("chan.zvd"))
        self.desktop.wait_active("Zorv")
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)
        self.assertEqual(self.read_bytes("chan.ZVC"), b"K05  News\r\n")
        self.assertEqual(self.read_bytes("chan.zvd"), b"")

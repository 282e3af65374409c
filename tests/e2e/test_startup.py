# SPDX-License-Identifier: GPL-3.0-or-later
"""Starting and closing Zorv: settings, the remembered data file, unsaved changes."""

import os

from desktop import DesktopTest, wait_for

SETTINGS_KEYS = ["DataFile", "ShowDuration", "ShowToolBar", "ShowHints", "WndLeft", "WndTop", "WndHeight",
                 "WndWidth", "FontName", "FontSize", "FontColor", "FontBold", "FontItalic"]

UNSORTED = (b"2001-05-02 10:00-11:00 K2   + Second\r\n"
            b"2001-05-01 20:15-21:45 K12  ? First\r\n"
            b"2001-05-03 08:00-08:30 K2   - Third\r\n")
SORTED = (b"2001-05-01 20:15-21:45 K12  ? First\r\n"
          b"2001-05-02 10:00-11:00 K2   + Second\r\n"
          b"2001-05-03 08:00-08:30 K2   - Third\r\n")


class StartupTest(DesktopTest):
    def test_first_start_uses_defaults_and_close_writes_all_settings(self):
        window = self.zorv.start()
        self.assertEqual(self.desktop.geometry(window), (800, 400))
        self.assertFalse(os.path.exists(self.zorv.settings_file))
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)
        self.assertEqual(self.zorv.settings_keys(), SETTINGS_KEYS)
        settings = self.zorv.settings()
        self.assertEqual(settings["DataFile"], "")
        self.assertEqual((settings["WndWidth"], settings["WndHeight"]), ("800", "400"))

    def test_remembered_data_file_is_loaded_in_order(self):
        data = self.path("week.zvd")
        self.write_bytes("week.zvd", UNSORTED)
        self.zorv.write_settings(DataFile=data, WndWidth="640", WndHeight="300")
        window = self.zorv.start()
        self.assertEqual(self.desktop.geometry(window), (640, 300))
        self.zorv.assert_nothing_in_front("an error box at start")
        self.assertEqual(len(self.desktop.windows("Zorv")), 1, "no error box at start")
        self.desktop.key("F2")
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)
        self.assertEqual(self.read_bytes("week.zvd"), SORTED)
        self.assertEqual(self.read_bytes("week.ZVC"), b"")
        self.assertEqual(self.zorv.settings()["DataFile"], data)

    def test_deleted_data_file_is_reported_and_the_window_stays_usable(self):
        missing = self.path("gone.zvd")
        self.zorv.write_settings(DataFile=missing)
        self.zorv.start()
        self.desktop.wait_window("Zorv", count=2)  # the main window and the error report
        # Both are titled Zorv: the report is the smaller one, and it has to have the focus.
        report = min(self.desktop.windows("Zorv"), key=lambda w: self.desktop.geometry(w)[0] * self.desktop.geometry(w)[1])
        wait_for(lambda: self.desktop.xdotool("getactivewindow", check=False) == report,
                 "the error report did not get the focus")
        self.desktop.key("Return")
        self.desktop.wait_window("Zorv")
        self.assertEqual(len(self.desktop.windows("Zorv")), 1)
        self.desktop.key("Insert")
        self.desktop.wait_active("Add")
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Add")
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)
        self.assertEqual(self.zorv.settings()["DataFile"], missing)

    def test_closing_with_unsaved_changes_asks_first(self):
        self.write_bytes("week.zvd", SORTED)
        self.zorv.write_settings(DataFile=self.path("week.zvd"))
        self.zorv.start()
        self.desktop.key("Down", "ctrl+r")  # repeat the first entry: the document has changed
        os.remove(self.zorv.settings_file)

        self.desktop.key("alt+x")
        self.desktop.wait_active("Confirm")
        self.desktop.key("Escape")  # Cancel keeps the window and writes nothing
        self.desktop.wait_no_window("Confirm")
        self.zorv.assert_nothing_in_front("Cancel left a box")
        self.assertTrue(self.zorv.running())
        self.assertFalse(os.path.exists(self.zorv.settings_file))

        self.desktop.key("alt+x")
        self.desktop.wait_active("Confirm")
        self.desktop.key("n")  # No closes without saving and writes the settings
        self.assertEqual(self.zorv.wait_exit(), 0)
        self.assertEqual(self.zorv.settings_keys(), SETTINGS_KEYS)
        self.assertEqual(self.read_bytes("week.zvd"), SORTED)

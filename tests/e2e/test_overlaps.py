# SPDX-License-Identifier: GPL-3.0-or-later
"""Recordings that clash: Next overlap walks through them, and the Recorders option is kept."""

from desktop import DesktopTest

WEEK = (b"2026-12-24 18:00-19:00 ARD  + Alone\r\n"
        b"2026-12-24 20:15-21:45 ARD  + Tatort\r\n"
        b"2026-12-24 21:00-22:00 ZDF  + Krimi\r\n"
        b"2026-12-24 21:10-21:20 3SAT + News\r\n")


class OverlapsTest(DesktopTest):
    def test_next_overlap_and_the_recorders_option(self):
        self.write_bytes("week.zvd", WEEK)
        self.zorv.write_settings(DataFile=self.path("week.zvd"))
        self.zorv.start()
        self.desktop.wait_active("Zorv")
        # Three clashing entries, then the end of the list.
        self.desktop.key("ctrl+shift+o", "ctrl+shift+o", "ctrl+shift+o")
        self.assertEqual(self.desktop.active_title(), "Zorv")
        self.desktop.key("ctrl+shift+o")
        self.desktop.wait_active("Information")
        self.desktop.key("Return")
        self.desktop.wait_active("Zorv")

        self.desktop.key("alt+o", "r")
        self.desktop.wait_active("Recorders")
        self.desktop.type("2")
        self.desktop.key("Return")
        self.desktop.wait_active("Zorv")
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)
        with open(self.zorv.settings_file, encoding="utf-8") as f:
            text = f.read()
        self.assertIn("\n[Recording]\nRecorders=2\n", text)
        # The data file is as it was: nothing was changed.
        self.assertEqual(self.read_bytes("week.zvd"), WEEK)

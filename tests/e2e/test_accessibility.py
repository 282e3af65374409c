# SPDX-License-Identifier: GPL-3.0-or-later
"""Zorv read through the accessibility bus, as a screen reader reads it."""

import datetime

from desktop import AccessibilityBus, DesktopTest


class AccessibilityTest(DesktopTest):
    def setUp(self):
        super().setUp()
        self.bus = AccessibilityBus(self.desktop)
        self.addCleanup(self.bus.close)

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

        self.desktop.type("1224")
        self.desktop.key("Home", "Right", "Right")
        date = self.bus.wait_text("Add", "Date:", until=lambda item: item["caret"] == 2)
        self.assertEqual(date["text"], f"{year}-12-24")
        self.assertEqual(date["caret"], 2)

        self.desktop.key("Escape", "Escape")  # abandons the edit, then closes the dialog
        self.desktop.wait_no_window("Add")
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)

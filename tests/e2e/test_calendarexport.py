# SPDX-License-Identifier: GPL-3.0-or-later
"""File > Export calendar... in a real window: the choice of entries by keyboard, the save dialog's offered
name taken with Enter, and the calendar file beside the data file."""

import os

from desktop import DesktopTest, wait_file

ENTRIES = (b"2026-02-14 20:15-21:45 ARD  + Evening concert\r\n"
           b"2026-02-15 10:00-11:00 ZDF  - Morning talk\r\n"
           b"2026-02-30 20:15-21:45 ARD  + No such day\r\n")


class CalendarExportTest(DesktopTest):
    def test_marked_entries_are_exported_beside_the_data_file(self):
        self.write_bytes("week.zvd", ENTRIES)
        self.write_bytes("week.ZVC", b"ARD  Das Erste\r\n")
        with open(self.zorv.settings_file, "w", encoding="utf-8") as f:
            f.write(f"[ZORV]\nDataFile={self.path('week.zvd')}\n[Reminders]\nEnabled=1\nMinutesBefore=10\n")
        self.zorv.start()
        self.zorv.activate()

        self.desktop.key("alt+f", "e")
        self.desktop.wait_active("Export calendar")
        self.desktop.key("alt+o", "Return")
        self.desktop.wait_active("Save calendar as")
        self.desktop.key("Return")
        self.desktop.wait_no_window("Save calendar as")

        ics = wait_file(self.path("week.ics"), lambda data: data.endswith(b"END:VCALENDAR\r\n"))
        self.assertTrue(ics.startswith(b"BEGIN:VCALENDAR\r\n"))
        self.assertEqual(ics.count(b"BEGIN:VEVENT\r\n"), 1)
        self.assertIn(b"SUMMARY:Evening concert\r\n", ics)
        self.assertIn(b"LOCATION:ARD Das Erste\r\n", ics)
        self.assertIn(b"TRIGGER:-PT10M\r\n", ics)

        self.zorv.activate()
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)
        self.assertEqual(self.read_bytes("week.zvd"), ENTRIES)
        self.assertEqual(sorted(n for n in os.listdir(self.folder) if n.endswith(".ics")), ["week.ics"])

# SPDX-License-Identifier: GPL-3.0-or-later
"""An entry copied in one running Zorv and pasted into another one with another data file."""

import os

from desktop import DesktopTest, Zorv

LINE = b"2001-05-01 20:15-21:45 K12  + Copied between programs"


class ClipboardTest(DesktopTest):
    def test_copy_in_one_paste_in_another(self):
        first_folder, second_folder = self.path("first"), self.path("second")
        os.mkdir(first_folder)
        os.mkdir(second_folder)
        first, second = Zorv(self.desktop, first_folder), Zorv(self.desktop, second_folder)
        self.addCleanup(first.kill)
        self.addCleanup(second.kill)
        with open(os.path.join(first_folder, "a.zvd"), "wb") as f:
            f.write(LINE + b"\r\n")
        with open(os.path.join(second_folder, "b.zvd"), "wb") as f:
            f.write(b"")
        first.write_settings(DataFile=os.path.join(first_folder, "a.zvd"))
        second.write_settings(DataFile=os.path.join(second_folder, "b.zvd"))

        first.start()
        first.activate()
        self.desktop.key("Down", "ctrl+c")
        second.start()
        self.desktop.wait_window("Zorv", count=2)
        second.activate()
        self.desktop.key("ctrl+v", "F2", "alt+x")
        self.assertEqual(second.wait_exit(), 0)
        first.activate()
        self.desktop.key("alt+x")
        self.assertEqual(first.wait_exit(), 0)
        with open(os.path.join(second_folder, "b.zvd"), "rb") as f:
            self.assertEqual(f.read(), LINE + b"\r\n")

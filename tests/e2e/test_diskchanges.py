# SPDX-License-Identifier: GPL-3.0-or-later
"""Two running Zorvs on one data file (the second started with --new-instance, as a second start on the
file would show the first's window): neither overwrites what the other saved without asking."""

import os
import time

from desktop import WAIT_SECONDS, DesktopTest, Zorv, wait_file

START = b"2026-12-20 10:00-11:00 ARD  + Already there\r\n"


class DiskChangesTest(DesktopTest):
    def two_programs(self):
        self.write_bytes("week.zvd", START)
        programs = []
        for name in ("first", "second"):
            folder = self.path(name)
            os.mkdir(folder)
            program = Zorv(self.desktop, folder)
            self.addCleanup(program.kill)
            program.write_settings(DataFile=self.path("week.zvd"))
            # Two copies on one file on purpose: where the desktop has a session bus (dbus-x11 starts one
            # for the display), a plain second start would only bring the first copy's window up.
            program.start("--new-instance")
            self.desktop.wait_window("Zorv", count=len(programs) + 1)
            programs.append(program)
        return programs

    def add_entry(self, day, title):
        self.desktop.key("Insert")
        self.desktop.wait_active("Add")
        self.desktop.key("Home")
        self.desktop.type("202612" + day)
        self.desktop.key("Tab", "Tab")
        self.desktop.type("2015")
        self.desktop.key("Tab")
        self.desktop.type("2145")
        self.desktop.key("Tab", "Tab", "Tab")
        self.desktop.type(title)
        self.desktop.key("Return")
        self.desktop.wait_no_window("Add")

    def wait_file(self, expected):
        wait_file(self.path("week.zvd"), lambda data: data == expected,
                  f"week.zvd is not {expected!r}: {self.read_bytes('week.zvd')!r}")

    def activate_to_question(self, program):
        """Brings the main window to the front, which at once puts a question in front of it."""
        window = program.window()
        deadline = time.monotonic() + WAIT_SECONDS
        while self.desktop.active_title() != "Confirm":
            if time.monotonic() > deadline:
                raise AssertionError("no question came up")
            if self.desktop.xdotool("getactivewindow", check=False) != window and not self.desktop.windows("Confirm"):
                self.desktop.xdotool("windowactivate", window, check=False)
                self.desktop.xdotool("mousemove", "--window", window, "200", "-8", "click", "1", check=False)
            time.sleep(0.3)

    def exit_all(self, *programs):
        for program in programs:
            program.activate()
            self.desktop.key("alt+x")
            self.assertEqual(program.wait_exit(), 0)

    def test_an_unchanged_program_reads_what_the_other_saved(self):
        first, second = self.two_programs()
        first.activate()
        self.add_entry("24", "First")
        self.desktop.key("F2")
        first_line = b"2026-12-24 20:15-21:45      ? First\r\n"
        self.wait_file(START + first_line)

        # The second has no changes: it reads the file again as it becomes active, asking nothing,
        # and its own entry joins the first's.
        second.activate()
        self.add_entry("25", "Second")
        self.desktop.key("F2")
        self.wait_file(START + first_line + b"2026-12-25 20:15-21:45      ? Second\r\n")
        self.assertEqual(self.desktop.windows("Confirm"), [])
        self.exit_all(second, first)

    def test_save_asks_before_it_replaces_the_others_file(self):
        first, second = self.two_programs()
        second.activate()
        self.add_entry("25", "Second")
        first.activate()
        self.add_entry("24", "First")
        self.desktop.key("F2")
        first_file = START + b"2026-12-24 20:15-21:45      ? First\r\n"
        self.wait_file(first_file)

        # Coming back with changes of its own, the second asks whether to read the file again: No.
        self.activate_to_question(second)
        self.desktop.key("Escape")
        self.desktop.wait_active("Zorv")
        # Save asks whether to replace the file: No leaves it as the first wrote it.
        self.desktop.key("F2")
        self.desktop.wait_active("Confirm")
        self.desktop.key("n")
        second.assert_nothing_in_front("No left a box")
        self.assertEqual(self.read_bytes("week.zvd"), first_file)
        # Asked again, Yes writes the second's list.
        self.desktop.key("F2")
        self.desktop.wait_active("Confirm")
        self.desktop.key("y")
        self.wait_file(START + b"2026-12-25 20:15-21:45      ? Second\r\n")
        self.desktop.wait_active("Zorv")
        self.exit_all(second, first)

# SPDX-License-Identifier: GPL-3.0-or-later
"""What a Linux desktop user meets at start-up: a file named on the command line opened alone, a
start-up message centred on the main window, and the usual Ctrl keys."""

from desktop import DesktopTest, wait_for

WEEK = b"2001-05-01 20:15-21:45 K12  ? First\r\n"


class LinuxDesktopTest(DesktopTest):
    def placement(self, window):
        out = self.desktop.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def test_a_start_up_message_stands_centred_on_the_main_window(self):
        self.zorv.write_settings(DataFile=self.path("gone.zvd"))
        self.zorv.start()
        self.desktop.wait_window("Zorv", count=2)  # the main window and the error report

        def centres():
            places = [self.placement(w) for w in self.desktop.windows("Zorv")]
            main = max(places, key=lambda p: p[2] * p[3])
            box = min(places, key=lambda p: p[2] * p[3])
            main_centre = (main[0] + main[2] / 2, main[1] + main[3] / 2)
            box_centre = (box[0] + box[2] / 2, box[1] + box[3] / 2)
            return main, box, main_centre, box_centre

        # Title bars and frames make a few pixels of difference, a corner of the screen hundreds; the
        # window manager may place the box a moment after it is mapped.
        def centred():
            _, _, main_centre, box_centre = centres()
            return abs(main_centre[0] - box_centre[0]) < 40 and abs(main_centre[1] - box_centre[1]) < 40

        try:
            wait_for(centred, "the box is not centred on the main window")
        except AssertionError:
            main, box, _, _ = centres()
            self.fail(f"the box is not centred on the main window: main window {main}, box {box}")
        self.desktop.key("Return")
        self.desktop.wait_window("Zorv")
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)

    def test_a_file_on_the_command_line_is_the_only_one_opened(self):
        self.write_bytes("week.zvd", WEEK)
        self.zorv.write_settings(DataFile=self.path("gone.zvd"))
        self.zorv.start(self.path("week.zvd"))
        self.zorv.assert_nothing_in_front("a message about the remembered file")
        self.assertEqual(len(self.desktop.windows("Zorv")), 1, "no message about the remembered file")
        self.desktop.key("Down", "ctrl+r")  # repeat the entry, then save with Ctrl+S and end with Ctrl+Q
        self.desktop.key("ctrl+s")
        self.desktop.key("ctrl+q")
        self.assertEqual(self.zorv.wait_exit(), 0)
        self.assertEqual(self.read_bytes("week.zvd"), WEEK + WEEK)
        self.assertEqual(self.zorv.settings()["DataFile"], self.path("week.zvd"))

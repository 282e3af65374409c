"""Reminders on a desktop: a notification daemon (dunst) on a session bus of the test's own shows the
reminder of an entry that starts in three minutes, and its action brings up the iconified window."""

import datetime
import json
import os
import subprocess
import time

from desktop import WAIT_SECONDS, DesktopTest


def entry_starting_in(minutes, rest):
    start = datetime.datetime.now() + datetime.timedelta(minutes=minutes)
    end = start + datetime.timedelta(minutes=90)
    return f"{start:%Y-%m-%d %H:%M}-{end:%H:%M} {rest}".encode("cp1252")


class RemindersTest(DesktopTest):
    def setUp(self):
        super().setUp()
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                                    stdout=subprocess.PIPE, text=True)
        self.addCleanup(self.stop, self.bus)
        address = self.bus.stdout.readline().strip()
        self.assertTrue(address, "dbus-daemon gave no address")
        self.desktop.env["DBUS_SESSION_BUS_ADDRESS"] = address
        config = self.path("dunstrc")
        with open(config, "w", encoding="utf-8") as f:
            f.write("[global]\n    font = DejaVu Sans 10\n[urgency_normal]\n    timeout = 0\n")
        self.dunst = subprocess.Popen(["dunst", "-config", config], env=self.desktop.env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, self.dunst)
        self.wait_for(lambda: self.dunstctl("count", "displayed", check=False).isdigit(), "dunst did not start")

    @staticmethod
    def stop(process):
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def dunstctl(self, *args, check=True):
        result = subprocess.run(["dunstctl", *args], env=self.desktop.env, capture_output=True, text=True,
                                timeout=WAIT_SECONDS)
        if check and result.returncode != 0:
            raise AssertionError(f"dunstctl {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def wait_for(self, condition, message):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.2)
        self.fail(message)

    def window_state(self, window):
        result = subprocess.run(["xprop", "-id", window, "WM_STATE"], env=self.desktop.env, capture_output=True,
                                text=True, timeout=WAIT_SECONDS)
        return result.stdout

    def test_an_entry_starting_in_three_minutes_is_reminded_and_shown(self):
        concert = entry_starting_in(3, "ARD  + Christmas concert")
        self.write_bytes("week.zvd", b"2001-05-01 20:15-21:45 K12  ? Long ago\r\n" + concert + b"\r\n")
        self.write_bytes("week.ZVC", b"ARD  Das Erste\r\n")
        self.zorv.write_settings(DataFile=self.path("week.zvd"))
        with open(self.zorv.log, "ab") as log:
            self.zorv.process = subprocess.Popen([self.zorv.program, "--minimized"], cwd=self.folder,
                                                 env=self.desktop.env, stdout=log, stderr=log)
        # The window starts iconified.
        def iconified_window():
            found = self.desktop.xdotool("search", "--pid", str(self.zorv.process.pid), "--name", "^Zorv$",
                                         check=False).split()
            return next((w for w in found if "Iconic" in self.window_state(w)), None)
        self.wait_for(lambda: iconified_window() is not None, "the window did not start iconified")
        window = iconified_window()

        self.wait_for(lambda: self.dunstctl("count", "displayed") == "1", "dunst shows no notification")
        # The default action is "Show": the window comes up.
        self.dunstctl("action", "0")
        self.wait_for(lambda: "Normal" in self.window_state(window), "Show did not bring up the window")

        self.dunstctl("close-all")
        self.wait_for(lambda: self.dunstctl("count", "history") != "0", "the notification is not in the history")
        shown = json.loads(self.dunstctl("history"))["data"][0]
        self.assertEqual(len(shown), 1)
        notification = {key: value["data"] for key, value in shown[0].items()}
        self.assertEqual(notification["appname"], "Zorv")
        self.assertEqual(notification["summary"], f"{concert[11:16].decode()} ARD Christmas concert")
        self.assertRegex(notification["body"], r"^in [23] minutes, until \d\d:\d\d \(Das Erste\)\nRecord it$")

        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)

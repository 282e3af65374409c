# SPDX-License-Identifier: GPL-3.0-or-later
"""Reminders on a desktop: a notification daemon (dunst) on a session bus of the test's own shows the
reminder of an entry that starts in three minutes, and its action brings up the iconified window; copies
of the program on one file remind once, and a second start shows the first copy's window; a start behind
another program holding the file's name says so and reminds once it ends; the entries of one minute come
as one notification, kept on screen, with an action to remind again."""

import datetime
import json
import os
import subprocess
import time

from desktop import WAIT_SECONDS, DesktopTest, wait_for


def entry_starting_at(start, rest):
    end = start + datetime.timedelta(minutes=90)
    return f"{start:%Y-%m-%d %H:%M}-{end:%H:%M} {rest}".encode("cp1252")


def entry_starting_in(minutes, rest):
    return entry_starting_at(datetime.datetime.now() + datetime.timedelta(minutes=minutes), rest)


def minute_from(seconds):
    """The first whole minute of the clock at least this many seconds from now."""
    moment = datetime.datetime.now() + datetime.timedelta(seconds=seconds)
    whole = moment.replace(second=0, microsecond=0)
    return whole if whole == moment else whole + datetime.timedelta(minutes=1)


class RemindersTest(DesktopTest):
    def setUp(self):
        super().setUp()  # the desktop's session bus is the one dunst serves
        self.start_dunst(timeout=0)

    def start_dunst(self, timeout):
        """dunst with this timeout (seconds, 0 for none) for notifications that ask for the server's own; its
        context menu chooses "Remind again" of the notification of several broadcasts."""
        if getattr(self, "dunst", None) is not None:
            self.stop(self.dunst)
        chooser = self.path("choose.sh")
        with open(chooser, "w", encoding="utf-8") as f:
            f.write("#!/bin/sh\ngrep -m1 'Remind again.*broadcasts start'\n")
        os.chmod(chooser, 0o755)
        config = self.path("dunstrc")
        with open(config, "w", encoding="utf-8") as f:
            # A reminder given twice must be seen twice, not stacked into one.
            f.write(f"[global]\n    font = DejaVu Sans 10\n    dmenu = {chooser}\n    stack_duplicates = false\n"
                    f"[urgency_normal]\n    timeout = {timeout}\n")
        self.dunst = subprocess.Popen(["dunst", "-config", config], env=self.desktop.env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, self.dunst)
        wait_for(lambda: self.dunstctl("count", "displayed", check=False).isdigit(), "dunst did not start")

    @staticmethod
    def stop(process):
        if process.poll() is not None:
            return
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

    def notifications(self):
        """How many notifications dunst got: on screen and closed."""
        return int(self.dunstctl("count", "displayed")) + int(self.dunstctl("count", "history"))

    def history(self):
        """The closed notifications, the latest first, as dictionaries."""
        shown = json.loads(self.dunstctl("history"))["data"][0]
        return [{key: value["data"] for key, value in n.items()} for n in shown]

    def start_copy(self, *args):
        """Another start of the program in the same folder (so with the same settings file)."""
        with open(self.zorv.log, "ab") as log:
            process = subprocess.Popen([self.zorv.program, *args], cwd=self.folder, env=self.desktop.env,
                                       stdout=log, stderr=log)
        self.addCleanup(lambda: process.poll() is None and (process.kill(), process.wait()))
        return process

    def windows_of(self, process, visible=False):
        """The main windows of one copy (iconified ones too unless visible)."""
        shown = ["--onlyvisible"] if visible else []
        return self.desktop.xdotool("search", "--all", *shown, "--pid", str(process.pid), "--name", "^Zorv$",
                                    check=False).split()

    def close(self, process):
        """Exit from the copy's menu."""
        window = self.windows_of(process, visible=True)[0]
        self.desktop.xdotool("windowactivate", "--sync", window, check=False)
        self.desktop.wait_active("Zorv")
        self.desktop.key("alt+x")
        self.assertEqual(process.wait(WAIT_SECONDS), 0)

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
        wait_for(lambda: iconified_window() is not None, "the window did not start iconified")
        window = iconified_window()

        wait_for(lambda: self.dunstctl("count", "displayed") == "1", "dunst shows no notification")
        # The default action is "Show": the window comes up.
        self.dunstctl("action", "0")
        wait_for(lambda: "Normal" in self.window_state(window), "Show did not bring up the window")

        self.dunstctl("close-all")
        wait_for(lambda: self.dunstctl("count", "history") != "0", "the notification is not in the history")
        shown = json.loads(self.dunstctl("history"))["data"][0]
        self.assertEqual(len(shown), 1)
        notification = {key: value["data"] for key, value in shown[0].items()}
        self.assertEqual(notification["appname"], "Zorv")
        self.assertEqual(notification["summary"], f"{concert[11:16].decode()} ARD Christmas concert")
        self.assertRegex(notification["body"], r"^in [23] minutes, until \d\d:\d\d \(Das Erste\)\nRecord it$")

        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)

    def test_copies_on_one_file_remind_once_and_a_second_start_shows_the_first(self):
        concert_start = minute_from(5)
        concert = entry_starting_at(concert_start, "ARD  + Christmas concert")
        # Reminded a minute before its start: after the concert has started and the first copy has ended.
        film = entry_starting_at(concert_start + datetime.timedelta(minutes=2), "ZDF  ? Film")
        self.write_bytes("week.zvd", concert + b"\r\n" + film + b"\r\n")
        self.zorv.write_settings(DataFile=self.path("week.zvd"))
        with open(self.zorv.settings_file, "a", encoding="utf-8") as f:
            f.write("[Reminders]\nMinutesBefore=1\n")

        first = self.start_copy("--minimized")
        wait_for(lambda: any("Iconic" in self.window_state(w) for w in self.windows_of(first)),
                      "the first copy did not start iconified")
        window = next(w for w in self.windows_of(first) if "Iconic" in self.window_state(w))
        wait_for(lambda: self.notifications() == 1, "the concert was not reminded")

        # Started again on the same file (named, then remembered): the first copy shows its window.
        again = self.start_copy(self.path("week.zvd"))
        self.assertEqual(again.wait(WAIT_SECONDS), 0)
        wait_for(lambda: "Normal" in self.window_state(window), "the first copy's window did not come up")
        quiet = self.start_copy("--minimized")
        self.assertEqual(quiet.wait(WAIT_SECONDS), 0)
        self.assertEqual(self.windows_of(again) + self.windows_of(quiet), [])

        # A second copy anyway: it reminds of nothing the first one did.
        second = self.start_copy("--new-instance")
        wait_for(lambda: self.windows_of(second), "the second copy shows no window")
        time.sleep(3)
        self.assertEqual(self.notifications(), 1)

        # The first copy ends once the concert has started; the second one reminds from then on, of the
        # film only (a copy that takes over reminds of what has not started yet).
        wait_for(lambda: datetime.datetime.now() > concert_start + datetime.timedelta(seconds=1),
                 "the clock did not reach the concert's start", seconds=120)
        self.close(first)
        deadline = time.monotonic() + 150
        while self.notifications() < 2 and time.monotonic() < deadline:
            time.sleep(0.5)
        time.sleep(2)
        self.assertEqual(self.notifications(), 2)
        self.dunstctl("close-all")
        wait_for(lambda: len(self.history()) == 2, "the notifications are not in the history")
        self.assertEqual([n["summary"] for n in self.history()],
                         [f"{film[11:16].decode()} ZDF Film", f"{concert[11:16].decode()} ARD Christmas concert"])

        self.close(second)

    def test_a_program_holding_the_files_name_is_named_and_the_start_takes_over_when_it_ends(self):
        concert = entry_starting_in(3, "ARD  + Christmas concert")
        self.write_bytes("week.zvd", concert + b"\r\n")
        self.zorv.write_settings(DataFile=self.path("week.zvd"))
        # Another program (the instance test's helper) holds the file's name and answers nothing.
        holder = subprocess.Popen([os.environ["ZORV_NAME_HOLDER"], "--squat", self.path("week.zvd")],
                                  env=self.desktop.env, stdout=subprocess.PIPE, text=True)
        self.addCleanup(self.stop, holder)
        self.assertEqual(holder.stdout.readline(), "ready\n")

        start = self.start_copy("--minimized")
        wait_for(lambda: self.windows_of(start), "the start did not go on")
        wait_for(lambda: "zorv: Another program holds week.zvd's reminders: " in self.zorv.output(),
                 "the start did not name the holder on stderr")
        self.assertIn(f"(pid {holder.pid}, :", self.zorv.output())
        time.sleep(2)
        self.assertEqual(self.notifications(), 0)

        # It ends: the start reminds of the concert, which has not begun.
        self.stop(holder)
        wait_for(lambda: self.notifications() == 1, "the concert was not reminded after the holder ended")
        self.dunstctl("close-all")
        wait_for(lambda: len(self.history()) == 1, "the notification is not in the history")
        self.assertEqual(self.history()[0]["summary"], f"{concert[11:16].decode()} ARD Christmas concert")

    def test_a_minute_of_entries_comes_as_one_notification_kept_on_screen(self):
        # Notifications that leave it to the server go after two seconds.
        self.start_dunst(timeout=2)
        lines = [entry_starting_in(3, rest) for rest in ("ARD  + Christmas concert", "ZDF  - News", "ARTE ? Film")]
        self.write_bytes("week.zvd", b"".join(line + b"\r\n" for line in lines))
        self.write_bytes("other.zvd", entry_starting_in(4, "K12  ? Elsewhere") + b"\r\n")
        self.zorv.write_settings(DataFile=self.path("week.zvd"))
        first = self.start_copy()
        wait_for(lambda: self.notifications() == 1, "the three entries gave no notification")
        # A copy on another file is a copy of its own, with reminders of its own.
        other = self.start_copy(self.path("other.zvd"))
        wait_for(lambda: self.windows_of(other), "the copy on the other file shows no window")
        wait_for(lambda: self.notifications() == 2, "the other file's entry was not reminded")
        time.sleep(4)
        self.assertEqual(self.dunstctl("count", "displayed"), "2", "the reminders did not stay on screen")

        # Remind again: the notification goes (to come back in five minutes).
        self.dunstctl("context")
        wait_for(lambda: self.dunstctl("count", "displayed") == "1", "Remind again did not close it")
        grouped = self.history()[0]
        start = lines[0][11:16].decode()
        self.assertEqual(grouped["summary"], f"3 broadcasts start at {start}")
        # In list order.
        self.assertEqual(grouped["body"], "ARD Christmas concert\nARTE Film\nZDF News")

        self.close(other)
        self.close(first)

    def test_without_keeping_them_reminders_go_after_the_desktops_timeout(self):
        self.start_dunst(timeout=2)
        self.write_bytes("week.zvd", entry_starting_in(3, "ARD  + Christmas concert") + b"\r\n")
        self.zorv.write_settings(DataFile=self.path("week.zvd"))
        with open(self.zorv.settings_file, "a", encoding="utf-8") as f:
            f.write("[Reminders]\nPersistent=0\n")
        first = self.start_copy("--minimized")
        wait_for(lambda: self.notifications() == 1, "the entry was not reminded")
        wait_for(lambda: self.dunstctl("count", "displayed") == "0", "the reminder stayed on screen")
        self.assertEqual(self.dunstctl("count", "history"), "1")
        first.terminate()
        first.wait(WAIT_SECONDS)

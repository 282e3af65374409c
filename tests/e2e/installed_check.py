# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks an installed Zorv: started as the menu entry starts it, it finds its help file, keeps its
settings in the user's configuration folder and opens a data file named on its command line.

Usage: python3 installed_check.py PATH-TO-INSTALLED-zorv
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import AccessibilityBus, Desktop, Zorv  # noqa: E402

ENTRY = b"2001-05-01 20:15-21:45 K12  + Installed\r\n"
# What the help window shows of the installed help file's index, which a missing file would not give.
HELP_TEXTS = ["Zorv Help: Index", "Zorv keeps your own list of radio and television broadcasts"]


def wait_help_text(bus):
    """The text of the help window once it shows the help file's index (or what it shows at the end)."""
    deadline = time.monotonic() + 30
    text = ""
    while time.monotonic() < deadline:
        texts = [item["text"] for item in bus.texts() if item["window"] == "Zorv Help"]
        text = max(texts, key=len, default="")
        if all(expected in text for expected in HELP_TEXTS):
            break
        time.sleep(0.3)
    return text


def main(program):
    program = os.path.abspath(program)
    desktop = Desktop()
    bus = None
    try:
        with tempfile.TemporaryDirectory(prefix="zorv-installed-") as home:
            config = os.path.join(home, "config")
            desktop.env = dict(desktop.env, HOME=home, XDG_CONFIG_HOME=config)
            # The help window's text is read as a screen reader reads it.
            bus = AccessibilityBus(desktop)
            data = os.path.join(home, "week.zvd")
            with open(data, "wb") as f:
                f.write(ENTRY)
            # The installed program as it stands (it is in its folder already, so nothing is copied),
            # started as the file manager starts it for a double click on a data file.
            zorv = Zorv(desktop, os.path.dirname(program), log_folder=home)
            assert zorv.program == program, f"the program is not named zorv: {program}"
            zorv.start(data)
            zorv.assert_nothing_in_front("an error box appeared at start")
            assert len(desktop.windows("Zorv")) == 1, "an error box appeared at start"
            desktop.key("F1")
            desktop.wait_window("Zorv Help")
            # The window manager gives the new help window the focus; only then is it taken back.
            desktop.wait_active("Zorv Help")
            help_text = wait_help_text(bus)
            for expected in HELP_TEXTS:
                assert expected in help_text, f"the help window does not show {expected!r}: {help_text[:500]!r}"
            zorv.activate()
            desktop.key("Down", "ctrl+r", "F2", "alt+x")
            if zorv.wait_exit() != 0:
                raise AssertionError("the program did not end cleanly:\n" + zorv.output()[-3000:])
            with open(data, "rb") as f:
                assert f.read() == ENTRY * 2, "the data file named on the command line was not the one edited"
            settings = os.path.join(config, "zorv", "zorv.INI")
            assert os.path.exists(settings), f"no settings file at {settings}"
            with open(settings, encoding="utf-8") as f:
                assert f"DataFile={data}" in f.read().splitlines()
            # The program tells its install tree by the help file in ../share/zorv/, where the help viewer
            # looks too: settings in the configuration folder, even as root, show that it is there.
            beside = os.path.join(os.path.dirname(program), "zorv.INI")
            assert not os.path.exists(beside), f"settings written beside the installed program: {beside}"
            usage = subprocess.run([program, "one", "two"], env=desktop.env, capture_output=True, text=True,
                                   timeout=20)
            assert usage.returncode == 2 and "usage: zorv [--minimized] [--new-instance] [FILE.zvd]" in usage.stderr, \
                f"no usage message for two arguments: {usage.returncode} {usage.stderr!r}"
            # Qt's own options are Qt's; what is left is the program's.
            shown = subprocess.run([program, "-platform", "offscreen", "--help"], env=desktop.env,
                                   capture_output=True, text=True, timeout=20)
            assert shown.returncode == 0 and shown.stdout.startswith("usage: zorv [--minimized] [--new-instance] [FILE.zvd]\n"), \
                f"--help did not show the usage: {shown.returncode} {shown.stdout!r}"
    finally:
        if bus is not None:
            bus.close()
        desktop.close()
    print(f"installed program {program}: help topic text, settings folder, file argument and usage message checked")


if __name__ == "__main__":
    main(sys.argv[1])

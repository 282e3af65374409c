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
from desktop import Desktop  # noqa: E402

ENTRY = b"2001-05-01 20:15-21:45 K12  + Installed\r\n"


def main(program):
    desktop = Desktop()
    try:
        with tempfile.TemporaryDirectory(prefix="zorv-installed-") as home:
            config = os.path.join(home, "config")
            env = dict(desktop.env, HOME=home, XDG_CONFIG_HOME=config)
            data = os.path.join(home, "week.zvd")
            with open(data, "wb") as f:
                f.write(ENTRY)
            # As the file manager starts it for a double click on a data file.
            process = subprocess.Popen([program, data], cwd=home, env=env)
            desktop.wait_window("Zorv")
            time.sleep(0.5)
            assert len(desktop.windows("Zorv")) == 1, "an error box appeared at start"
            desktop.key("F1")
            desktop.wait_window("Zorv Help")
            desktop.xdotool("search", "--name", "^Zorv$", "windowactivate", "--sync", check=False)
            desktop.key("Down", "ctrl+r", "F2", "alt+x")
            assert process.wait(20) == 0, "the program did not end cleanly"
            with open(data, "rb") as f:
                assert f.read() == ENTRY * 2, "the data file named on the command line was not the one edited"
            settings = os.path.join(config, "zorv", "zorv.INI")
            assert os.path.exists(settings), f"no settings file at {settings}"
            with open(settings, encoding="utf-8") as f:
                assert f"DataFile={data}" in f.read().splitlines()
            beside = os.path.join(os.path.dirname(program), "zorv.INI")
            assert not os.path.exists(beside), f"settings written beside the installed program: {beside}"
            usage = subprocess.run([program, "one", "two"], env=env, capture_output=True, text=True, timeout=20)
            assert usage.returncode != 0 and "usage" in usage.stderr.lower(), "no usage message for two arguments"
    finally:
        desktop.close()
    print(f"installed program {program}: help, settings folder, file argument and usage message checked")


if __name__ == "__main__":
    main(sys.argv[1])

# SPDX-License-Identifier: GPL-3.0-or-later
"""A TV guide imported in the guide window of the real program, by keyboard, and saved."""

from desktop import AccessibilityBus, DesktopTest, wait_for

GUIDE = b"""<?xml version="1.0" encoding="UTF-8"?>
<tv>
  <channel id="bbc4.uk"><display-name>BBC Four</display-name></channel>
  <channel id="r3.uk"><display-name>BBC Radio 3</display-name></channel>
  <programme start="20261224201500 +0000" stop="20261224210000 +0000" channel="bbc4.uk">
    <title>The Sky at Night</title><sub-title>Comets</sub-title></programme>
  <programme start="20261224210000 +0000" stop="20261224220000 +0000" channel="bbc4.uk">
    <title>Great Railway Journeys</title></programme>
  <programme start="20261224193000 +0000" stop="20261224210000 +0000" channel="r3.uk">
    <title>Carols from King's</title></programme>
</tv>
"""


class GuideTest(DesktopTest):
    def setUp(self):
        super().setUp()
        self.desktop.env["TZ"] = "Europe/London"
        self.write_bytes("tonight.xml", GUIDE)
        self.write_bytes("week.zvd", b"2026-12-24 19:30-21:00 BBCR ? Carols from King's\r\n")
        self.write_bytes("week.ZVC", b"BBCR BBC Radio 3\r\n")
        self.bus = AccessibilityBus(self.desktop)
        self.addCleanup(self.bus.close)

    def open_guide(self):
        self.zorv.start(self.path("week.zvd"))
        self.zorv.activate()
        self.desktop.key("ctrl+i")
        self.desktop.wait_active("Import guide")
        self.desktop.type(self.path("tonight.xml"))
        self.desktop.key("Return")
        self.desktop.wait_active("Zorv: Guide")
        # Read in the background: keys are for the window once it lists the guide's two channels, and
        # the window has by then done all it does on opening, its activation included.
        self.bus.wait_object("the guide's channels listed", lambda item: (
            item["window"] == "Zorv: Guide" and item["role"] == "list" and item["name"] == "Channels"
            and item["children"] == 3 and "showing" in item["states"]))

    def test_programmes_chosen_by_keyboard_are_added_and_saved(self):
        self.open_guide()
        # BBC Four alone, its two programmes chosen, recorded, added.
        self.desktop.key("alt+c", "Down", "alt+p", "Home", "shift+Down", "Tab", "Tab")
        self.desktop.key("Left", "Left")  # from Neutral to Yes
        self.desktop.key("alt+a")
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Zorv: Guide")
        self.desktop.wait_active("Zorv")
        self.desktop.key("F2")
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)
        self.assertEqual(self.read_bytes("week.zvd"),
                         b"2026-12-24 19:30-21:00 BBCR ? Carols from King's\r\n"
                         b"2026-12-24 20:15-21:00 B01  + The Sky at Night - Comets\r\n"
                         b"2026-12-24 21:00-22:00 B01  + Great Railway Journeys\r\n")
        self.assertEqual(self.read_bytes("week.ZVC"), b"B01  BBC Four\r\nBBCR BBC Radio 3\r\n")

    def test_the_window_opens_over_the_main_window_and_enter_adds(self):
        self.open_guide()
        guide = self.desktop.windows("Zorv: Guide")[0]
        gx, gy, gw, gh = self.desktop.placement(guide)
        mx, my, mw, mh = self.desktop.placement(self.zorv.window())
        # Centred on the main window, give or take the window manager's frame.
        self.assertLessEqual(abs((gx + gw / 2) - (mx + mw / 2)), 40)
        self.assertLessEqual(abs((gy + gh / 2) - (my + mh / 2)), 40)
        # Enter on the second programme of the day (the first is in the list already) adds it.
        self.desktop.key("alt+p", "Home", "Down", "Return")
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Zorv: Guide")
        self.desktop.wait_active("Zorv")
        self.desktop.key("F2")
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)
        self.assertEqual(self.read_bytes("week.zvd"),
                         b"2026-12-24 19:30-21:00 BBCR ? Carols from King's\r\n"
                         b"2026-12-24 20:15-21:00 B01  ? The Sky at Night - Comets\r\n")

    def test_the_program_ends_with_the_guide_window_open(self):
        self.open_guide()
        self.zorv.activate()
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)
        self.assertEqual(self.read_bytes("week.zvd"), b"2026-12-24 19:30-21:00 BBCR ? Carols from King's\r\n")

    def test_the_window_keeps_its_size_for_the_next_start(self):
        # Made larger as a drag of its corner does, and left open as the program ends.
        self.open_guide()
        guide = self.desktop.windows("Zorv: Guide")[0]
        self.desktop.xdotool("windowsize", guide, "960", "620")
        wait_for(lambda: self.desktop.geometry(guide) == (960, 620), "the guide window did not take its size")
        self.zorv.activate()
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)
        settings = self.zorv.settings()
        self.assertEqual((settings.get("Width"), settings.get("Height")), ("960", "620"))
        self.assertIn("[Guide]", open(self.zorv.settings_file, encoding="utf-8").read().splitlines())

        self.open_guide()
        guide = self.desktop.windows("Zorv: Guide")[0]
        wait_for(lambda: self.desktop.geometry(guide) == (960, 620),
                 "the guide window did not open at the size it was left at")

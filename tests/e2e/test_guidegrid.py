# SPDX-License-Identifier: GPL-3.0-or-later
"""The guide window's grid read through the accessibility bus as the arrow keys move in it."""

import datetime
import zoneinfo

from desktop import AccessibilityBus, DesktopTest

LONDON = zoneinfo.ZoneInfo("Europe/London")


def guide_for_today():
    """Two channels of two-hour programmes through today in London: Alpha at the even hours, Beta at the
    odd ones."""
    midnight = datetime.datetime.combine(datetime.datetime.now(LONDON).date(), datetime.time())

    def stamp(moment):
        return moment.astimezone(datetime.timezone.utc).strftime("%Y%m%d%H%M%S +0000")

    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<tv>",
             '<channel id="alpha.uk"><display-name>Alpha</display-name></channel>',
             '<channel id="beta.uk"><display-name>Beta</display-name></channel>']
    for channel, first in (("alpha", 0), ("beta", -1)):
        for hour in range(first, 24, 2):
            # Hours of the clock on the wall, whatever a clock change does to them.
            start = (midnight + datetime.timedelta(hours=hour)).replace(tzinfo=LONDON)
            stop = (midnight + datetime.timedelta(hours=hour + 2)).replace(tzinfo=LONDON)
            lines.append(f'<programme start="{stamp(start)}" stop="{stamp(stop)}" channel="{channel}.uk">'
                         f"<title>{channel.title()} {hour % 24:02d}</title></programme>")
    lines.append("</tv>")
    return "\n".join(lines).encode()


class GuideGridTest(DesktopTest):
    def setUp(self):
        super().setUp()
        self.desktop.env["TZ"] = "Europe/London"
        self.bus = AccessibilityBus(self.desktop)
        self.addCleanup(self.bus.close)

    def test_the_focused_programme_is_told_after_each_arrow_key(self):
        self.write_bytes("tonight.xml", guide_for_today())
        self.write_bytes("week.zvd", b"")
        self.write_bytes("week.ZVC", b"")
        self.zorv.write_settings(DataFile=self.path("week.zvd"))
        with open(self.zorv.settings_file, "a", encoding="utf-8") as f:
            f.write("[Guide]\nView=Grid\n")
        events = self.bus.events()
        self.addCleanup(events.close)
        self.zorv.start()
        self.desktop.wait_active("Zorv")
        self.desktop.key("ctrl+i")
        self.desktop.wait_active("Import guide")
        self.desktop.type(self.path("tonight.xml"))
        self.desktop.key("Return")
        self.desktop.wait_active("Zorv: Guide")
        grid = self.bus.wait_object("the grid as a table", lambda item: (
            item["window"] == "Zorv: Guide" and item["role"] == "table" and item["name"] == "Programmes"
            and "showing" in item["states"]))
        self.assertIn("Table", grid["interfaces"])

        def cell_focused(since, name):
            return events.wait(f"the focus on {name!r}", since=since, until=lambda e: (
                e["type"] == "object:state-changed:focused" and e["detail1"] == 1
                and e["source"]["role"] == "table cell" and e["source"]["name"].startswith(name)))

        # Into the grid by its label's key, to prime time on the first channel.
        since = events.mark()
        self.desktop.key("alt+p", "p")
        cell_focused(since, "20:00-22:00 Alpha 20")
        for key, name in (("Right", "22:00-00:00 Alpha 22"), ("Down", "21:00-23:00 Beta 21"),
                          ("Left", "19:00-21:00 Beta 19"), ("Up", "18:00-20:00 Alpha 18")):
            since = events.mark()
            self.desktop.key(key)
            cell_focused(since, name)
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Zorv: Guide")
        self.desktop.key("alt+x")
        self.assertEqual(self.zorv.wait_exit(), 0)

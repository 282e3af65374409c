// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hourglass pointer while long work runs, restored on every way out of the scope.

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

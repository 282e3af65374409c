// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows and dialogs are made when first asked for, so that the program's start does not pay for them.

// The widget in field, made by make() the first time it is asked for.
template <class Widget, class Make> Widget& MadeOnFirstUse(Widget*& field, Make make) {
    if (field == nullptr) {
        field = make();
    }
    return *field;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain text on the system clipboard, read back as Windows-1252 bytes (at most 255, up to the first
// line break) and written from them.

#include <functional>
#include <vector>

#include "support/shorttext.h"

bool ClipboardHasText();
ShortText ReadClipboardText();
void WriteClipboardText(ShortText text);
// Every line of the clipboard's plain text (CR LF, LF or CR between them), each as Windows-1252 bytes
// cut at 255; empty lines are left out.
std::vector<ShortText> ReadClipboardLines();
// count texts as lines one below the other, with a line feed between them (none after the last); text
// gives each in turn.
void WriteClipboardLines(int count, const std::function<ShortText(int)>& text);

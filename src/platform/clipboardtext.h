#pragma once
// Plain text on the system clipboard, read back as Windows-1252 bytes (at most 255, up to the first
// line break) and written from them.

#include "support/shorttext.h"

bool ClipboardHasText();
ShortText ReadClipboardText();
void WriteClipboardText(ShortText text);

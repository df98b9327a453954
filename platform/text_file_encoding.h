// Text files from the desktop as CP932 pages: most text files on Linux are UTF-8, and those
// are converted the way clipboard text is; anything else is taken byte for byte, as before.
#pragma once

#include <string>

// True when Bytes start with the UTF-8 byte-order mark, or are UTF-8 throughout (no malformed
// or overlong sequence, no surrogate, nothing past U+10FFFF) and hold at least one character
// outside ASCII. Pure ASCII is no sign of UTF-8: it reads the same either way.
bool LooksLikeUtf8Text(const std::string& Bytes);

// The page a file holding Bytes gives: UTF-8 text (see LooksLikeUtf8Text) without its
// byte-order mark, in CP932 as the clipboard converts it ("&#N;" for a character CP932
// lacks); any other bytes as they are.
std::string TextFileToCp932(const std::string& Bytes);

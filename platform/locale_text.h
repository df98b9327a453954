// What the user's locale decides about text: date and time formats, and the title order.
#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"

// The locale's short date and long time formats, as strftime formats. Tests (and a desktop
// that knows better) can set them; an empty format means "the locale's own".
std::string ShortDateFormat();
std::string LongTimeFormat();
void SetDateTimeFormats(const std::string& ShortDate, const std::string& LongTime);

// T formatted with a strftime Format, in CP932 bytes.
std::string FormatLocalTime(const std::string& Format, const TLocalTime& T);

// The locale's case-insensitive order for CP932 text: letters fold (also full-width ones
// where the locale knows them), then the locale collates. Texts equal under that order but
// not byte for byte fall back to CompareTextCp932, so the order is total.
int CompareTextLocale(const std::string& A, const std::string& B);
// Whether every line of Lines is in that order after the one above it (none compares before
// it), as sorting them stably would leave them.
bool InLocaleOrder(const std::vector<std::string>& Lines);

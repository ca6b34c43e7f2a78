#pragma once

#include <string>
#include <string_view>

// Text for XML and XHTML: the five special characters as entities, and the
// control characters XML 1.0 forbids (all below 0x20 but tab, line feed and
// carriage return) left out. Bytes that are not valid UTF-8 become U+FFFD,
// so that a parser never meets a broken sequence.
std::string XmlEscaped(std::string_view text);

// The XML parser's complaints in Spanish: the common ones as a sentence that
// names what the parser found where; any other in the parser's own (English)
// words, which say more than a vague translation would.
#pragma once

#include <string>

struct _xmlError;

namespace tt {

// The sentence for one parser error, lower case first, without a final stop.
std::string XmlErrorText(const _xmlError& error);

// The parser's limit on one text node (10 MB) refuses a document that is too
// large for it, not one that is ill-formed.
bool IsTextTooLarge(const _xmlError& error);

// The parser's own words for that limit, as the streaming reader reports it.
inline constexpr const char* kHugeTextNode = "xmlSAX2Characters: huge text node";

}  // namespace tt
